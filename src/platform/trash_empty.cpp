// Emptying a Trash folder: the one place where the system deletes files for good, and only
// for a Trash folder the user chose to clean.
#include "platform/trash.h"

#include "platform/lock_attribute.h"
#include "platform/trash_info_file.h"
#include "platform/trash_texts.h"
#include "platform/trash_walk.h"
#include "platform/visible_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// Removes entries of folders on one mount. A folder is emptied depth first without
// recursion and without following any link: every folder is opened relative to its parent
// and only when it lies on the Trash folder's own mount, and the way back up goes through
// ".." checked against the identity recorded on the way down, so a folder moved away
// meanwhile stops the removal instead of deleting elsewhere. One descriptor is open at a
// time however deep the tree.
class Remover {
public:
    Remover(trash_walk::Mount mount, uid_t owner) : mount_(mount), owner_(owner) {}

    // Removes the entry `name` of the open folder (whose path is `where`, for reports).
    // True when it is gone; otherwise lastReason() says why, where a removal failed.
    bool remove(int parentFd, const std::string& entryName, const fs::path& where)
    {
        failure_.reset();
        entry_ = where / entryName;
        switch (removeOne(parentFd, entryName, where)) {
        case Step::gone: return true;
        case Step::failed: return false;
        case Step::folder: break;
        }
        struct Level {
            std::string name;       // the folder's name in its parent
            dev_t parentDevice;     // identity of the parent, checked on the way back
            ino_t parentInode;
            std::set<std::string> failed;  // entries of this folder that could not be removed
        };
        struct stat st;
        if (::fstat(parentFd, &st) != 0)
            return false;
        int current = openChild(parentFd, entryName, where);
        if (current < 0)
            return false;
        std::vector<Level> levels;
        levels.push_back({entryName, st.st_dev, st.st_ino, {}});
        fs::path here = where / entryName;

        for (;;) {
            // Remove what can be removed here; stop at the first sub-folder that needs emptying.
            int child = -1;
            bool removedAny = false;
            std::string childName;
            auto& failed = levels.back().failed;
            for (const auto& name : trash_walk::entryNames(current)) {
                if (failed.count(name))
                    continue;
                const Step step = removeOne(current, name, here);
                if (step == Step::gone) {
                    removedAny = true;
                    continue;
                }
                if (step == Step::folder)
                    child = openChild(current, name, here);
                if (child < 0) {
                    failed.insert(name);
                    continue;
                }
                childName = name;
                break;
            }
            if (child >= 0) {
                struct stat self;
                if (::fstat(current, &self) != 0) {
                    ::close(child);
                    ::close(current);
                    return false;
                }
                ::close(current);
                current = child;
                levels.push_back({childName, self.st_dev, self.st_ino, {}});
                here /= childName;
                continue;
            }
            if (removedAny)
                continue;  // list once more: removing while listing may hide entries

            // This folder is as empty as it gets: go back up and remove it from its parent.
            Level done = std::move(levels.back());
            levels.pop_back();
            int parent = trash_walk::openParent(current, done.parentDevice, done.parentInode);
            ::close(current);
            if (parent < 0)
                return false;
            here = here.parent_path();
            const bool removed = removeOne(parent, done.name, here) == Step::gone;
            if (levels.empty()) {
                ::close(parent);
                return removed;
            }
            if (!removed)
                levels.back().failed.insert(done.name);
            current = parent;
        }
    }

    // Removes an entry that is a file, a link or an empty folder.
    bool removeSingle(int folderFd, const std::string& name, const fs::path& where)
    {
        failure_.reset();
        entry_ = where / name;
        return removeOne(folderFd, name, where) == Step::gone;
    }

    // Why the last remove or removeSingle left something: the first removal that failed
    // below the entry, as the end of a sentence; empty when none failed (a mount point
    // inside, or an entry that changed meanwhile, is what kept it).
    std::string lastReason() const
    {
        if (!failure_)
            return {};
        auto inside = (failure_->folderPath / failure_->name).lexically_relative(entry_);
        if (inside == ".")
            inside.clear();
        return trash_texts::removalReasonFor(failure_->error, failure_->item, failure_->folder, failure_->folderPath,
                                             inside);
    }

    std::vector<fs::path> takeMountPoints() { return std::move(mountPoints_); }

    // The allocated bytes that left the disk by the removals so far: what du and df see go.
    std::int64_t freedBytes() const { return freed_; }
    // Takes back bytes counted as freed that were written again (information put back).
    void unfree(std::int64_t bytes) { freed_ -= bytes; }

private:
    enum class Step { gone, folder, failed };

    Step removeOne(int folderFd, const std::string& name, const fs::path& where)
    {
        bool madeWritable = false;
        for (;;) {
            // Looked at just before it goes: a file frees its blocks only when this is its
            // last link, so one with a link outside what is emptied frees nothing, and one
            // with several links inside frees them once, as the last of them goes.
            const auto before = trash_walk::statAt(folderFd, name.c_str());
            if (::unlinkat(folderFd, name.c_str(), 0) == 0) {
                noteFreed(before);
                return Step::gone;
            }
            if (errno == ENOENT)
                return Step::gone;
            int error = errno;
            if (error == EISDIR || error == EPERM) {
                if (::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0) {
                    noteFreed(before);
                    return Step::gone;
                }
                if (errno == ENOENT)
                    return Step::gone;
                if (errno == ENOTEMPTY || errno == EEXIST)
                    return Step::folder;
                if (errno != ENOTDIR)
                    error = errno;
            }
            if (error == EBUSY) {
                noteMountPoint(where / name);
                return Step::failed;
            }
            // A folder of the user's own that was made read-only: given back its write
            // permission, as a file manager does before it deletes.
            if (error == EACCES && !madeWritable && trash_walk::makeFolderWritable(folderFd, mount_, owner_)) {
                madeWritable = true;
                continue;
            }
            noteFailure(error, folderFd, name, where);
            return Step::failed;
        }
    }

    // Keeps the first failure of a removal, with what it takes to say why: the lock
    // attributes of the entry and of its folder.
    void noteFailure(int error, int folderFd, const std::string& name, const fs::path& where)
    {
        if (failure_ || error == ENOENT)  // what is gone needs no removal
            return;
        failure_ = Failure{.error = error,
                           .item = lockAttributeOf(folderFd, name),
                           .folder = lockAttributeOf(folderFd, ""),
                           .folderPath = where,
                           .name = name};
    }

    int openChild(int folderFd, const std::string& name, const fs::path& where)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            int fd = trash_walk::openFolder(folderFd, name.c_str(), mount_);
            if (fd >= 0)
                return fd;
            if (errno == EXDEV) {
                noteMountPoint(where / name);
                return -1;
            }
            const int error = errno;
            // No search permission on the parent, or no read permission on the folder.
            if (error != EACCES
                || (!trash_walk::makeFolderWritable(folderFd, mount_, owner_)
                    && !trash_walk::makeFolderWritable(folderFd, name.c_str(), mount_, owner_))) {
                noteFailure(error, folderFd, name, where);
                return -1;
            }
        }
        noteFailure(EACCES, folderFd, name, where);
        return -1;
    }

    // A folder's blocks go with it; a file's only with its last link.
    void noteFreed(const std::optional<trash_walk::EntryStat>& removed)
    {
        if (removed && (removed->type == FileType::directory || removed->links == 1))
            freed_ += removed->allocatedSize;
    }

    void noteMountPoint(const fs::path& path)
    {
        if (std::find(mountPoints_.begin(), mountPoints_.end(), path) == mountPoints_.end())
            mountPoints_.push_back(path);
    }

    struct Failure {
        int error = 0;
        LockAttribute item = LockAttribute::none;
        LockAttribute folder = LockAttribute::none;
        fs::path folderPath;  // the folder of what failed
        std::string name;     // what failed, in that folder
    };

    const trash_walk::Mount mount_;
    const uid_t owner_;
    std::vector<fs::path> mountPoints_;
    fs::path entry_;                  // what the running removal takes away
    std::optional<Failure> failure_;  // its first failure
    std::int64_t freed_ = 0;
};

// Whether an entry of files/ is still the one that was measured; its information's text
// when it has some.
bool isAsMeasured(int filesFd, int infoFd, const TrashEntry& entry, std::string& infoText)
{
    auto st = trash_walk::statAt(filesFd, entry.name.c_str());
    if (!st || st->type != entry.type)
        return false;
    if (entry.infoHash) {
        const std::string infoName = trash_info::infoNameOf(entry.name);
        auto text = infoFd >= 0 ? trash_walk::readSmallFile(infoFd, infoName.c_str()) : std::nullopt;
        if (!text || std::hash<std::string>{}(*text) != *entry.infoHash)
            return false;
        infoText = std::move(*text);
        return true;
    }
    return st->device == entry.device && st->inode == entry.inode && st->changeTime == entry.changeTime;
}

// Puts back the information of an item that stays. A move that took the name meanwhile
// finds the item there and gives the name up again, so a few tries are enough.
bool restoreInformation(int infoFd, const std::string& name, const std::string& text)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto info = trash_info::PendingInfo::write(infoFd, text);
        if (!info)
            return false;
        const int error = info->place(name);
        if (error == 0)
            return true;
        if (error != EEXIST)
            return false;
    }
    return false;
}

// Opens an entry of info/ to look at it or take it away: a regular file, never through a
// link, never waiting on a FIFO.
FileDescriptor openInformation(int infoFd, const std::string& name)
{
    FileDescriptor fd(::openat(infoFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (fd && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        return FileDescriptor();
    return fd;
}

// Whether the name in the folder is still the open file.
bool namesFile(int folderFd, const std::string& name, int fd)
{
    struct stat there, open;
    return ::fstatat(folderFd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
        && there.st_dev == open.st_dev && there.st_ino == open.st_ino;
}

// How long information whose item is not in files/ is left alone. Other Trash clients write
// an item's information first and move the item a moment later, so until then information
// without its item is a move under way, not a leftover; ten minutes is far beyond any such
// moment, even on a machine that is badly overloaded. The age is the file's own: the later
// of its change and modification times. The kernel sets the change time as the file is
// written or renamed into place, and no program can set it back; the DeletionDate the file
// holds is another program's text, in local time without a zone. A time ahead of the clock
// counts as recent.
constexpr auto settlingTime = std::chrono::minutes(10);

bool isRecent(int fd, Environment::Clock::time_point now)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return true;
    const auto sinceEpoch = [](const struct timespec& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    const auto latest = std::max(sinceEpoch(st.st_ctim), sinceEpoch(st.st_mtim));
    return Environment::Clock::time_point(std::chrono::duration_cast<Environment::Clock::duration>(latest))
        > now - settlingTime;
}

bool isSameEntry(int folderFd, const TrashEntry& entry)
{
    auto st = trash_walk::statAt(folderFd, entry.name.c_str());
    return st && st->type == entry.type && st->device == entry.device && st->inode == entry.inode
        && st->changeTime == entry.changeTime;
}

}  // namespace

std::optional<std::pair<dev_t, ino_t>> Trash::listedIdentity(const fs::path& trashFolder) const
{
    // The home Trash may be reached through its link; any other path must be the folder.
    const bool isHome = trashFolder.lexically_normal() == homeTrash().lexically_normal();
    struct stat target;
    const int found = isHome ? ::stat(trashFolder.c_str(), &target) : ::lstat(trashFolder.c_str(), &target);
    if (found != 0 || !S_ISDIR(target.st_mode))
        return std::nullopt;
    for (const auto& folder : trashFolders()) {
        struct stat st;
        if (::stat(folder.path.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
            return std::pair{target.st_dev, target.st_ino};
    }
    return std::nullopt;
}

std::pair<dev_t, ino_t> Trash::checkListed(const fs::path& trashFolder) const
{
    if (auto identity = listedIdentity(trashFolder))
        return *identity;
    throw TrashError(trashFolder, quotedName(trashFolder.filename()) + " is not a Trash folder, so it was not emptied.");
}

int Trash::openListedTrashFolder(const fs::path& trashFolder, std::pair<dev_t, ino_t> identity) const
{
    FileDescriptor fd(openTrashFolder(trashFolder));
    auto st = fd ? trash_walk::statOf(fd.get()) : std::nullopt;
    if (!st || st->device != identity.first || st->inode != identity.second || st->owner != environment_.userId)
        return -1;
    // A volume's Trash folder is the user's alone; the home Trash is wherever the user keeps it.
    const bool isHome = trashFolder.lexically_normal() == homeTrash().lexically_normal();
    if (!isHome && (st->mode & 07777) != 0700)
        return -1;
    return fd.release();
}

void Trash::tidyInformation(int filesFd, int infoFd, Environment::Clock::time_point now)
{
    for (const auto& name : trash_walk::entryNames(infoFd)) {
        const bool temporary = name.starts_with(trash_info::temporaryPrefix);
        const auto infoItem = trash_info::itemOfInfoName(name);
        const bool information = infoItem.has_value();
        if (!temporary && !information)
            continue;
        const std::string item = information ? *infoItem : std::string();
        auto itemThere = [&] { return trash_walk::statAt(filesFd, item.c_str()).has_value() || errno != ENOENT; };
        if (information && itemThere())
            continue;
        // Locked: a move of this program's is writing it or has yet to move its item; recent:
        // another program's move may be about to bring its item. Once the lock is ours, the
        // item is looked for once more, in case its move ended just before.
        const auto fd = openInformation(infoFd, name);
        if (!fd || (information && isRecent(fd.get(), now)) || trash_info::isHeldByAMove(fd.get())
            || (information && itemThere()) || !namesFile(infoFd, name, fd.get()))
            continue;
        ::unlinkat(infoFd, name.c_str(), 0);
    }
}

EmptyResult Trash::empty(const fs::path& trashFolder) const
{
    checkListed(trashFolder);
    return empty(contents(trashFolder));
}

EmptyResult Trash::empty(const TrashContents& measured) const
{
    const auto identity = checkListed(measured.folder);
    const FileDescriptor trashFd(openListedTrashFolder(measured.folder, identity));
    const auto mount = trashFd ? trash_walk::mountOf(trashFd.get()) : std::nullopt;
    if (!mount)
        throw TrashError(measured.folder, "The Trash could not be opened, so it was not emptied.");
    const FileDescriptor filesFd(trash_walk::openFolder(trashFd.get(), "files", *mount));
    const FileDescriptor infoFd(trash_walk::openFolder(trashFd.get(), "info", *mount));
    Remover remover(*mount, environment_.userId);
    const fs::path filesPath = measured.folder / "files";
    const fs::path infoPath = measured.folder / "info";
    const auto now = environment_.now();

    EmptyResult result;
    for (const auto& entry : measured.entries) {
        switch (entry.place) {
        case TrashEntry::Place::files: {
            std::string infoText;
            if (!filesFd || !isAsMeasured(filesFd.get(), infoFd.get(), entry, infoText))
                break;  // gone, or no longer what was measured: left alone
            // The information goes first: an entry is never listed without its item. Until
            // the item is gone the name stays taken, since a move never replaces an item.
            const std::string infoName = trash_info::infoNameOf(entry.name);
            const bool hadInfo = entry.infoHash.has_value();
            const auto freedBefore = remover.freedBytes();
            const bool infoGone = !hadInfo || remover.removeSingle(infoFd.get(), infoName, infoPath);
            const auto infoFreed = remover.freedBytes() - freedBefore;
            if (infoGone && remover.remove(filesFd.get(), entry.name, filesPath)) {
                ++result.itemCount;
                result.removedBytes += entry.sizeBytes;
            } else {
                // Its information is kept or put back, so what stays can still be put back;
                // information put back takes its blocks again.
                if (hadInfo && !trash_walk::statAt(infoFd.get(), infoName.c_str())
                    && restoreInformation(infoFd.get(), infoName, infoText))
                    remover.unfree(infoFreed);
                ++result.failedCount;
                result.notRemoved.push_back(entry.name);
                result.whyNotRemoved.push_back(remover.lastReason());
            }
            break;
        }
        case TrashEntry::Place::info: {
            if (!infoFd || !isSameEntry(infoFd.get(), entry))
                break;
            // Information whose item has appeared meanwhile, that a move holds, or that is too
            // recent for its item not to be on the way, belongs to a move in progress: kept.
            const auto infoItem = trash_info::itemOfInfoName(entry.name);
            if (infoItem && filesFd && trash_walk::statAt(filesFd.get(), infoItem->c_str()))
                break;
            if (entry.type == FileType::regular) {
                const auto held = openInformation(infoFd.get(), entry.name);
                if (held && ((infoItem && isRecent(held.get(), now)) || trash_info::isHeldByAMove(held.get())))
                    break;
            }
            if (remover.remove(infoFd.get(), entry.name, infoPath))
                result.removedBytes += entry.sizeBytes;
            break;
        }
        case TrashEntry::Place::folder:
            if (isSameEntry(trashFd.get(), entry) && remover.remove(trashFd.get(), entry.name, measured.folder))
                result.removedBytes += entry.sizeBytes;
            break;
        }
    }
    result.mountPoints = remover.takeMountPoints();
    result.freedBytes = remover.freedBytes();
    return result;
}

}  // namespace ormelin::platform
