/*
 * Reads entry identities with statx without following links, opens folders and their parents
 * through descriptors, and sums the allocated size of a tree without leaving one mount. sizeBelow
 * drives the walk. It lists a folder with entryNames and statAt, records the current folder's
 * device and inode, and then goes down with openFolder. It climbs back with openParent, which must
 * find that same identity. countsOnce shares a set of device and inode pairs across calls, so a
 * file with several links is summed once.
 */
#include "platform/trash_walk.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string_view>

namespace ormelin::platform::trash_walk {

namespace {

// AT_NO_AUTOMOUNT keeps a stat from triggering an automount, and AT_STATX_SYNC_AS_STAT asks for no
// more syncing than stat does.
constexpr unsigned statxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;
constexpr unsigned statxMask = STATX_BASIC_STATS | STATX_MNT_ID;

EntryStat fromStatx(const struct statx& sx)
{
    EntryStat st;
    st.type = typeFromMode(sx.stx_mode);
    st.mode = sx.stx_mode;
    st.owner = sx.stx_uid;
    st.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.inode = sx.stx_ino;
    // Whole seconds and nanoseconds combined, so 2 s and 5 ns give 2'000'000'005.
    st.changeTime = std::int64_t(sx.stx_ctime.tv_sec) * 1'000'000'000 + sx.stx_ctime.tv_nsec;
    // stx_blocks counts 512-byte units whatever the file system's block size, so 8 blocks give
    // 4096 bytes.
    st.allocatedSize = std::int64_t(sx.stx_blocks) * 512;
    st.links = sx.stx_nlink;
    // The kernel may leave the mount id unfilled; 0 then means unknown, which on() treats as
    // matching any id.
    st.mountId = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    // The attribute counts only when the kernel says it knows it, through stx_attributes_mask;
    // otherwise it is false.
    st.isMountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return st;
}

// Repeats the call while it fails with EINTR. Any other result is returned with errno as the call
// left it.
int retryOnInterrupt(auto call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

bool EntryStat::on(const Mount& mount) const
{
    // The devices must match, and the mount ids are compared only when both are known, so without
    // mount ids the device alone decides.
    return device == mount.device && (mount.id == 0 || mountId == 0 || mountId == mount.id);
}

std::optional<EntryStat> statAt(int folderFd, const char* name)
{
    struct statx sx;
    if (::statx(folderFd, name, statxFlags, statxMask, &sx) != 0)
        return std::nullopt;
    return fromStatx(sx);
}

std::optional<EntryStat> statOf(int fd)
{
    struct statx sx;
    // AT_EMPTY_PATH with an empty name stats the descriptor itself, O_PATH descriptors included.
    if (::statx(fd, "", statxFlags | AT_EMPTY_PATH, statxMask, &sx) != 0)
        return std::nullopt;
    return fromStatx(sx);
}

std::optional<Mount> mountOf(int fd)
{
    auto st = statOf(fd);
    if (!st)
        return std::nullopt;
    return Mount{.device = st->device, .id = st->mountId};
}

int openFolder(int parentFd, const char* name, const Mount& mount)
{
    int fd = retryOnInterrupt(
        [&] { return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0)
        return -1;
    auto st = statOf(fd);
    if (!st || !st->on(mount)) {
        ::close(fd);
        // A failed stat and a different mount are both reported as EXDEV.
        errno = EXDEV;
        return -1;
    }
    return fd;
}

int openParent(int folderFd, dev_t device, ino_t inode)
{
    int fd = retryOnInterrupt([&] { return ::openat(folderFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return -1;
    struct stat st;
    // The identity check catches a folder moved elsewhere meanwhile, whose ".." is no longer the
    // folder the walk came down from.
    if (::fstat(fd, &st) != 0 || st.st_dev != device || st.st_ino != inode) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

std::vector<std::string> entryNames(int folderFd)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so the duplicate
    // keeps the caller's folderFd open.
    int listFd = ::dup(folderFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    ::rewinddir(dir);
    while (auto* ent = ::readdir(dir)) {
        std::string_view name(ent->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

bool countsOnce(const EntryStat& st, std::set<std::pair<dev_t, ino_t>>* counted)
{
    // Folders and files with a single link always count, and without a set every path counts.
    if (!counted || st.type == FileType::directory || st.links < 2)
        return true;
    // insert reports false when the pair is already there, so a second link to the same file adds
    // nothing.
    return counted->insert({st.device, st.inode}).second;
}

std::int64_t sizeBelow(int folderFd, const Mount& mount, std::stop_token stop,
                       std::set<std::pair<dev_t, ino_t>>* counted)
{
    // Down by openat, back up by ".." checked against the identity recorded on the way
    // down, so one descriptor is open at a time however deep the tree.
    struct Level {
        std::vector<std::string> folders;  // sub-folders still to measure
        dev_t parentDevice = 0;
        ino_t parentInode = 0;
    };
    std::int64_t total = 0;
    // Adds the size of every entry of one folder at once, sub-folders' own blocks included, and
    // keeps the sub-folder names to descend into later.
    auto list = [&](int fd) {
        Level level;
        for (const auto& name : entryNames(fd)) {
            auto st = statAt(fd, name.c_str());
            if (!st || !st->on(mount) || st->isMountRoot)
                continue;  // vanished, or a file system mounted here: not counted
            if (countsOnce(*st, counted))
                total += st->allocatedSize;
            if (st->type == FileType::directory)
                level.folders.push_back(name);
        }
        return level;
    };

    // Works on a duplicate, so closing `current` at the end never closes the caller's descriptor.
    int current = ::dup(folderFd);
    if (current < 0)
        return 0;
    std::vector<Level> levels;
    levels.push_back(list(current));
    // The stop token is checked once per step, so a stop returns the total counted so far.
    while (!stop.stop_requested()) {
        auto& level = levels.back();
        if (!level.folders.empty()) {
            const std::string name = std::move(level.folders.back());
            level.folders.pop_back();
            int child = openFolder(current, name.c_str(), mount);
            // A sub-folder that cannot be opened or lies on another mount is skipped; list has
            // already counted its own blocks.
            if (child < 0)
                continue;
            struct stat here;
            // The current folder's identity is taken before it is closed, so the climb back can
            // prove it returned to this folder.
            if (::fstat(current, &here) != 0) {
                ::close(child);
                break;
            }
            ::close(current);
            current = child;
            Level next = list(current);
            next.parentDevice = here.st_dev;
            next.parentInode = here.st_ino;
            levels.push_back(std::move(next));
            continue;
        }
        // Only the starting level is left and it is finished, so the walk never climbs above
        // folderFd.
        if (levels.size() == 1)
            break;
        const Level done = std::move(levels.back());
        levels.pop_back();
        int parent = openParent(current, done.parentDevice, done.parentInode);
        if (parent < 0)
            break;  // moved away meanwhile: what was counted stands
        ::close(current);
        current = parent;
    }
    ::close(current);
    return total;
}

bool makeFolderWritable(int folderFd, const Mount& mount, uid_t owner)
{
    auto st = statOf(folderFd);
    // Also refuses when all three owner bits are already set, so false can mean that nothing was
    // needed.
    if (!st || st->type != FileType::directory || !st->on(mount) || st->owner != owner
        || (st->mode & S_IRWXU) == S_IRWXU)
        return false;
    // The 07777 mask keeps the setuid, setgid, sticky and permission bits and drops the file type
    // bits.
    return ::fchmod(folderFd, (st->mode & 07777) | S_IRWXU) == 0;
}

bool makeFolderWritable(int parentFd, const char* name, const Mount& mount, uid_t owner)
{
    // An O_PATH descriptor needs no permission on the folder itself and pins it, so the
    // change reaches exactly the folder that was checked, never a link's target.
    int fd = ::openat(parentFd, name, O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool changed = false;
    auto st = statOf(fd);
    if (st && st->type == FileType::directory && st->on(mount) && !st->isMountRoot && st->owner == owner
        && (st->mode & S_IRWXU) != S_IRWXU) {
        const std::string pinned = "/proc/self/fd/" + std::to_string(fd);
        // fchmod fails on an O_PATH descriptor, so the change goes through the descriptor's /proc
        // entry instead.
        changed = ::chmod(pinned.c_str(), (st->mode & 07777) | S_IRWXU) == 0;
    }
    ::close(fd);
    return changed;
}

std::optional<std::string> readSmallFile(int folderFd, const char* name, std::size_t maxBytes)
{
    int fd = retryOnInterrupt(
        [&] { return ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, std::size_t(n));
        // The file may grow after the size check: with maxBytes at 65536, a file that has grown to
        // 69632 bytes fails here.
        if (text.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

}  // namespace ormelin::platform::trash_walk
