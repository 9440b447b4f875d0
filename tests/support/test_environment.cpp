/*
 * Builds a throwaway machine layout for one test and points the process environment at it. The
 * constructor creates the folders under the scratch folder's path and saves each managed variable
 * before overwriting it, and the destructor puts every saved value back. environment() hands
 * scanners the same paths as a platform::Environment. permissionsEnforced() probes once per
 * process whether mode bits can deny this process.
 */
#include "support/test_environment.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace ormelin::test {

namespace fs = std::filesystem;

namespace {
const char* const managedVariables[] = {"HOME",           "XDG_DATA_HOME",   "XDG_CONFIG_HOME",
                                       "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_CONFIG_DIRS",
                                       "XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP", "ORMELIN_SYSTEM_ROOT"};
}

TestEnvironment::TestEnvironment()
{
    // Every path accessor is built on base_, so it must be set before the folders below are made
    // or any variable is pointed at them.
    base_ = dir_.path();
    // Creating "home/.local/share" also creates "home" itself; the cache and state folders are
    // named in the environment but left uncreated.
    for (auto sub : {"home/.local/share", "home/.config", "root", "proc", "sys"})
        fs::create_directories(base_ / sub);
    ::mkdir(runtimeDir().c_str(), 0700);
    // Saved before any setenv below, so the destructor restores the values from before this
    // object, not this object's own.
    for (const char* name : managedVariables) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, so that it is unset again afterwards rather than
        // set to an empty string.
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    ::setenv("HOME", home().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home() / ".cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home() / ".local/state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", "/etc/xdg", 1);  // taken under the system root
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::setenv("ORMELIN_SYSTEM_ROOT", systemRoot().c_str(), 1);
}

TestEnvironment::~TestEnvironment()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

platform::Environment TestEnvironment::environment() const
{
    platform::Environment e;
    e.home = home();
    e.systemRoot = systemRoot();
    e.procRoot = procRoot();
    e.sysRoot = sysRoot();
    e.dataHome = home() / ".local/share";
    e.configHome = home() / ".config";
    e.cacheHome = home() / ".cache";
    e.stateHome = home() / ".local/state";
    e.runtimeDir = runtimeDir();
    e.configDirs = {systemRoot() / "etc/xdg"};
    e.currentDesktops = currentDesktops_;
    e.mountsFile = procRoot() / "self/mounts";
    e.userId = ::getuid();
    e.preferredLanguages = {"en"};
    // Without setNow, e.clock keeps the default an Environment has; the lambda holds its own copy,
    // so a later setNow leaves an environment already returned unchanged.
    if (now_) {
        auto fixed = *now_;
        e.clock = [fixed] { return fixed; };
    }
    return e;
}

bool permissionsEnforced()
{
    // The probe runs once, on first call; later calls return the cached answer.
    static const bool enforced = [] {
        char templ[] = "/tmp/ormelin-perm-XXXXXX";
        char* dir = ::mkdtemp(templ);
        if (!dir)
            return false;
        ::chmod(dir, 0);
        // opendir, not access(): access() checks root against its permitted capabilities.
        DIR* handle = ::opendir(dir);
        // A folder of mode 0 that still opens means permission bits do not stop this process.
        bool denied = handle == nullptr;
        if (handle)
            ::closedir(handle);
        ::chmod(dir, 0700);
        ::rmdir(dir);
        return denied;
    }();
    return enforced;
}

}  // namespace ormelin::test
