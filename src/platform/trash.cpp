// Moving into the Trash. With trash_empty.cpp, the only source that removes files: a
// .trashinfo written for an item that then stays is taken away again.
#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/trash_folder_access.h"
#include "platform/trash_info_file.h"
#include "platform/trash_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <optional>

namespace ormelin::platform {

namespace fs = std::filesystem;
using trash_texts::candidateName;
using trash_texts::changedSinceScan;
using trash_texts::crossMountReason;
using trash_texts::failure;
using trash_texts::infoReasonFor;
using trash_texts::moveReasonFor;
using trash_texts::reasonFor;
using trash_texts::trashFolderReason;
using trash_texts::trashRefusalReason;

namespace {

using trash_access::OpenTrash;
using trash_info::PendingInfo;

std::optional<struct stat> lstatOf(const fs::path& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

std::optional<struct stat> statOf(const fs::path& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

// Whether a numbered name is in use in a Trash: its file or its information exists.
bool nameTaken(const OpenTrash& trash, const std::string& name, int number)
{
    const std::string candidate = candidateName(name, number);
    struct stat st {};
    return ::fstatat(trash.info.get(), (trash_info::infoNameOf(candidate)).c_str(), &st,
                     AT_SYMLINK_NOFOLLOW) == 0
        || ::fstatat(trash.files.get(), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The number of a free name to try first. Items of one name are numbered upwards, so the
// numbers in use are found by doubling and then halving: a Trash holding a thousand items of
// one name is probed a few dozen times, not a thousand. The name is only a first guess: it is
// reserved exclusively, and the next one is tried if it was taken meanwhile.
int firstFreeNumber(const OpenTrash& trash, const std::string& name, int limit)
{
    if (!nameTaken(trash, name, 1))
        return 1;
    int taken = 1;
    int free = 2;
    while (free < limit && nameTaken(trash, name, free)) {
        taken = free;
        free = std::min(limit, free * 2);
    }
    while (free - taken > 1) {
        const int middle = taken + (free - taken) / 2;
        (nameTaken(trash, name, middle) ? taken : free) = middle;
    }
    return free;
}

// Renames the entry `name` of an open folder to `to` in another open folder without ever
// replacing what holds the target name (EEXIST then).
int renameNoReplace(int fromFd, const std::string& name, int toFd, const std::string& to)
{
    if (::renameat2(fromFd, name.c_str(), toFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system that cannot rename that way: checking first is the best it allows.
    struct stat st;
    if (::fstatat(toFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromFd, name.c_str(), toFd, to.c_str());
}

enum class TrashPart { none, folder, item };

// Whether a path is a Trash folder or lies inside one: `item` for what is in its files/,
// `folder` for the Trash folder itself and its other parts.
TrashPart trashPartOf(const fs::path& path, const std::vector<fs::path>& trashes)
{
    for (const auto& trash : trashes) {
        const auto relative = path.lexically_relative(trash);
        if (relative.empty() || *relative.begin() == "..")
            continue;
        if (*relative.begin() == "files" && std::distance(relative.begin(), relative.end()) >= 2)
            return TrashPart::item;
        return TrashPart::folder;
    }
    return TrashPart::none;
}

// The Trash folders an item could lie in: the home Trash (its real folder and, when it is
// a link, the link) and the Trash folders at the top of the item's volume.
std::vector<fs::path> trashesAround(const Environment& environment, const fs::path& homeTrash,
                                    const std::optional<fs::path>& homeTrashReal, const fs::path& top)
{
    std::vector<fs::path> out;
    if (homeTrashReal)
        out.push_back(*homeTrashReal);
    if (auto dataHome = realPath(environment.dataHome))
        out.push_back(*dataHome / homeTrash.filename());
    out.push_back(top / ".Trash");
    out.push_back(top / (".Trash-" + std::to_string(environment.userId)));
    return out;
}

// The unique temporary names of this process.
std::atomic<std::uint64_t> temporaryCounter{0};

}  // namespace

namespace trash_info {

PendingInfo::PendingInfo(int infoFd, FileDescriptor file, std::string temporary)
    : infoFd_(infoFd), file_(std::move(file)), temporary_(std::move(temporary))
{
}

PendingInfo::PendingInfo(PendingInfo&& other) noexcept
    : infoFd_(other.infoFd_), file_(std::move(other.file_)), temporary_(std::move(other.temporary_)),
      placed_(std::move(other.placed_))
{
    other.temporary_.clear();
    other.placed_.clear();
}

PendingInfo::~PendingInfo()
{
    if (file_ && placed_.empty() && !temporary_.empty() && holds(temporary_))
        ::unlinkat(infoFd_, temporary_.c_str(), 0);
}

std::optional<PendingInfo> PendingInfo::write(int infoFd, const std::string& text)
{
    // A tidying of an earlier move's leftovers may take a temporary file between its making
    // and its locking: then another name is tried.
    int error = EEXIST;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = std::string(temporaryPrefix) + std::to_string(::getpid()) + "-"
            + std::to_string(temporaryCounter.fetch_add(1));
        FileDescriptor file(::openat(infoFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) {
            error = errno;
            if (error == EEXIST)
                continue;
            break;
        }
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;  // someone else holds it: left to them
        PendingInfo pending(infoFd, std::move(file), std::move(name));
        if (!pending.holds(pending.temporary_)) {
            pending.temporary_.clear();  // taken away meanwhile: nothing of ours to remove
            continue;
        }
        const ssize_t written = ::write(pending.file_.get(), text.data(), text.size());
        if (written == ssize_t(text.size()))
            return pending;
        error = written < 0 ? errno : ENOSPC;
        break;  // the destructor takes the file away
    }
    errno = error;
    return std::nullopt;
}

bool PendingInfo::holds(const std::string& name) const
{
    struct stat mine, there;
    return ::fstat(file_.get(), &mine) == 0 && ::fstatat(infoFd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

int PendingInfo::place(const std::string& name)
{
    if (::renameat2(infoFd_, temporary_.c_str(), infoFd_, name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system that cannot rename that way: a hard link refuses an existing name
        // as well, and where there are none, checking first is the best it allows.
        if (::linkat(infoFd_, temporary_.c_str(), infoFd_, name.c_str(), 0) == 0)
            ::unlinkat(infoFd_, temporary_.c_str(), 0);
        else if (errno == EEXIST || renameNoReplace(infoFd_, temporary_, infoFd_, name) != 0)
            return errno;
    }
    placed_ = name;
    return 0;
}

int PendingInfo::takeBack()
{
    if (renameNoReplace(infoFd_, placed_, infoFd_, temporary_) != 0)
        return errno;
    placed_.clear();
    return 0;
}

void PendingInfo::withdraw()
{
    if (!placed_.empty() && holds(placed_))
        ::unlinkat(infoFd_, placed_.c_str(), 0);
    placed_.clear();
    temporary_.clear();
}

bool isHeldByAMove(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0;
}

}  // namespace trash_info

Trash::Trash(Environment environment) : environment_(std::move(environment)) {}

fs::path Trash::homeTrash() const
{
    return environment_.dataHome / "Trash";
}

TrashMove Trash::move(const ListedItem& item) const
{
    if (item.isEmpty())
        return {.original = item.path(), .error = failure(item.path(), "it was not listed by a scan.")};
    return move(*item.root, item.relative, [&item](const FileInfo& now) { return item.matches(now); }, item.path());
}

TrashMove Trash::moveListed(const ListedItem& item, const fs::path& path) const
{
    return item.isEmpty() ? move(path) : move(item);
}

TrashMove Trash::move(const ScanRoot& root, const fs::path& relative, const EntryCheck& check,
                      const fs::path& shown) const
{
    return moveReached(reachListedEntry(root, relative, check), shown);
}

TrashMove Trash::move(const fs::path& given) const
{
    const fs::path item = given.is_absolute() ? given.lexically_normal() : fs::absolute(given).lexically_normal();
    const fs::path itemName = item.filename().empty() ? item.parent_path().filename() : item.filename();
    const fs::path itemPath = item.filename().empty() ? item.parent_path() : item;
    auto root = ScanRoot::of(itemPath.parent_path());
    if (!root || itemName.empty()) {
        const bool there = !itemName.empty() && lstatOf(itemPath);
        return {.original = given,
                .error = failure(itemPath, there ? "its folder cannot be read." : "it no longer exists."),
                .stay = there ? TrashMove::Stay::failed : TrashMove::Stay::gone};
    }
    // Whatever the name holds now is what is moved.
    auto moved = moveReached(reachListedEntry(*root, itemName, {}), itemPath);
    moved.original = given;
    return moved;
}

TrashMove Trash::moveReached(ReachedItem reached, const fs::path& shown) const
{
    TrashMove result{.original = shown, .trashed = {}, .error = {}};
    auto stay = [&](TrashMove::Stay why, std::string error) {
        result.stay = why;
        result.error = std::move(error);
        return result;
    };
    switch (reached.status) {
    case ReachedItem::Status::reached: break;
    case ReachedItem::Status::gone: return stay(TrashMove::Stay::gone, failure(shown, "it no longer exists."));
    case ReachedItem::Status::changed: return stay(TrashMove::Stay::changed, changedSinceScan(shown));
    case ReachedItem::Status::failed:
        return stay(TrashMove::Stay::failed, failure(shown, reached.errorNumber == EACCES || reached.errorNumber == EPERM
                                                                 ? "its folder cannot be read."
                                                                 : reasonFor(reached.errorNumber)));
    }
    const fs::path& parent = reached.folderPath;
    const fs::path original = parent / reached.name;
    const dev_t device = reached.info.device;
    auto fail = [&](const std::string& reason) { return stay(TrashMove::Stay::failed, failure(shown, reason)); };

    // The top of the item's volume, reached from the folder the item was checked in.
    const auto folderStat = trash_walk::statOf(reached.folderFd);
    auto top = trash_access::volumeTopOf(reached.folderFd, parent);
    if (!folderStat || !top)
        return fail(reasonFor(errno));

    // A Trash folder, its files/ and info/, or an item already in it: moving any of these
    // into a Trash would scramble the Trash.
    const auto homeTrashReal = realPath(homeTrash());
    switch (trashPartOf(original, trashesAround(environment_, homeTrash(), homeTrashReal, top->path))) {
    case TrashPart::none: break;
    case TrashPart::item: return fail("it is already in the Trash.");
    case TrashPart::folder: return fail("it is part of the Trash. Empty the Trash to free its space.");
    }

    // The home Trash serves every item on the device of the user's data folder; any other
    // item goes to a Trash folder at the top of its volume.
    std::error_code ec;
    fs::create_directories(environment_.dataHome, ec);
    const auto dataStat = statOf(environment_.dataHome);
    const bool home = dataStat && dataStat->st_dev == device;
    if (!home && folderStat->device != device)
        return fail("it is the top folder of a volume.");
    std::optional<OpenTrash> trash;
    if (home) {
        auto opened = trash_access::openHomeTrash(homeTrash(), environment_.userId, true);
        if (!opened.trash)
            return fail(trashRefusalReason(opened.refusal, opened.refused, false));
        trash = std::move(opened.trash);
    } else {
        // The shared Trash when the volume has a usable one, else the user's own.
        auto opened = trash_access::openSharedTrash(top->fd.get(), top->path, environment_.userId, true);
        if (!opened.trash)
            opened = trash_access::openUserTrash(top->fd.get(), top->path, environment_.userId, true);
        if (!opened.trash)
            return fail(trashRefusalReason(opened.refusal, opened.refused, true));
        trash = std::move(opened.trash);
    }
    const auto filesStat = trash_walk::statOf(trash->files.get());
    if (!filesStat || filesStat->device != device)
        return fail("its volume has no Trash that can be used. It was left where it is.");
    // Moving the Trash (or a folder holding it) into itself cannot work.
    if (reached.info.isDirectory()) {
        const auto trashReal = pathOfDescriptor(trash->folder.get());
        const auto rel = trashReal.lexically_relative(original);
        if (!trashReal.empty() && !rel.empty() && *rel.begin() != "..")
            return fail("it holds the Trash.");
    }

    const std::string recorded = home ? original.native() : original.lexically_relative(top->path).native();
    // The information is written whole first; under its own name it then reserves the name
    // in the Trash before anything moves.
    auto info = PendingInfo::write(trash->info.get(), trashInfoText(recorded, environment_.now()));
    if (!info)
        return fail(infoReasonFor(errno));

    constexpr int numberLimit = 100000;
    for (int number = firstFreeNumber(*trash, reached.name, numberLimit); number < numberLimit; ++number) {
        const std::string candidate = candidateName(reached.name, number);
        if (const int error = info->place(trash_info::infoNameOf(candidate)); error != 0) {
            if (error == EEXIST)
                continue;
            return fail(infoReasonFor(error));
        }
        // The name is taken only if nothing holds it at the moment of the rename: an entry
        // that appeared since the reservation (a stray one without information) is never
        // replaced; the next name is tried instead. The item leaves the folder it was
        // checked in for the files/ folder that was opened and checked, whatever happens to
        // either folder's path meanwhile.
        if (renameNoReplace(reached.folderFd, reached.name, trash->files.get(), candidate) != 0) {
            const int error = errno;
            if ((error == EEXIST || error == ENOTEMPTY) && info->takeBack() == 0)
                continue;
            info->withdraw();
            if (error == ENOENT)
                return stay(TrashMove::Stay::gone, failure(shown, "it no longer exists."));
            if (error == EXDEV)
                return fail(crossMountReason(environment_.mountsFile, original, trash->path));
            // The Trash's own folder may be what refuses the item (its permissions changed, or
            // marked immutable): that is said, not that the item cannot be moved.
            if (error == EACCES || error == EPERM) {
                const bool writable = ::faccessat(trash->files.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
                if (auto reason = trashFolderReason(error, lockAttributeOf(trash->files.get(), {}), writable,
                                                    trash->path / "files"))
                    return fail(*reason);
            }
            // An immutable or append-only item (or folder) refuses even its owner: no question
            // of permission, and the user is told what to change.
            if (error == EPERM)
                return fail(moveReasonFor(error, lockAttributeOf(reached.folderFd, reached.name),
                                          lockAttributeOf(reached.folderFd, {}), parent));
            return fail(reasonFor(error));
        }
        result.trashed = trash->path / "files" / candidate;
        return result;
    }
    return fail("the Trash holds too many items of that name.");
}

std::vector<TrashMove> Trash::moveEach(const std::vector<fs::path>& items) const
{
    std::vector<TrashMove> out;
    out.reserve(items.size());
    for (const auto& item : items)
        out.push_back(move(item));
    return out;
}

std::vector<fs::path> Trash::recycle(const std::vector<fs::path>& items) const
{
    std::vector<fs::path> moved;
    for (const auto& item : items) {
        auto result = move(item);
        if (!result.ok())
            throw TrashError(item, result.error);
        moved.push_back(result.trashed);
    }
    return moved;
}

}  // namespace ormelin::platform
