#pragma once

// Fake executables for tests of code that runs outside programs: small /bin/sh scripts
// written into a temporary folder that the code searches first. They never run a real
// system command.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
// exits with `status`. Fake pkexec programs that run their arguments ("exec \"$@\"") start it.
inline std::filesystem::path writeFakeAdministratorHelper(const std::filesystem::path& folder, int status = 0,
                                                          const std::string& output = {})
{
    return writeRecordingProgram(folder, "ormelin-admin-helper", status,
                                 std::string(platform::administratorStartedLine) + "\n" + output);
}

// A stand-in for the administrator helper that does what the real one does, with the fake
// tools of its folder: it records its arguments as writeFakeAdministratorHelper does, says
// the command started and runs the action's command line (the runner has checked it).
inline std::filesystem::path writeDispatchingAdministratorHelper(const std::filesystem::path& folder)
{
    const auto tools = folder.native();
    std::string body = "printf '%s\\n' \"$@\" > '" + tools + "/ormelin-admin-helper.args'\n";
    body += "echo call >> '" + tools + "/ormelin-admin-helper.calls'\n";
    body += "echo '" + std::string(platform::administratorStartedLine) + "'\n";
    body += "tools='" + tools + "'\n";
    body += "case \"$1\" in\n"
            "  flush-dns) exec \"$tools/resolvectl\" flush-caches ;;\n"
            "  search-index) exec \"$tools/updatedb\" ;;\n"
            "  unit-switch) exec \"$tools/systemctl\" \"$2\" \"$3\" ;;\n"
            "  package-remove) exec \"$tools/apt-get\" remove -y \"$2\" ;;\n"
            "esac\n";
    return writeFakeProgram(folder, "ormelin-admin-helper", body);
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
