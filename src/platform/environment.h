#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/volume_capacity.h"

namespace ormelin::platform {

// Where the system looks for everything it reads. Every scanner takes one, so tests and
// demos point it at fixture trees instead of the real home, system folders, /proc and /sys.
struct Environment {
    using Clock = std::chrono::system_clock;

    std::filesystem::path home;        // the user's home folder
    std::filesystem::path systemRoot;  // prefix of absolute system folders ("/" normally)
    std::filesystem::path procRoot;    // "/proc" normally
    std::filesystem::path sysRoot;     // "/sys" normally
    std::filesystem::path dataHome;    // $XDG_DATA_HOME, default home/.local/share
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME, default home/.config
    std::filesystem::path cacheHome;   // $XDG_CACHE_HOME, default home/.cache; empty: none
    std::filesystem::path stateHome;   // $XDG_STATE_HOME, default home/.local/state; empty: none
    // $XDG_RUNTIME_DIR, the user's private folder for sockets; empty when unset or not absolute.
    std::filesystem::path runtimeDir;
    // $XDG_CONFIG_DIRS (default /etc/xdg), most important first, each under systemRoot.
    std::vector<std::filesystem::path> configDirs;
    // $XDG_CURRENT_DESKTOP split at ":" ("ubuntu", "GNOME"); empty outside a desktop session.
    std::vector<std::string> currentDesktops;
    std::filesystem::path mountsFile;  // the mount table ("/proc/self/mounts" normally)
    uid_t userId = 0;
    // Language codes in order of preference, most wanted first ("en", "de", "pt-BR").
    std::vector<std::string> preferredLanguages;
    std::function<Clock::time_point()> clock;
    // The capacity of the volume that holds a path, where it must not come from statvfs (a
    // test's fixed reading); unset, statvfs reads it.
    std::function<std::optional<VolumeCapacity>(const std::filesystem::path&)> volumeReader;

    // Reads HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME,
    // XDG_RUNTIME_DIR, XDG_CONFIG_DIRS, XDG_CURRENT_DESKTOP, LANGUAGE and LANG, and ORMELIN_SYSTEM_ROOT where
    // systemRootVariableHonoured() (elsewhere the system root is "/", and a set variable is
    // logged once as ignored). XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR and the entries
    // of XDG_CONFIG_DIRS that are not absolute are ignored, as the XDG base directory rules ask.
    static Environment fromProcess();

    // ORMELIN_SYSTEM_ROOT points a program at a demo or test system root. Only a program
    // run from the build folder it was built in reads it: the tests, the benchmarks,
    // scripts/demo.sh and scripts/screenshots.sh run such programs. An installed program
    // (cmake --install) never does, so a variable left over in a session cannot make it
    // read the dpkg database, the applications or the units of another tree.
    static bool systemRootVariableHonoured();
    // Whether `executable` lies inside `buildFolder` (both absolute, taken as they are).
    static bool liesInside(const std::filesystem::path& executable, const std::filesystem::path& buildFolder);

    // Maps an absolute system path such as "/Applications" or "/Volumes" under systemRoot.
    std::filesystem::path systemPath(std::string_view absolute) const;
    // home / relative
    std::filesystem::path homePath(std::string_view relative) const;

    Clock::time_point now() const { return clock ? clock() : Clock::now(); }
    // The volume that holds `path`, through volumeReader where set, else as
    // platform::volumeCapacity reads it (with *error set on failure).
    std::optional<VolumeCapacity> volumeCapacity(const std::filesystem::path& path, int* error = nullptr) const;
};

// Parses a LANGUAGE / LANG style list ("de_DE.UTF-8", "pt_BR:en") into language codes
// ("de", "pt-BR", "en"); "C" and "POSIX" give nothing.
std::vector<std::string> parsePreferredLanguages(std::string_view language, std::string_view lang);

}  // namespace ormelin::platform
