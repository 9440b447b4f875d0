#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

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
    std::filesystem::path mountsFile;  // the mount table ("/proc/self/mounts" normally)
    uid_t userId = 0;
    // Language codes in order of preference, most wanted first ("en", "de", "pt-BR").
    std::vector<std::string> preferredLanguages;
    std::function<Clock::time_point()> clock;

    // Reads HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, ORMELIN_SYSTEM_ROOT, LANGUAGE and LANG.
    static Environment fromProcess();

    // Maps an absolute system path such as "/Applications" or "/Volumes" under systemRoot.
    std::filesystem::path systemPath(std::string_view absolute) const;
    // home / relative
    std::filesystem::path homePath(std::string_view relative) const;

    Clock::time_point now() const { return clock ? clock() : Clock::now(); }
};

// Parses a LANGUAGE / LANG style list ("de_DE.UTF-8", "pt_BR:en") into language codes
// ("de", "pt-BR", "en"); "C" and "POSIX" give nothing.
std::vector<std::string> parsePreferredLanguages(std::string_view language, std::string_view lang);

}  // namespace ormelin::platform
