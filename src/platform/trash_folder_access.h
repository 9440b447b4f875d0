#pragma once

// Reaching a Trash folder to move into it or to list it: every folder is opened relative to
// an open parent without following a link, and checked for its type, owner, mode and file
// system before anything is put in it. What is checked is what is then used: the move
// renames into the opened files/ and writes into the opened info/, so a folder swapped for
// another after the checks is never written to. For the Trash's own sources.

#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

#include "platform/trash_walk.h"

namespace ormelin::platform::trash_access {

// Why a Trash folder cannot be used.
enum class Refusal {
    none,
    missing,     // not there (and not to be made)
    link,        // a symbolic link
    notFolder,   // anything but a folder
    otherOwner,  // owned by another user (a shared .Trash: by another ordinary user)
    notPrivate,  // a user's volume Trash folder open to others (it must be 0700)
    notSticky,   // a shared .Trash without the sticky bit
    otherMount,  // another file system is mounted on it
    failed,      // it could not be opened or made; `error` says why
};

// A Trash folder opened for a move, with its files/ and info/. The descriptors are O_PATH:
// they serve as the folders of renameat, openat and fstatat calls.
struct OpenTrash {
    FileDescriptor folder;
    FileDescriptor files;
    FileDescriptor info;
    std::filesystem::path path;  // where the folder is
};

// Opening for a move (`create` set) makes what is missing and opens files/ and info/ too;
// opening to list (`create` not set) opens and checks the Trash folder alone.

// What opening a Trash folder gave: the folder, or why it cannot be used. `refused` names
// the folder that failed its check, relative to the volume's top (".Trash-1000",
// ".Trash/1000/files") or, for the home Trash, its path.
struct Opened {
    std::optional<OpenTrash> trash;
    Refusal refusal = Refusal::none;
    int error = 0;
    std::filesystem::path refused;
};

// The home Trash at `path`, reached through a link when it is one (a link the user made in
// their own data folder); it must be a folder of the user's. With `create`, it and its
// files/ and info/ (real folders of the user's) are made (0700) when missing.
Opened openHomeTrash(const std::filesystem::path& path, uid_t user, bool create);

// The shared Trash of a volume, $top/.Trash/$uid, below the open top folder `topFd` (whose
// path is `top`). $top/.Trash must be a real folder with the sticky bit, owned by root or by
// the user; $top/.Trash/$uid a real folder of the user's with mode 0700. With `create`,
// $uid, files/ and info/ are made when missing (0700, each relative to its opened parent).
Opened openSharedTrash(int topFd, const std::filesystem::path& top, uid_t user, bool create);

// The user's own Trash of a volume, $top/.Trash-$uid: a real folder of the user's with mode
// 0700, made as above with `create`.
Opened openUserTrash(int topFd, const std::filesystem::path& top, uid_t user, bool create);

// The top folder of the file system (the mount) holding an open folder, found by going up
// through ".." from that folder; `folderPath` is where the folder is, to name the top.
struct VolumeTop {
    FileDescriptor fd;  // O_PATH
    std::filesystem::path path;
};
std::optional<VolumeTop> volumeTopOf(int folderFd, const std::filesystem::path& folderPath);

}  // namespace ormelin::platform::trash_access
