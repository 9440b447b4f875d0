#pragma once

// Descriptor-based steps that measuring and emptying a Trash folder share. Every step
// stays on the Trash folder's own mount: a file system mounted anywhere inside (a tmpfs,
// an sshfs, a bind mount of a folder of the same disk) is never entered.

#include <cstdint>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/file_descriptor.h"
#include "platform/file_system.h"

namespace ormelin::platform::trash_walk {

// The mount a walk stays on. The kernel's mount id tells bind mounts of one disk apart,
// which the device number cannot.
struct Mount {
    dev_t device = 0;
    std::uint64_t id = 0;  // 0 when the kernel gives no mount id
};

// What statx says of one entry, links not followed.
struct EntryStat {
    FileType type = FileType::other;
    mode_t mode = 0;
    uid_t owner = 0;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t changeTime = 0;  // nanoseconds
    std::int64_t allocatedSize = 0;
    nlink_t links = 0;
    std::uint64_t mountId = 0;    // 0 when unknown
    bool isMountRoot = false;     // the root of a mount other than its folder's

    bool on(const Mount& mount) const;
};

// The mount of an open descriptor (O_PATH ones included).
std::optional<Mount> mountOf(int fd);
std::optional<EntryStat> statAt(int folderFd, const char* name);
std::optional<EntryStat> statOf(int fd);

// Opens the folder `name` of an open folder for listing. Refuses a symbolic link (ELOOP),
// anything but a folder (ENOTDIR) and a folder on another mount (EXDEV).
int openFolder(int parentFd, const char* name, const Mount& mount);
// Opens ".." of an open folder and checks that it is the folder it came from.
int openParent(int folderFd, dev_t device, ino_t inode);

// The entries of an open folder, "." and ".." left out, in listing order.
std::vector<std::string> entryNames(int folderFd);

// Allocated size of everything below an open folder, folders counted as du counts them;
// links are not followed and other mounts are not entered. One descriptor is open at a
// time however deep the tree. A file with other links counts only when `counted` (the
// device and inode of the files with other links counted so far) does not hold it yet, and
// is added to it; without `counted` every path to it counts.
std::int64_t sizeBelow(int folderFd, const Mount& mount, std::stop_token stop = {},
                       std::set<std::pair<dev_t, ino_t>>* counted = nullptr);

// Whether a file's blocks are yet to be counted: a folder's always, a file's with other
// links only the first time `counted` meets it (then recorded there).
bool countsOnce(const EntryStat& st, std::set<std::pair<dev_t, ino_t>>* counted);

// Adds owner read, write and search permission to a folder of `owner` on the mount that
// lacks it. The first form takes an open folder, the second the entry `name` of one
// (opened without following a link). True when the permission was added.
bool makeFolderWritable(int folderFd, const Mount& mount, uid_t owner);
bool makeFolderWritable(int parentFd, const char* name, const Mount& mount, uid_t owner);

// Reads a small regular file of an open folder without following a link and without
// blocking (a FIFO is refused). nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::string> readSmallFile(int folderFd, const char* name, std::size_t maxBytes = 64 * 1024);

}  // namespace ormelin::platform::trash_walk
