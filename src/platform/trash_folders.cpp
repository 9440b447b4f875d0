// The list of Trash folders: the home Trash and every volume Trash a move can use.
#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/mount_table.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// File systems a move can put a Trash folder on: every one that holds files, memory file
// systems such as the tmpfs of /tmp included. Kernel interfaces and the desktop's own
// FUSE mounts are passed over.
bool canHoldTrash(std::string_view type)
{
    return type == "tmpfs" || type == "ramfs" || type == "overlay" || type == "ecryptfs"
        || !isPseudoFileSystemType(type);
}

}  // namespace

std::vector<TrashFolder> Trash::trashFolders() const
{
    std::vector<TrashFolder> out;
    struct stat home;
    if (::stat(homeTrash().c_str(), &home) == 0 && S_ISDIR(home.st_mode))
        out.push_back({.path = homeTrash(), .displayName = "Local Trash", .isHomeTrash = true});

    auto table = readFile(environment_.mountsFile, 4 << 20);
    if (!table)
        return out;
    const auto mounts = parseMountTable(*table);
    std::error_code ec;
    auto dataHome = fs::canonical(environment_.dataHome, ec);
    if (ec)
        dataHome = fs::canonical(environment_.home, ec);
    std::optional<MountEntry> homeMount;
    if (!ec)
        homeMount = mountContaining(mounts, dataHome);

    const auto uid = std::to_string(environment_.userId);
    std::vector<fs::path> seen;
    for (const auto& mount : mounts) {
        if (!canHoldTrash(mount.type))
            continue;
        if (homeMount && (mount.mountPoint == homeMount->mountPoint
                          || (mount.source == homeMount->source && !mount.source.empty() && mount.source.front() == '/')))
            continue;  // the home Trash serves this device
        bool duplicate = false;
        for (const auto& s : seen)
            duplicate = duplicate || s == mount.mountPoint;
        if (duplicate)
            continue;
        seen.push_back(mount.mountPoint);

        auto name = mount.mountPoint.filename().native();
        const std::string display = displayName(fs::path(name)) + " Trash";
        // The folders a move makes: real folders of the user's own, never links.
        auto isOwnFolder = [&](const fs::path& path) {
            auto info = fileInfo(path);
            return info && info->isDirectory() && info->owner == environment_.userId;
        };
        auto shared = fileInfo(mount.mountPoint / ".Trash");
        if (shared && shared->isDirectory() && (shared->mode & S_ISVTX) && isOwnFolder(mount.mountPoint / ".Trash" / uid))
            out.push_back({.path = mount.mountPoint / ".Trash" / uid, .displayName = display, .isHomeTrash = false});
        if (isOwnFolder(mount.mountPoint / (".Trash-" + uid)))
            out.push_back({.path = mount.mountPoint / (".Trash-" + uid), .displayName = display, .isHomeTrash = false});
    }
    return out;
}

}  // namespace ormelin::platform
