/*
 * Gathers XDG autostart entries and switches them on or off. candidates collects the regular
 * "*.desktop" files of the user's folder and then of each system folder, grouped by file name, so
 * each group keeps the folders' order with the user's file first. describe reads the first file of
 * a group and, for a bare "Hidden=true" user entry, takes missing keys from the system entry it
 * hides through Overlay. setAutostartEntryEnabled finds the given path in a fresh autostartEntries
 * listing, then writes the changed text to the user's folder.
 */
#include "platform/autostart_entries.h"

#include "platform/desktop_entry.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <sys/stat.h>

namespace ormelin::platform {

namespace {

const char* const autostartDomain = "AutostartEntry";

// One file found for a name; isUserEntry is true only for a file in configHome's autostart folder.
struct Candidate {
    std::filesystem::path path;
    bool isUserEntry = false;
};

// Gives nullopt when the path is no regular file, cannot be read within maxDesktopEntryBytes or is
// not well formed, and callers treat the three cases alike.
std::optional<DesktopEntry> readAutostartEntry(const std::filesystem::path& path)
{
    if (!isRegularFile(path))
        return std::nullopt;
    auto text = readFile(path, maxDesktopEntryBytes);
    if (!text)
        return std::nullopt;
    auto entry = DesktopEntry::parse(*text);
    return entry.isWellFormed() ? std::optional<DesktopEntry>(std::move(entry)) : std::nullopt;
}

// The entries of one file name, most important first, in the folders' order.
std::map<std::string, std::vector<Candidate>> candidates(const Environment& environment)
{
    // The user's folder goes first, so in every group its file comes first and decides.
    std::vector<std::pair<std::filesystem::path, bool>> folders{{environment.configHome / "autostart", true}};
    for (const auto& dir : environment.configDirs)
        folders.emplace_back(dir / "autostart", false);

    std::map<std::string, std::vector<Candidate>> byName;
    for (const auto& [folder, isUser] : folders) {
        // An empty or relative folder is skipped, so nothing is read relative to the working
        // directory.
        if (folder.empty() || folder.is_relative())
            continue;
        for (const auto& entry : listDirectory(folder, {.skipHidden = true})) {
            const std::string name = entry.name();
            // The name must be longer than the suffix, so a file named just ".desktop" gives no
            // entry.
            if (name.size() <= desktopEntrySuffix.size() || !name.ends_with(desktopEntrySuffix))
                continue;
            if (!isRegularFile(entry.path))
                continue;  // a folder, a pipe or a dangling link of that name is no entry
            // std::map keeps the names sorted, which gives autostartEntries its order by file
            // name.
            byName[name].push_back({entry.path, isUser});
        }
    }
    return byName;
}

// A key looked up in an entry and, when it lacks the key, in the entry it hides.
struct Overlay {
    const DesktopEntry& top;
    const DesktopEntry* below = nullptr;

    // The lower entry is asked only when the top one gives no value, so a key the top entry sets
    // wins even when it is false: a top entry with Hidden=false over one with Hidden=true reads as
    // false.
    template <typename Read>
    auto get(Read read) const -> decltype(read(top))
    {
        auto value = read(top);
        if (!value && below)
            return read(*below);
        return value;
    }
};

std::optional<AutostartEntry> describe(const std::vector<Candidate>& found, const Environment& environment)
{
    // found is never empty, since candidates only creates a group with a push_back.
    const Candidate& decider = found.front();
    auto top = readAutostartEntry(decider.path);
    if (!top)
        return std::nullopt;

    AutostartEntry entry{.path = decider.path, .isUserEntry = decider.isUserEntry};
    Overlay keys{*top};
    std::optional<DesktopEntry> below;
    if (decider.isUserEntry) {
        // The search starts past the decider itself and takes the first system file after it.
        auto system = std::find_if(found.begin() + 1, found.end(), [](const Candidate& c) { return !c.isUserEntry; });
        if (system != found.end()) {
            entry.overridden = system->path;
            // An entry that only switches the system's off ("Hidden=true") borrows the rest.
            if (!top->rawValue("Name") && top->boolean("Hidden") == true && (below = readAutostartEntry(system->path)))
                keys.below = &*below;
        }
    }

    const auto& languages = environment.preferredLanguages;
    // An empty localised Name counts as missing, so the hidden entry's Name is tried next; without
    // a Type of "Application" or a Name the group gives no entry.
    auto type = keys.get([](const DesktopEntry& e) { return e.rawValue("Type"); });
    auto name = keys.get([&](const DesktopEntry& e) {
        auto value = e.localeString("Name", languages);
        return value && !value->empty() ? value : std::nullopt;
    });
    if (type != "Application" || !name)
        return std::nullopt;
    entry.name = *name;
    entry.exec = keys.get([](const DesktopEntry& e) { return e.string("Exec"); }).value_or(std::string());
    // Hidden counts only when it reads true, while X-GNOME-Autostart-enabled turns the entry off
    // only when it reads false, so a missing key leaves it on.
    entry.hidden = keys.get([](const DesktopEntry& e) { return e.boolean("Hidden"); }) == true;
    entry.autostartEnabled = keys.get([](const DesktopEntry& e) { return e.boolean("X-GNOME-Autostart-enabled"); }) != false;
    auto list = [&keys](const char* key) {
        return keys.get([key](const DesktopEntry& e) {
            // A present key gives its list even when it is empty, so "OnlyShowIn=" stays distinct
            // from no key for isShownIn.
            return e.rawValue(key) ? std::optional<std::vector<std::string>>(e.list(key)) : std::nullopt;
        });
    };
    entry.shownInCurrentDesktop = isShownIn(list("OnlyShowIn"), list("NotShowIn").value_or(std::vector<std::string>{}),
                                            environment.currentDesktops);
    return entry;
}

// Throws EIO both for a path that is no regular file and for one that cannot be read.
std::string readEntryText(const std::filesystem::path& path)
{
    auto text = isRegularFile(path) ? readFile(path, maxDesktopEntryBytes) : std::nullopt;
    if (!text)
        throw PlatformError(autostartDomain, EIO, "Could not read the login item.");
    return *text;
}

}  // namespace

bool isShownIn(const std::optional<std::vector<std::string>>& onlyShowIn, const std::vector<std::string>& notShowIn,
               const std::vector<std::string>& currentDesktops)
{
    auto names = [](const std::vector<std::string>& list, const std::string& desktop) {
        return std::find(list.begin(), list.end(), desktop) != list.end();
    };
    // The desktops are tried in order and the first one a list names decides: with {"GNOME",
    // "Unity"}, OnlyShowIn=Unity and NotShowIn=GNOME, GNOME comes first and the result is false.
    for (const auto& desktop : currentDesktops) {
        if (onlyShowIn && names(*onlyShowIn, desktop))
            return true;
        if (names(notShowIn, desktop))
            return false;
    }
    return !onlyShowIn;
}

std::vector<AutostartEntry> autostartEntries(const Environment& environment)
{
    std::vector<AutostartEntry> out;
    for (const auto& [name, found] : candidates(environment))
        if (auto entry = describe(found, environment))
            out.push_back(std::move(*entry));
    return out;
}

std::filesystem::path setAutostartEntryEnabled(const Environment& environment, const std::filesystem::path& entryPath,
                                               bool enabled)
{
    // The path must be one that decides now; a system file hidden by a user file of the same name
    // is not listed and gets ENOENT.
    const auto entries = autostartEntries(environment);
    auto found = std::find_if(entries.begin(), entries.end(), [&](const AutostartEntry& e) { return e.path == entryPath; });
    if (found == entries.end())
        throw PlatformError(autostartDomain, ENOENT, "The login item is no longer there.");
    const AutostartEntry& entry = *found;
    // Enabling returns early only when the entry is neither hidden nor turned off by
    // X-GNOME-Autostart-enabled; disabling tests only hidden, so an entry that is off through that
    // key still gets Hidden=true written.
    if (enabled ? !entry.hidden && entry.autostartEnabled : entry.hidden)
        return entry.path;

    const auto userPath = environment.configHome / "autostart" / entry.fileName();
    std::string text;
    if (entry.isUserEntry) {
        text = readEntryText(entry.path);
        // A bare "Hidden=true" entry becomes a whole copy of the system entry it hid.
        if (enabled && entry.overridden && !DesktopEntry::parse(text).rawValue("Name"))
            text = readEntryText(*entry.overridden);
    } else {
        // The system entry decides although a user path of that name exists, so candidates passed
        // that path over as no regular file; it is refused rather than replaced.
        if (platform::exists(userPath))
            throw PlatformError(autostartDomain, EEXIST,
                                "The login item's file in the autostart folder cannot be read, so it is left as it is.");
        text = readEntryText(entry.path);
    }

    if (enabled) {
        // Hidden is removed rather than set to false, and X-GNOME-Autostart-enabled is rewritten
        // only where it reads false.
        text = DesktopEntry::withoutKey(text, "Hidden");
        if (DesktopEntry::parse(text).boolean("X-GNOME-Autostart-enabled") == false)
            text = DesktopEntry::withValue(text, "X-GNOME-Autostart-enabled", "true");
    } else {
        text = DesktopEntry::withValue(text, "Hidden", "true");
    }
    // A non-zero result is taken as an errno value and becomes the error's code and text.
    if (int error = replaceFileContents(userPath, text))
        throw PlatformError(autostartDomain, error, std::string("Could not write the login item: ") + std::strerror(error));
    return userPath;
}

}  // namespace ormelin::platform
