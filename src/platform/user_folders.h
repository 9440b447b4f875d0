#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace ormelin::platform {

// The user's own folders (videos, music, pictures, …) as the desktop's xdg-user-dirs records
// them in $XDG_CONFIG_HOME/user-dirs.dirs, lines such as XDG_VIDEOS_DIR="$HOME/Videos" or
// XDG_VIDEOS_DIR="/srv/films". The folders' names depend on the language of the session the
// file was made in ("$HOME/Vidéos"), which is why they are read, not assumed.
class UserFolders {
public:
    // Reads the file of the environment; a missing or unreadable file names no folder.
    static UserFolders read(const Environment& environment);
    // The file's text; "$HOME" in it stands for `home`. Lines that are not of the form
    // XDG_<NAME>_DIR="$HOME/…" or XDG_<NAME>_DIR="/…" are passed over, as other readers of
    // the file do; \" \\ \$ and \` inside the quotes stand for the character.
    static UserFolders parse(std::string_view text, const std::filesystem::path& home);

    // The folder XDG_<name>_DIR names ("VIDEOS"); home / fallback when the file names none
    // (no file, no such line). Nothing when the file gives the home folder itself: the user
    // has switched that folder off.
    std::optional<std::filesystem::path> folder(std::string_view name, std::string_view fallback) const;

private:
    std::filesystem::path home_;
    std::map<std::string, std::filesystem::path, std::less<>> folders_;
};

}  // namespace ormelin::platform
