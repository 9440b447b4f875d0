/*
 * Builds the Environment that scanners read, from the process's variables. fromProcess reads HOME,
 * the XDG variables and the language lists, falling back to the XDG defaults, and places system
 * folders under systemRoot through systemPath. ORMELIN_SYSTEM_ROOT is used only when
 * systemRootVariableHonoured finds the running executable inside the build folder; that check is
 * made once per process and kept. Language parsing turns LANGUAGE, else LANG, into codes and ends
 * with "en" when neither gives one.
 */
#include "platform/environment.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include "platform/log_categories.h"
#include "platform/main_bundle.h"

namespace ormelin::platform {

namespace {

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to "" both come back empty, and callers treat empty as unset.
    return value ? std::string(value) : std::string();
}

void appendLanguage(std::vector<std::string>& out, std::string_view entry)
{
    // Cuts the codeset and the modifier, so "de_DE.UTF-8" becomes "de_DE" and then "de-DE" below;
    // a repeat such as "pt_BR:pt_BR.UTF-8" is kept once.
    auto cut = entry.find_first_of(".@");
    if (cut != std::string_view::npos)
        entry = entry.substr(0, cut);
    if (entry.empty() || entry == "C" || entry == "POSIX")
        return;
    std::string code(entry);
    for (auto& c : code)
        if (c == '_')
            c = '-';
    for (const auto& existing : out)
        if (existing == code)
            return;
    out.push_back(std::move(code));
}

// The parts of a ":"-separated list, empty parts dropped.
std::vector<std::string> splitList(std::string_view list)
{
    std::vector<std::string> out;
    while (!list.empty()) {
        auto colon = list.find(':');
        // A colon at 0 is an empty part ("a::b" gives "a", "b"); npos takes the whole rest.
        if (colon != 0)
            out.emplace_back(list.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

}  // namespace

std::vector<std::string> parsePreferredLanguages(std::string_view language, std::string_view lang)
{
    std::vector<std::string> out;
    while (!language.empty()) {
        auto colon = language.find(':');
        appendLanguage(out, language.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        language.remove_prefix(colon + 1);
    }
    // LANG is read only when LANGUAGE gives nothing: LANGUAGE "C" with LANG "de_DE.UTF-8" gives
    // {"de-DE"}.
    if (out.empty())
        appendLanguage(out, lang);
    if (out.empty())
        out.push_back("en");
    return out;
}

std::optional<VolumeCapacity> Environment::volumeCapacity(const std::filesystem::path& path, int* error) const
{
    if (!volumeReader)
        return platform::volumeCapacity(path, error);
    auto capacity = volumeReader(path);
    // A reader has no errno of its own, so a missing reading is reported as ENOENT.
    if (!capacity && error)
        *error = ENOENT;
    return capacity;
}

bool Environment::liesInside(const std::filesystem::path& executable, const std::filesystem::path& buildFolder)
{
    if (!executable.is_absolute() || !buildFolder.is_absolute())
        return false;
    const auto folder = buildFolder.lexically_normal();
    const auto program = executable.lexically_normal();
    auto part = program.begin();
    const auto end = program.end();
    // The folder's components must match the program's in turn, and one more must remain: "/b/x"
    // lies inside "/b", "/b" does not.
    for (const auto& component : folder) {
        if (component.empty())
            continue;  // the trailing separator of "/home/user/src/ormelin/build/"
        if (part == end || *part != component)
            return false;
        ++part;
    }
    return part != end;
}

bool Environment::systemRootVariableHonoured()
{
    static const bool honoured = [] {
        std::error_code error;
        // Links in the build folder are resolved before comparing; a folder that cannot be
        // resolved means the variable is not honoured.
        const auto folder = std::filesystem::weakly_canonical(ORMELIN_BUILD_FOLDER, error);
        return !error && liesInside(MainBundle::current().executablePath, folder);
    }();
    return honoured;
}

Environment Environment::fromProcess()
{
    Environment e;
    e.home = env("HOME");
    if (e.home.empty())
        e.home = "/";
    auto root = env("ORMELIN_SYSTEM_ROOT");
    if (!root.empty() && !systemRootVariableHonoured()) {
        // fromProcess may run many times; the warning appears once per process.
        static std::once_flag logged;
        std::call_once(logged, [] {
            qCWarning(platformLog, "ORMELIN_SYSTEM_ROOT is set but ignored: an installed program reads the system "
                                   "from /. Only a program run from its build folder reads it.");
        });
        root.clear();
    }
    e.systemRoot = root.empty() ? std::filesystem::path("/") : std::filesystem::path(root);
    e.procRoot = "/proc";
    e.sysRoot = "/sys";
    auto data = env("XDG_DATA_HOME");
    e.dataHome = data.empty() ? e.home / ".local/share" : std::filesystem::path(data);
    auto config = env("XDG_CONFIG_HOME");
    e.configHome = config.empty() ? e.home / ".config" : std::filesystem::path(config);
    auto cache = env("XDG_CACHE_HOME");
    // Unlike the data and config homes, a relative cache or state value falls back to the home
    // default.
    e.cacheHome = cache.starts_with('/') ? std::filesystem::path(cache) : e.home / ".cache";
    auto state = env("XDG_STATE_HOME");
    e.stateHome = state.starts_with('/') ? std::filesystem::path(state) : e.home / ".local/state";
    if (auto runtime = env("XDG_RUNTIME_DIR"); runtime.starts_with('/'))
        e.runtimeDir = runtime;
    for (const auto& dir : splitList(env("XDG_CONFIG_DIRS")))
        if (dir.starts_with('/'))
            e.configDirs.push_back(e.systemPath(dir));
    if (e.configDirs.empty())
        e.configDirs.push_back(e.systemPath("/etc/xdg"));
    e.currentDesktops = splitList(env("XDG_CURRENT_DESKTOP"));
    e.mountsFile = "/proc/self/mounts";
    e.userId = ::getuid();
    e.preferredLanguages = parsePreferredLanguages(env("LANGUAGE"), env("LANG"));
    return e;
}

std::filesystem::path Environment::systemPath(std::string_view absolute) const
{
    // An absolute right side would replace systemRoot under operator/, so leading "/" go first:
    // "/etc/xdg" with root "/tmp/r" gives "/tmp/r/etc/xdg".
    while (!absolute.empty() && absolute.front() == '/')
        absolute.remove_prefix(1);
    return systemRoot / std::filesystem::path(absolute);
}

std::filesystem::path Environment::homePath(std::string_view relative) const
{
    return home / std::filesystem::path(relative);
}

}  // namespace ormelin::platform
