#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// This application's own login item: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/<bundle identifier>.desktop. It is enabled when the entry is
// present, not marked Hidden=true, and the program it starts is there (an entry left behind
// by a program that was moved or removed starts nothing, and shows as not found). Switching
// it off marks the entry hidden instead of deleting it, as the freedesktop.org autostart
// rules provide.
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
    // Marks an existing entry Hidden=true; nothing to do when there is none. Throws
    // PlatformError when the entry cannot be rewritten.
    void unregisterItem() const;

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
    std::vector<std::filesystem::path> searchPath_;
};

}  // namespace ormelin::platform
