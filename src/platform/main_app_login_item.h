#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// This application's own login item: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<bundle identifier>.desktop, which the program writes, or an
// entry of that name that the system provides in <dir>/autostart for a folder of
// $XDG_CONFIG_DIRS (the user's entry decides where both are). It is enabled when the entry
// that decides is present, not marked Hidden=true nor X-GNOME-Autostart-enabled=false, and
// the program it starts is there (an entry left behind by a program that was moved or
// removed starts nothing, and shows as not found). Switching it off removes the program's
// own entry; only an entry the system provides is switched off by a user entry marked
// Hidden=true, as the freedesktop.org autostart rules provide, since the system's file is
// not the user's to change.
class MainAppLoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    // searchPath: where a program named without a folder is looked up, as the session would
    // ($PATH by default).
    explicit MainAppLoginItem(const Environment& environment, std::string bundleIdentifier = ORMELIN_BUNDLE_ID,
                              std::vector<std::filesystem::path> searchPath = processSearchPath());

    std::filesystem::path entryPath() const;
    Status status() const;

    // Writes the entry so that the given executable starts at login: by its bare name when
    // that name on the search path is this very file (an installed program), else by its
    // absolute path. Throws PlatformError (domain "MainAppLoginItem") when the entry cannot
    // be written or the path cannot be written into one (a line break or bytes that are not
    // UTF-8).
    void registerItem(const std::filesystem::path& executable, std::string_view name) const;
    // Removes the user's entry, or, where the system provides an entry, writes the user's
    // entry marked Hidden=true; nothing to do when there is none. Throws PlatformError when
    // the entry cannot be removed or written.
    void unregisterItem() const;
    // The entry of this name the system provides, if any.
    std::optional<std::filesystem::path> systemEntryPath() const;

    // The Exec value that runs the executable with no arguments, quoted and escaped as the
    // freedesktop.org desktop entry format requires. Throws PlatformError for a path it cannot carry.
    static std::string execValue(const std::filesystem::path& executable);
    // The Exec value registerItem writes: the bare file name when it needs no quoting and
    // finds this executable on the search path, else execValue.
    std::string launchCommand(const std::filesystem::path& executable) const;
    // The folders of $PATH, in order.
    static std::vector<std::filesystem::path> processSearchPath();
    // True when the text of an entry marks it Hidden=true in its [Desktop Entry] group.
    static bool isHiddenEntry(std::string_view text);

private:
    std::filesystem::path entry_;
    std::vector<std::filesystem::path> systemEntries_;  // where the system may provide one, in order
    std::vector<std::filesystem::path> searchPath_;
};

}  // namespace ormelin::platform
