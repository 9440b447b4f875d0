/*
 * Tells whether an installed application is running, and which of the user's processes run it,
 * from what the platform layer reports about running bundles and user processes. RunningSet::read
 * gathers that report once into sets of bundle identifiers, Flatpak ids, AppImage paths and
 * executables, and runs then answers for each app from those sets. processesOf reads the processes
 * again and returns their pids. Both match a package's application through its dpkg file list,
 * with process paths taken below the system root and under merged-/usr aliases. Both fall back to
 * the app's own executable with links resolved.
 */
#include "apps/running_set.h"

#include "platform/dpkg_database.h"
#include "platform/running_applications.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

// The file a process shows as its executable when it runs the app's program: links (as
// /usr/bin/vim through the alternatives) are resolved, as the kernel resolves them.
fs::path resolved(const fs::path& executable)
{
    // On any error the path is used as given, so a failed resolution still compares, only
    // unresolved.
    std::error_code error;
    auto path = fs::weakly_canonical(executable, error);
    return error ? executable : path;
}

// An executable as a package names it: the path below the system root.
std::string installedPathOf(const platform::Environment& environment, const fs::path& executable)
{
    // With no separate root, or a root of "/", the process path already is what the package lists.
    if (environment.systemRoot.empty() || environment.systemRoot == "/")
        return executable.native();
    const auto relative = executable.lexically_relative(environment.systemRoot);
    // A path that cannot be made relative, or that lies outside the root (its first component is
    // ".."), is kept as shown. Example: root /mnt/sys and /mnt/sys/usr/bin/vim give
    // "/usr/bin/vim".
    if (relative.empty() || *relative.begin() == "..")
        return executable.native();
    return "/" + relative.native();
}

// Whether a package's list names an executable, under either name a merged /usr gives it
// (the list may say /bin/x where the process shows /usr/bin/x).
bool listsExecutable(const PackageFiles& files, std::string_view executable)
{
    if (files.contains(executable))
        return true;
    // Dropping the first four characters turns "/usr/bin/x" into "/bin/x", the name a package list
    // may give.
    for (std::string_view merged : {"/usr/bin/", "/usr/sbin/", "/usr/lib"})
        if (executable.starts_with(merged) && files.contains(executable.substr(4)))
            return true;
    return false;
}

bool runsPackageFile(const PackageFiles& files, const std::vector<std::string>& executables)
{
    // An empty list, which runs receives by default, matches no process.
    if (files.empty())
        return false;
    for (const auto& executable : executables)
        if (listsExecutable(files, executable))
            return true;
    return false;
}

}  // namespace

RunningSet RunningSet::read(const platform::Environment& environment)
{
    RunningSet set;
    // For each process, installedPathOf runs before the executable is moved into executables_, so
    // installedExecutables_ gets the path while it is still whole. Empty Flatpak ids and AppImage
    // paths are not stored.
    for (auto& id : platform::runningBundleIdentifiers(environment))
        set.bundleIDs_.insert(std::move(id));
    for (auto& process : platform::userProcesses(environment)) {
        if (!process.flatpakId.empty())
            set.flatpakIDs_.insert(std::move(process.flatpakId));
        if (!process.appImage.empty())
            set.appImages_.insert(std::move(process.appImage));
        set.installedExecutables_.push_back(installedPathOf(environment, process.executable));
        set.executables_.insert(std::move(process.executable));
    }
    return set;
}

bool RunningSet::runs(const InstalledApp& app, const PackageFiles& packageFiles) const
{
    // A bundle or Flatpak is decided by its identifier alone. An AppImage or package that matches
    // none of its own files falls through to the shared check on the app's resolved executable.
    switch (app.kind) {
    case AppKind::bundle: return app.bundleIdentifier && bundleIDs_.contains(*app.bundleIdentifier);
    case AppKind::flatpak: return app.bundleIdentifier && flatpakIDs_.contains(*app.bundleIdentifier);
    case AppKind::appImage:
        // The AppImage path is looked up both as given and with links resolved.
        if (appImages_.contains(app.bundleURL) || appImages_.contains(resolved(app.bundleURL)))
            return true;
        break;
    case AppKind::package:
        // For a package, any process running a file the package lists counts, not only the entry's
        // program.
        if (runsPackageFile(packageFiles, installedExecutables_))
            return true;
        break;
    }
    return app.executable && executables_.contains(resolved(*app.executable));
}

std::vector<pid_t> processesOf(const platform::Environment& environment, const InstalledApp& app)
{
    std::vector<pid_t> pids;
    // Bundles are matched only by identifier against the running applications, never by
    // executable.
    if (app.kind == AppKind::bundle) {
        if (app.bundleIdentifier)
            for (const auto& running : platform::runningApplications(environment))
                if (running.bundleIdentifier == *app.bundleIdentifier)
                    pids.push_back(running.pid);
        return pids;
    }
    // The resolved executable, the package file list (read only for a package with a name) and the
    // resolved AppImage path are each worked out once before the loop. An empty path turns off
    // matching by that route.
    const auto executable = app.executable ? resolved(*app.executable) : fs::path();
    const auto packageFiles = app.kind == AppKind::package && app.packageName
                                  ? platform::DpkgDatabase::files(environment, *app.packageName)
                                  : PackageFiles{};
    const auto appImage = app.kind == AppKind::appImage ? resolved(app.bundleURL) : fs::path();
    for (const auto& process : platform::userProcesses(environment)) {
        bool runsIt = false;
        switch (app.kind) {
        case AppKind::flatpak: runsIt = app.bundleIdentifier && process.flatpakId == *app.bundleIdentifier; break;
        case AppKind::appImage:
            runsIt = (!process.appImage.empty() && (process.appImage == app.bundleURL || process.appImage == appImage)) ||
                     (!executable.empty() && process.executable == executable);
            break;
        case AppKind::package:
            // Unlike runs, each process's executable is mapped below the system root here, as the
            // process is met.
            runsIt = listsExecutable(packageFiles, installedPathOf(environment, process.executable)) ||
                     (!executable.empty() && process.executable == executable);
            break;
        case AppKind::bundle: break;
        }
        if (runsIt)
            pids.push_back(process.pid);
    }
    return pids;
}

}  // namespace ormelin::apps
