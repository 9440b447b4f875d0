#pragma once

// Fake executables for tests of code that runs outside programs: small /bin/sh scripts
// written into a temporary folder that the code searches first. They never run a real
// system command.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/administrator_action.h"

namespace ormelin::test {

// Writes folder/name as a shell script with the given body, executable unless mode says
// otherwise.
inline std::filesystem::path writeFakeProgram(const std::filesystem::path& folder, const std::string& name,
                                              const std::string& body,
                                              std::filesystem::perms mode = std::filesystem::perms(0755))
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const auto path = folder / name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "#!/bin/sh\n" << body << "\n";
    }
    fs::permissions(path, mode);
    return path;
}

// The body of a fake pkexec that grants the rights at once: it takes the option the runner
// always gives (--disable-internal-agent, no prompt on a terminal) and runs its command.
inline constexpr const char* grantingPkexecBody = "[ \"$1\" = --disable-internal-agent ] && shift\nexec \"$@\"";

// A fake that writes each of its arguments on a line of <folder>/<name>.args, appends one
// line to <folder>/<name>.calls, prints `output` and exits with `status`.
inline std::filesystem::path writeRecordingProgram(const std::filesystem::path& folder, const std::string& name,
                                                   int status = 0, const std::string& output = {})
{
    const auto record = (folder / name).native();
    std::string body = "printf '%s\\n' \"$@\" > '" + record + ".args'\n";
    body += "echo call >> '" + record + ".calls'\n";
    if (!output.empty())
        body += "printf '%s' '" + output + "'\n";
    body += "exit " + std::to_string(status);
    return writeFakeProgram(folder, name, body);
}

// A stand-in for the administrator helper, folder/ormelin-admin-helper: records its
// arguments as writeRecordingProgram does, says the command started, prints `output` and
// exits with `status`. Fake pkexec programs that grant the rights (grantingPkexecBody) start it.
inline std::filesystem::path writeFakeAdministratorHelper(const std::filesystem::path& folder, int status = 0,
                                                          const std::string& output = {})
{
    return writeRecordingProgram(folder, "ormelin-admin-helper", status,
                                 std::string(platform::administratorStartedLine) + "\n" + output);
}

// A stand-in for the administrator helper that is the real one at work, with the fake tools
// of its folder: it records its arguments as writeFakeAdministratorHelper does and starts
// the helper's own code (ormelin-admin-helper-for-tests), which checks the request, fixes its
// environment, says the command started and runs the action's steps with the folder's
// programs (folder/root and folder/proc standing in for / and /proc).
inline std::filesystem::path writeDispatchingAdministratorHelper(const std::filesystem::path& folder)
{
    const auto tools = folder.native();
    std::string body = "printf '%s\\n' \"$@\" > '" + tools + "/ormelin-admin-helper.args'\n";
    body += "echo call >> '" + tools + "/ormelin-admin-helper.calls'\n";
    body += "exec '" ORMELIN_ADMIN_HELPER_FOR_TESTS "' '" + tools + "' \"$@\"\n";
    return writeFakeProgram(folder, "ormelin-admin-helper", body);
}

// A fake apt-get that records each call as one line of folder/apt-get.args (its arguments
// joined by blanks) and counts it in folder/apt-get.calls. A simulation (first argument
// "-s") reads folder/apt-get.simulated, whose lines "package: removed packages…" say what
// the removal of each package takes: it prints "Remv P [1.0]" once for each package taken
// by any package named after "--", then every line of the table that starts with "+"
// (without it: "+Inst libnew (1.0 Debian:12 [amd64])"). Run with the administrator
// helper's fixed environment (which has no HOME), it reads folder/apt-get.simulated-as-root
// instead when that exists: what apt sees as root. Any other call exits with `status`.
// Tests rewrite the tables to change what apt would do.
inline std::filesystem::path writeFakeAptGet(const std::filesystem::path& folder, const std::string& simulated,
                                             int status = 0)
{
    const auto tools = folder.native();
    std::string body = "printf '%s\\n' \"$*\" >> '" + tools + "/apt-get.args'\n";
    body += "echo call >> '" + tools + "/apt-get.calls'\n";
    body += "if [ \"$1\" = -s ]; then\n"
            "  table='" + tools + "/apt-get.simulated'\n"
            "  if [ -z \"${HOME+set}\" ] && [ -f \"$table-as-root\" ]; then table=\"$table-as-root\"; fi\n"
            "  while [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done\n"
            "  [ $# -gt 0 ] && shift\n"
            "  seen=' '\n"
            "  for want; do\n"
            "    while IFS= read -r line; do\n"
            "      case \"$line\" in \"$want:\"*) ;; *) continue ;; esac\n"
            "      for p in ${line#\"$want:\"}; do\n"
            "        case \"$seen\" in *\" $p \"*) ;; *) seen=\"$seen$p \"; printf 'Remv %s [1.0]\\n' \"$p\" ;; esac\n"
            "      done\n"
            "    done < \"$table\"\n"
            "  done\n"
            "  while IFS= read -r line; do case \"$line\" in +*) printf '%s\\n' \"${line#+}\" ;; esac; done < \"$table\"\n"
            "  exit 0\n"
            "fi\n"
            "exit " + std::to_string(status);
    const auto program = writeFakeProgram(folder, "apt-get", body);
    std::ofstream(folder / "apt-get.simulated", std::ios::binary | std::ios::trunc) << simulated << "\n";
    return program;
}

// One package as the fake dpkg-query reports it.
struct FakePackageRecord {
    std::string name;  // without an architecture
    std::string architecture = "amd64";
    std::string status = "install ok installed";
    bool essential = false;
    bool isProtected = false;
    std::string priority = "optional";
};

// A fake dpkg-query for the administrator helper's check: records its arguments as
// writeRecordingProgram does and, for each package named after "--" (with or without an
// architecture), prints the record's line in the helper's format; a package it has no
// record of gets dpkg-query's message and exit status 1.
inline std::filesystem::path writeFakeDpkgQuery(const std::filesystem::path& folder,
                                                const std::vector<FakePackageRecord>& records)
{
    const auto tools = folder.native();
    std::string body = "printf '%s\\n' \"$@\" > '" + tools + "/dpkg-query.args'\n";
    body += "echo call >> '" + tools + "/dpkg-query.calls'\n";
    body += "while [ $# -gt 0 ] && [ \"$1\" != -- ]; do shift; done\n[ $# -gt 0 ] && shift\nstatus=0\n";
    body += "for want; do\n  case \"${want%%:*}\" in\n";
    for (const auto& record : records) {
        body += "    '" + record.name + "') printf '%s\\t%s\\t%s\\t%s\\t%s\\t%s\\n' '" + record.name + "' '" +
                record.architecture + "' '" + record.status + "' '" + (record.essential ? "yes" : "no") + "' '" +
                (record.isProtected ? "yes" : "no") + "' '" + record.priority + "' ;;\n";
    }
    body += "    *) echo \"dpkg-query: no packages found matching $want\" >&2; status=1 ;;\n  esac\ndone\nexit $status";
    return writeFakeProgram(folder, "dpkg-query", body);
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// How often a recording program ran.
inline int callCount(const std::filesystem::path& folder, const std::string& name)
{
    const auto text = readText(folder / (name + ".calls"));
    int count = 0;
    for (char c : text)
        count += c == '\n';
    return count;
}

}  // namespace ormelin::test
