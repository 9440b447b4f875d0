/*
 * Finds the current user's processes by scanning the process folders under environment.procRoot,
 * with each process's executable read from its exe link. These shared walks feed several views:
 * plain process records (with Flatpak app and AppImage where found), processes inside
 * ".app/Contents/MacOS/" bundles described by their Info.plist, sorted lower-case executable names
 * and distinct bundle identifiers. Signal helpers and a liveness check act on a single process id,
 * and a bundle identifier is matched against the .app folders in three application folders.
 */
#include "platform/running_applications.h"

#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/symbolic_link.h"
#include "platform/flatpak_apps.h"
#include "platform/proc_readers.h"
#include "platform/property_list.h"
#include "platform/text_trim.h"

#include <csignal>
#include <map>
#include <set>
#include <unistd.h>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// At most nine decimal digits are accepted, so std::stol on the name always fits a pid_t
// (999999999 is below 2^31).
bool isProcessId(std::string_view name)
{
    if (name.empty() || name.size() > 9)
        return false;
    for (char c : name)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The application bundle an executable lies in: the innermost "<name>.app" folder that
// the path continues from with "/Contents/MacOS/".
std::optional<fs::path> bundleOfExecutable(std::string_view executable)
{
    // rfind takes the innermost bundle. For "/A/Foo.app/Contents/MacOS/Foo", at points at ".app",
    // bundle is "/A/Foo.app", and the slash test refuses "/A/.app", whose name before ".app" is
    // empty.
    static constexpr std::string_view marker = ".app/Contents/MacOS/";
    auto at = executable.rfind(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    auto bundle = executable.substr(0, at + 4);
    auto slash = bundle.rfind('/');
    if (slash == std::string_view::npos || slash + 5 >= bundle.size())
        return std::nullopt;  // ".app" alone is no bundle name
    if (at + marker.size() >= executable.size())
        return std::nullopt;  // no executable inside MacOS/
    return fs::path(std::string(bundle));
}

struct BundleInfo {
    std::string identifier;
    std::string name;
};

// The identifier is kept only when it is a string. The name falls back to displayName of the
// folder's stem, as for "Foo.app".
BundleInfo readBundleInfo(const fs::path& bundle)
{
    BundleInfo info;
    if (auto plist = readPropertyListDictionary(bundle / "Contents/Info.plist")) {
        auto identifier = plist->value("CFBundleIdentifier");
        if (identifier.typeId() == QMetaType::QString)
            info.identifier = identifier.toString().toStdString();
        auto name = plist->value("CFBundleName");
        if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
            info.name = name.toString().toStdString();
    }
    if (info.name.empty())
        info.name = displayName(bundle.stem());
    return info;
}

bool sendSignal(pid_t pid, int signal)
{
    // 0 and negative ids address process groups or every process: never a single app.
    if (pid <= 0)
        return false;
    return ::kill(pid, signal) == 0;
}

// Calls visit(pid, executable path) for every process of the environment's user whose
// executable can be read. Processes that exit meanwhile and kernel threads are passed over.
template <typename Visit>
void forEachUserExecutable(const Environment& environment, Visit visit)
{
    // A process is counted when its folder's owner equals environment.userId. Folders whose names
    // are not all digits are skipped.
    for (const auto& entry : listDirectory(environment.procRoot)) {
        const auto name = entry.name();
        if (!isProcessId(name))
            continue;
        auto owner = fileInfo(entry.path);
        if (!owner || owner->owner != environment.userId)
            continue;
        auto target = readLink(entry.path / "exe");
        if (!target)
            continue;  // exited, a kernel thread, or not ours to read
        std::string_view executable = *target;
        // The kernel appends " (deleted)" when the executable was removed or replaced. The suffix
        // is cut so the process still maps to the file's path.
        static constexpr std::string_view deleted = " (deleted)";
        if (endsWith(executable, deleted))
            executable.remove_suffix(deleted.size());
        visit(pid_t(std::stol(name)), executable);
    }
}

// The Flatpak app a process runs in: its control group names it, or the sandbox's
// /.flatpak-info does.
std::string flatpakIdOf(const fs::path& processFolder)
{
    // The control group is read first (up to 64 KiB). Only when it names no app is the sandbox's
    // info file read; its "name" in [Application] is used only if isValidFlatpakId accepts it.
    if (auto cgroup = readFile(processFolder / "cgroup", 1 << 16)) {
        auto id = flatpakIdFromCgroup(*cgroup);
        if (!id.empty())
            return id;
    }
    if (auto info = readFile(processFolder / "root/.flatpak-info", 1 << 16)) {
        auto id = DesktopEntry::parse(*info, "[Application]").string("name").value_or(std::string());
        if (isValidFlatpakId(id))
            return id;
    }
    return {};
}

}  // namespace

// Scans the NUL-separated environment, where a later APPIMAGE or APPDIR entry overrides an earlier
// one. Trailing slashes are trimmed from the mount, and both paths must be absolute, with the
// mount not "/" alone. The executable must lie strictly below the mount: "/tmp/.mount_X/usr/bin/x"
// matches "/tmp/.mount_X", but "/tmp/.mount_XY/x" does not.
fs::path appImageOfProcess(std::string_view environmentBlock, const fs::path& executable)
{
    std::string_view appImage, mount;
    while (!environmentBlock.empty()) {
        const auto end = environmentBlock.find('\0');
        const auto entry = environmentBlock.substr(0, end);
        if (entry.starts_with("APPIMAGE="))
            appImage = entry.substr(9);
        else if (entry.starts_with("APPDIR="))
            mount = entry.substr(7);
        if (end == std::string_view::npos)
            break;
        environmentBlock.remove_prefix(end + 1);
    }
    while (mount.size() > 1 && mount.back() == '/')
        mount.remove_suffix(1);
    if (appImage.empty() || appImage.front() != '/' || mount.size() < 2 || mount.front() != '/')
        return {};
    const auto& path = executable.native();
    if (path.size() <= mount.size() || path.compare(0, mount.size(), mount) != 0 || path[mount.size()] != '/')
        return {};
    return fs::path(std::string(appImage));
}

std::vector<UserProcess> userProcesses(const Environment& environment)
{
    std::vector<UserProcess> out;
    forEachUserExecutable(environment, [&](pid_t pid, std::string_view executable) {
        const auto folder = environment.procRoot / std::to_string(pid);
        UserProcess process{.pid = pid,
                            .executable = fs::path(std::string(executable)),
                            .flatpakId = flatpakIdOf(folder)};
        // The environment is read up to 1 MiB; when it cannot be read, appImage is not set here.
        if (auto block = readFile(folder / "environ", 1 << 20))
            process.appImage = appImageOfProcess(*block, process.executable);
        out.push_back(std::move(process));
    });
    return out;
}

std::vector<RunningApplication> runningApplications(const Environment& environment)
{
    std::vector<RunningApplication> out;
    // Caches each bundle's info, so its Info.plist is read once per call however many processes
    // run from it.
    std::map<fs::path, BundleInfo> bundles;
    forEachUserExecutable(environment, [&](pid_t pid, std::string_view executable) {
        auto bundle = bundleOfExecutable(executable);
        if (!bundle)
            return;
        auto known = bundles.find(*bundle);
        if (known == bundles.end())
            known = bundles.emplace(*bundle, readBundleInfo(*bundle)).first;
        out.push_back({.pid = pid,
                       .bundlePath = *bundle,
                       .bundleIdentifier = known->second.identifier,
                       .name = known->second.name});
    });
    return out;
}

std::vector<std::string> runningProcessNames(const Environment& environment)
{
    // A set drops duplicates and sorts, so the result is sorted and unique.
    std::set<std::string> names;
    forEachUserExecutable(environment, [&](pid_t, std::string_view executable) {
        auto slash = executable.rfind('/');
        std::string name(slash == std::string_view::npos ? executable : executable.substr(slash + 1));
        if (!name.empty())
            names.insert(asciiLowerCase(std::move(name)));
    });
    return {names.begin(), names.end()};
}

std::vector<std::string> runningBundleIdentifiers(const Environment& environment)
{
    std::vector<std::string> out;
    // Keeps the order in which runningApplications first reports each identifier, dropping empty
    // and repeated ones.
    for (const auto& app : runningApplications(environment)) {
        if (app.bundleIdentifier.empty())
            continue;
        bool seen = false;
        for (const auto& id : out)
            seen = seen || id == app.bundleIdentifier;
        if (!seen)
            out.push_back(app.bundleIdentifier);
    }
    return out;
}

bool terminateProcess(pid_t pid)
{
    // False for a pid of zero or below, or when kill fails, for example for a process that has
    // already exited.
    return sendSignal(pid, SIGTERM);
}

bool forceTerminateProcess(pid_t pid)
{
    return sendSignal(pid, SIGKILL);
}

bool isProcessRunning(const Environment& environment, pid_t pid)
{
    // A missing process folder means the process is not running. A state of 'Z' or 'X' also counts
    // as not running; when the state cannot be read, a present folder counts as running.
    if (pid <= 0 || !platform::exists(environment.procRoot / std::to_string(pid)))
        return false;
    // A process that has exited but was not yet reaped by its parent keeps its entry.
    const auto state = readProcessState(environment, pid);
    return !state || (*state != 'Z' && *state != 'X');
}

std::vector<fs::path> applicationFolders(const Environment& environment)
{
    // Searched in this order: the system's Applications, its Utilities subfolder, then the user's
    // own Applications folder.
    return {environment.systemPath("/Applications"), environment.systemPath("/Applications/Utilities"),
            environment.homePath("Applications")};
}

std::optional<fs::path> applicationForBundleIdentifier(const Environment& environment,
                                                       const std::string& bundleIdentifier)
{
    if (bundleIdentifier.empty())
        return std::nullopt;
    for (const auto& folder : applicationFolders(environment)) {
        // Only visible ".app" directories directly in each folder are checked. The first whose
        // Info.plist has this identifier as a string is returned, in folder order.
        for (const auto& entry : listDirectory(folder, {.skipHidden = true, .withInfo = false})) {
            if (entry.type != FileType::directory || !endsWith(entry.name(), ".app"))
                continue;
            auto plist = readPropertyListDictionary(entry.path / "Contents/Info.plist");
            if (!plist)
                continue;
            auto identifier = plist->value("CFBundleIdentifier");
            if (identifier.typeId() == QMetaType::QString && identifier.toString().toStdString() == bundleIdentifier)
                return entry.path;
        }
    }
    return std::nullopt;
}

}  // namespace ormelin::platform
