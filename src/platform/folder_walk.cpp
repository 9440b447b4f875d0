#include "platform/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/walk_error.h"

namespace ormelin::platform {

namespace {

constexpr int walkedFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// How many folders one walk keeps open at once. Several walks run side by side on the
// thread pool (every scanner measures its items at the same time), so each takes a small
// share of the descriptors the process may hold.
int walkDescriptorBudget()
{
    static const int budget = [] {
        rlimit limit{};
        const long soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                              ? long(std::min<rlim_t>(limit.rlim_cur, 1 << 20))
                              : 1024;
        return int(std::clamp(soft / 64, 4L, 64L));
    }();
    return budget;
}

// Opens `name` (one name, or "..") of an open folder as a folder, without following a
// link, and checks that it is the folder with the given device and inode: one swapped for
// another or for a link since it was listed is refused. -1 when it is not, errno telling
// why (ESTALE for another folder).
int openCheckedFolder(int parentFd, const char* name, dev_t device, ino_t inode, bool keepAccessTime)
{
    int fd;
    do {
        fd = keepAccessTime ? openKeepingAccessTime(parentFd, name, walkedFolderFlags)
                            : ::openat(parentFd, name, walkedFolderFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (st.st_dev != device || st.st_ino != inode) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

}  // namespace

void FolderWalk::Level::reset(int folderFd, dev_t folderDevice, ino_t folderInode, uid_t folderOwner)
{
    fd = folderFd;
    device = folderDevice;
    inode = folderInode;
    owner = folderOwner;
    names.clear();
    kept.clear();
    next = 0;
    hasFolders = false;
    // A level that once held a very wide folder gives its room back.
    if (names.capacity() > (1u << 20)) {
        names.shrink_to_fit();
        kept.shrink_to_fit();
    }
}

FolderWalk::FolderWalk(const std::filesystem::path& root, const WalkOptions& options, const std::stop_token& stop,
                       Steps& steps)
    : root_(root), options_(options), stop_(stop), steps_(steps), budget_(walkDescriptorBudget())
{
}

FolderWalk::~FolderWalk()
{
    for (std::size_t i = 0; i < active_; ++i)
        closeLevel(i);
}

int FolderWalk::openRoot(const std::filesystem::path& root, bool keepAccessTime, struct stat& st)
{
    int fd;
    do {
        fd = keepAccessTime ? openKeepingAccessTime(AT_FDCWD, root.c_str(), walkedFolderFlags)
                            : ::open(root.c_str(), walkedFolderFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && !isPassedOver(errno))
        throw WalkError(root, errno);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void FolderWalk::fail(int error) const
{
    throw WalkError(root_, error);
}

bool FolderWalk::run(int rootFd, const struct stat& root, bool rootIsSlash)
{
    rootDevice_ = root.st_dev;
    rootIsSlash_ = rootIsSlash;
    met_.firstMeeting(root.st_dev, root.st_ino);
    pushLevel(rootFd, root.st_dev, root.st_ino, root.st_uid);
    if (options_.maxDepth != 0)
        listTop();
    else
        closeLevel(0);
    while (active_ > 0) {
        if (stop_.stop_requested())
            return false;
        const std::size_t top = active_ - 1;
        Level& level = levels_[top];
        if (level.next == level.kept.size()) {
            popLevel();
            continue;
        }
        const KeptEntry& entry = level.kept[level.next++];
        const int depth = int(top) + 1;
        const FileInfo& info = entry.info;
        if (info.isDirectory() && !met_.firstMeeting(info.device, info.inode))
            continue;  // a folder met before: counted there
        const std::string_view name = level.nameOf(entry);
        const WalkAction action = steps_.take(name, info, depth);
        if (action == WalkAction::stop)
            return false;
        if (action == WalkAction::skipChildren || !info.isDirectory() || !enters(name, info.device, depth))
            continue;
        enter(top, name, info);
    }
    return !stop_.stop_requested();
}

// Whether a folder entry at `depth` is entered, by the options (the visitor aside).
bool FolderWalk::enters(std::string_view name, dev_t device, int depth) const
{
    if (options_.skipPackageContents && isPackageExtension(name))
        return false;
    if (options_.stayOnDevice && device != rootDevice_)
        return false;
    if (options_.skipPseudoFileSystems && rootIsSlash_ && depth == 1
        && (name == "proc" || name == "sys" || name == "dev"))
        return false;
    return options_.maxDepth < 0 || depth < options_.maxDepth;
}

bool FolderWalk::keepsAccessTime(uid_t owner) const
{
    return options_.keepAccessTimes && mayKeepAccessTime(owner);
}

// Opens and lists the folder `name` of level `parent`, as a new level.
void FolderWalk::enter(std::size_t parent, std::string_view name, const FileInfo& info)
{
    if (levels_[parent].fd < 0)
        return;  // its folder could not be opened again
    makeRoomForDescriptor();
    const std::string child(name);  // the level's names may move when a level is added
    const int fd =
        openCheckedFolder(levels_[parent].fd, child.c_str(), info.device, info.inode, keepsAccessTime(info.owner));
    if (fd < 0 && !isPassedOver(errno))
        fail(errno);
    if (fd < 0)
        return;  // gone, unreadable, or no longer the folder listed: passed over
    ++open_;
    pushLevel(fd, info.device, info.inode, info.owner);
    listTop();
    // A folder with no subfolder to open needs no descriptor: its parent, still open, is
    // where the walk goes back up to.
    if (!levels_[active_ - 1].hasFolders)
        closeLevel(active_ - 1);
}

void FolderWalk::pushLevel(int fd, dev_t device, ino_t inode, uid_t owner)
{
    if (levels_.size() == active_)
        levels_.emplace_back();
    levels_[active_++].reset(fd, device, inode, owner);
    if (active_ == 1)
        open_ = 1;
}

// Lists the deepest level's folder; Steps::keep chooses the entries kept for later.
void FolderWalk::listTop()
{
    Level& level = levels_[active_ - 1];
    const int depth = int(active_);  // of the entries
    // getdents64 straight into a buffer: a DIR stream would cost two more system calls per
    // folder, which is a tenth of a size walk.
    alignas(struct dirent64) char buffer[32768];
    while (!stop_.stop_requested()) {
        const ssize_t length = ::getdents64(level.fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length && !stop_.stop_requested();) {
            const auto* ent = reinterpret_cast<const struct dirent64*>(buffer + offset);
            offset += ent->d_reclen;
            const char* name = ent->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (options_.skipHidden && name[0] == '.')
                continue;
            struct stat st;
            if (::fstatat(level.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // vanished or unreadable: passed over
            const std::string_view view(name);
            if (!steps_.keep(view, st, depth))
                continue;
            level.kept.push_back(
                {std::uint32_t(level.names.size()), std::uint32_t(view.size()), fileInfoFromStat(st)});
            level.names.append(view);
            level.hasFolders = level.hasFolders || S_ISDIR(st.st_mode);
        }
    }
}

// Done with the deepest level: back to its parent, opened again if it was closed.
void FolderWalk::popLevel()
{
    const std::size_t done = active_ - 1;
    if (done > 0 && levels_[done - 1].fd < 0)
        reopen(done - 1, levels_[done].fd);
    closeLevel(done);
    --active_;
}

void FolderWalk::closeLevel(std::size_t index)
{
    Level& level = levels_[index];
    if (level.fd >= 0) {
        ::close(level.fd);
        level.fd = -1;
        --open_;
    }
}

// Keeps the walk within its descriptors: the open folder nearest the root (the root itself
// and the deepest excepted) is closed, to be opened again on the way back up.
void FolderWalk::makeRoomForDescriptor()
{
    if (open_ < budget_ || active_ < 3)
        return;
    for (std::size_t i = std::max<std::size_t>(firstMaybeOpen_, 1); i + 1 < active_; ++i) {
        if (levels_[i].fd >= 0) {
            closeLevel(i);
            firstMaybeOpen_ = i + 1;
            return;
        }
    }
}

// Opens level `index` again: by ".." from its child's descriptor where that is open, else
// by the names from the nearest open level above it, each step checked against the identity
// recorded when it was first opened. Where neither works (it was moved or replaced
// meanwhile), the rest of its entries are passed over.
void FolderWalk::reopen(std::size_t index, int childFd)
{
    Level& level = levels_[index];
    int failure = 0;  // the last error that is no sign of a folder moved or replaced
    const auto noteFailure = [&failure](int fd) {
        if (fd < 0 && !isPassedOver(errno))
            failure = errno;
    };
    int fd = childFd >= 0 ? openCheckedFolder(childFd, "..", level.device, level.inode, keepsAccessTime(level.owner))
                          : -1;
    if (childFd >= 0)
        noteFailure(fd);
    if (fd < 0) {
        std::size_t from = index;
        while (from > 0 && levels_[from - 1].fd < 0)
            --from;
        if (from > 0) {
            const int anchor = levels_[from - 1].fd;
            int at = anchor;
            for (std::size_t k = from; k <= index && at >= 0; ++k) {
                const Level& above = levels_[k - 1];
                const std::string name(above.nameOf(above.kept[above.next - 1]));
                const int next = openCheckedFolder(at, name.c_str(), levels_[k].device, levels_[k].inode,
                                                   keepsAccessTime(levels_[k].owner));
                noteFailure(next);
                if (at != anchor)
                    ::close(at);
                at = next;
            }
            fd = at;
        }
    }
    if (fd < 0 && failure != 0)
        fail(failure);
    if (fd < 0) {
        level.next = level.kept.size();
        return;
    }
    makeRoomForDescriptor();
    level.fd = fd;
    ++open_;
    firstMaybeOpen_ = std::min(firstMaybeOpen_, index);
}

}  // namespace ormelin::platform
