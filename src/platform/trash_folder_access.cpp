#include "platform/trash_folder_access.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace ormelin::platform::trash_access {

namespace fs = std::filesystem;
using trash_walk::EntryStat;
using trash_walk::Mount;

namespace {

constexpr int pathFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

Opened refusedAs(Refusal refusal, fs::path refused, int error = 0)
{
    return Opened{.trash = std::nullopt, .refusal = refusal, .error = error, .refused = std::move(refused)};
}

// What a folder of the Trash must be: a real folder on its parent's file system, owned as
// `owner` says.
enum class Owner { user, rootOrUser };

Refusal check(const EntryStat& st, const Mount& mount, uid_t user, Owner owner)
{
    if (st.type == FileType::symlink)
        return Refusal::link;
    if (st.type != FileType::directory)
        return Refusal::notFolder;
    if (!st.on(mount) || st.isMountRoot)
        return Refusal::otherMount;
    const bool ownerFits = st.owner == user || (owner == Owner::rootOrUser && st.owner == 0);
    return ownerFits ? Refusal::none : Refusal::otherOwner;
}

// Opens the entry `name` of an open folder without following a link, making it a folder
// (mode 0700) first when it is missing and `create` is set. -1 with errno otherwise.
int openEntry(int parentFd, const char* name, bool create)
{
    int fd = ::openat(parentFd, name, pathFlags);
    if (fd >= 0 || errno != ENOENT || !create)
        return fd;
    if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parentFd, name, pathFlags);
}

struct Checked {
    FileDescriptor fd;
    EntryStat stat;
    Refusal refusal = Refusal::none;
    int error = 0;
};

Checked openChecked(int parentFd, const char* name, const Mount& mount, uid_t user, Owner owner, bool create)
{
    Checked out;
    out.fd = FileDescriptor(openEntry(parentFd, name, create));
    if (!out.fd) {
        out.error = errno;
        out.refusal = out.error == ENOENT ? Refusal::missing : Refusal::failed;
        return out;
    }
    auto st = trash_walk::statOf(out.fd.get());
    if (!st) {
        out.error = errno;
        out.refusal = Refusal::failed;
        return out;
    }
    out.stat = *st;
    out.refusal = check(out.stat, mount, user, owner);
    return out;
}

// Opens files/ and info/ of an opened Trash folder, for a move.
Opened openParts(FileDescriptor folder, const EntryStat& folderStat, fs::path path, const fs::path& shown, uid_t user,
                 bool create)
{
    const Mount mount{.device = folderStat.device, .id = folderStat.mountId};
    OpenTrash trash{.folder = std::move(folder), .files = FileDescriptor(), .info = FileDescriptor(), .path = std::move(path)};
    if (!create)
        return Opened{.trash = std::move(trash), .refusal = Refusal::none, .error = 0, .refused = {}};
    for (const char* part : {"files", "info"}) {
        auto opened = openChecked(trash.folder.get(), part, mount, user, Owner::user, create);
        if (opened.refusal != Refusal::none)
            return refusedAs(opened.refusal, shown / part, opened.error);
        (std::string_view(part) == "files" ? trash.files : trash.info) = std::move(opened.fd);
    }
    return Opened{.trash = std::move(trash), .refusal = Refusal::none, .error = 0, .refused = {}};
}

// A user's Trash folder of a volume, below an opened parent.
Opened openPrivateFolder(int parentFd, const std::string& name, const fs::path& parentPath, const fs::path& shown,
                         uid_t user, bool create)
{
    const auto parent = trash_walk::statOf(parentFd);
    if (!parent)
        return refusedAs(Refusal::failed, shown, errno);
    const Mount mount{.device = parent->device, .id = parent->mountId};
    auto opened = openChecked(parentFd, name.c_str(), mount, user, Owner::user, create);
    if (opened.refusal == Refusal::none && (opened.stat.mode & 07777) != 0700)
        opened.refusal = Refusal::notPrivate;
    if (opened.refusal != Refusal::none)
        return refusedAs(opened.refusal, shown, opened.error);
    return openParts(std::move(opened.fd), opened.stat, parentPath / name, shown, user, create);
}

// Whether `above`, found through ".." of `here`, is a level further up the same mount.
bool isLevelAbove(const std::optional<EntryStat>& above, const EntryStat& here)
{
    return above && above->on(Mount{.device = here.device, .id = here.mountId})
        && !(above->device == here.device && above->inode == here.inode);
}

// The top folder of the mount holding an open folder, and how many levels above it it is.
struct Climbed {
    FileDescriptor fd;
    int levels = 0;
};

// Up through ".." while the parent lies on the same mount; the root of a mount goes up into
// the file system it is mounted on, where the climb stops. The levels of a stretch are
// looked at in one call each ("..", "../..", …) and the end of the stretch opened once; a
// stretch is short enough that no such path comes near the longest one the kernel takes,
// so a tree of any depth is climbed stretch by stretch. Nothing when what is opened is not
// what was looked at: the folders moved meanwhile.
std::optional<Climbed> climbInStretches(int folderFd, const EntryStat& start)
{
    constexpr int stretch = 256;  // "../" 256 times: 768 bytes
    Climbed out{.fd = FileDescriptor(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0)), .levels = 0};
    EntryStat here = start;
    while (out.fd && !here.isMountRoot) {
        EntryStat top = here;
        std::string up;
        int climbed = 0;
        while (climbed < stretch && !top.isMountRoot) {
            const std::string next = up.empty() ? std::string("..") : up + "/..";
            const auto above = trash_walk::statAt(out.fd.get(), next.c_str());
            if (!isLevelAbove(above, top))
                break;
            top = *above;
            up = next;
            ++climbed;
        }
        if (climbed == 0)
            break;
        FileDescriptor end(::openat(out.fd.get(), up.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto opened = end ? trash_walk::statOf(end.get()) : std::nullopt;
        if (!opened || opened->device != top.device || opened->inode != top.inode)
            return std::nullopt;
        out.fd = std::move(end);
        out.levels += climbed;
        here = *opened;
        if (climbed < stretch)
            break;
    }
    if (!out.fd)
        return std::nullopt;
    return out;
}

// The same climb one opened level at a time, each level looked at through its descriptor.
std::optional<Climbed> climbOneByOne(int folderFd, const EntryStat& start)
{
    Climbed out{.fd = FileDescriptor(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0)), .levels = 0};
    std::optional<EntryStat> here = start;
    while (out.fd && !here->isMountRoot) {
        FileDescriptor parent(::openat(out.fd.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto above = parent ? trash_walk::statOf(parent.get()) : std::nullopt;
        if (!isLevelAbove(above, *here))
            break;
        out.fd = std::move(parent);
        here = above;
        ++out.levels;
    }
    if (!out.fd)
        return std::nullopt;
    return out;
}

}  // namespace

Opened openHomeTrash(const fs::path& path, uid_t user, bool create)
{
    // The user's own data folder may hold the Trash as a link of theirs: followed.
    FileDescriptor folder(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!folder && errno == ENOENT && create) {
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return refusedAs(Refusal::failed, path, errno);
        folder = FileDescriptor(::open(path.c_str(), O_PATH | O_CLOEXEC));
    }
    if (!folder)
        return refusedAs(errno == ENOENT ? Refusal::missing : Refusal::failed, path, errno);
    const auto st = trash_walk::statOf(folder.get());
    if (!st)
        return refusedAs(Refusal::failed, path, errno);
    if (st->type != FileType::directory)
        return refusedAs(Refusal::notFolder, path);
    if (st->owner != user)
        return refusedAs(Refusal::otherOwner, path);
    return openParts(std::move(folder), *st, path, path, user, create);
}

Opened openSharedTrash(int topFd, const fs::path& top, uid_t user, bool create)
{
    const auto topStat = trash_walk::statOf(topFd);
    if (!topStat)
        return refusedAs(Refusal::failed, ".Trash", errno);
    const Mount mount{.device = topStat->device, .id = topStat->mountId};
    // The administrator makes .Trash, sticky so that no user can rename or remove another's
    // folder in it. One owned by another ordinary user is theirs to rearrange: not used.
    auto shared = openChecked(topFd, ".Trash", mount, user, Owner::rootOrUser, false);
    if (shared.refusal == Refusal::none && !(shared.stat.mode & S_ISVTX))
        shared.refusal = Refusal::notSticky;
    if (shared.refusal != Refusal::none)
        return refusedAs(shared.refusal, ".Trash", shared.error);
    const auto uid = std::to_string(user);
    return openPrivateFolder(shared.fd.get(), uid, top / ".Trash", fs::path(".Trash") / uid, user, create);
}

Opened openUserTrash(int topFd, const fs::path& top, uid_t user, bool create)
{
    const auto name = ".Trash-" + std::to_string(user);
    return openPrivateFolder(topFd, name, top, name, user, create);
}

std::optional<VolumeTop> volumeTopOf(int folderFd, const fs::path& folderPath)
{
    const auto start = trash_walk::statOf(folderFd);
    if (!start)
        return std::nullopt;
    auto top = climbInStretches(folderFd, *start);
    if (!top)
        top = climbOneByOne(folderFd, *start);
    if (!top)
        return std::nullopt;
    fs::path path = folderPath;
    for (int i = 0; i < top->levels && path.has_relative_path(); ++i)
        path = path.parent_path();
    return VolumeTop{.fd = std::move(top->fd), .path = std::move(path)};
}

}  // namespace ormelin::platform::trash_access
