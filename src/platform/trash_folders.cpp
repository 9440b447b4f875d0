// The list of Trash folders: the home Trash and every volume Trash a move can use.
#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/mount_table.h"
#include "platform/trash_folder_access.h"

#include <fcntl.h>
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
        // The folders a move would use, checked as a move checks them.
        const FileDescriptor top(::open(mount.mountPoint.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!top)
            continue;
        for (auto open : {trash_access::openSharedTrash, trash_access::openUserTrash}) {
            auto opened = open(top.get(), mount.mountPoint, environment_.userId, false);
            if (opened.trash)
                out.push_back({.path = opened.trash->path, .displayName = display, .isHomeTrash = false});
        }
    }
    return out;
}

}  // namespace ormelin::platform
