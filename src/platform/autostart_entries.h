#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// One program a desktop session starts at login: an XDG autostart entry, a ".desktop" file
// in $XDG_CONFIG_HOME/autostart (the user's) or in <dir>/autostart for each folder of
// $XDG_CONFIG_DIRS (the system's). An entry hides every entry of the same file name found
// after it, so a user entry overrides a system entry.
struct AutostartEntry {
    std::filesystem::path path{};  // the file that decides: the user's entry when there is one
    std::optional<std::filesystem::path> overridden{};  // the system entry a user entry hides
    bool isUserEntry = false;
    std::string name{};  // Name, localised for the preferred languages (UTF-8)
    std::string exec{};  // the Exec command line, escapes undone; may be empty
    bool hidden = false;             // Hidden=true: switched off
    bool autostartEnabled = true;    // X-GNOME-Autostart-enabled is not false
    bool shownInCurrentDesktop = true;  // OnlyShowIn / NotShowIn against XDG_CURRENT_DESKTOP

    std::string fileName() const { return path.filename().native(); }
    bool isEnabled() const { return !hidden && autostartEnabled && shownInCurrentDesktop; }
};

// The entries the session would consider, sorted by file name. Of the regular files (links
// read through) named "*.desktop" and not hidden, the first of each name decides; when it
// cannot be read, is not well formed, is not of Type=Application or has no Name, that name
// gives no entry. A hidden user entry without a Name of its own takes the rest (Name, Exec,
// …) from the system entry it hides.
std::vector<AutostartEntry> autostartEntries(const Environment& environment);

// True when the desktop entry is meant for the current desktops, taken in order: the first
// one named in OnlyShowIn shows it, the first one named in NotShowIn hides it; when none is
// named, it shows unless it has an OnlyShowIn key (even an empty one).
bool isShownIn(const std::optional<std::vector<std::string>>& onlyShowIn, const std::vector<std::string>& notShowIn,
               const std::vector<std::string>& currentDesktops);

// Switches the entry that `entryPath` names (a path autostartEntries gave) on or off for
// this user, and returns the user entry's path. Off: Hidden=true in the user's entry; on:
// no Hidden, and X-GNOME-Autostart-enabled=true where it was false. A user entry is edited
// in place; a system entry is copied to the user's folder first, so the system file is never
// changed and nothing is deleted. OnlyShowIn and NotShowIn are left as they are. Nothing is
// written when the entry already is as asked. Throws PlatformError (domain
// "AutostartEntry") when the entry is no longer listed, when a user file of that name
// exists but cannot be read as an entry, or when the user entry cannot be written.
std::filesystem::path setAutostartEntryEnabled(const Environment& environment,
                                               const std::filesystem::path& entryPath, bool enabled);

}  // namespace ormelin::platform
