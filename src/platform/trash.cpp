#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/trash_texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
using trash_texts::reasonFor;

namespace {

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

// A folder of the user's own, created with mode 0700 when missing. It must be a real
// folder (not a link to one) owned by the user.
// The home Trash folder itself may be a link the user made; a volume's may not.
bool ensurePrivateFolder(const fs::path& path, uid_t owner, bool followLink = false)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    auto st = followLink ? statOf(path) : lstatOf(path);
    return st && S_ISDIR(st->st_mode) && st->st_uid == owner;
}

bool ensureTrashLayout(const fs::path& trash, uid_t owner, bool isHome = false)
{
    return ensurePrivateFolder(trash, owner, isHome) && ensurePrivateFolder(trash / "files", owner)
        && ensurePrivateFolder(trash / "info", owner);
}

// The top folder of the volume holding `folder` (a canonical path on device `device`).
std::optional<fs::path> volumeTop(fs::path folder, dev_t device)
{
    auto here = statOf(folder);
    if (!here || here->st_dev != device)
        return std::nullopt;
    while (folder.has_relative_path()) {
        auto parent = folder.parent_path();
        auto st = statOf(parent);
        if (!st || st->st_dev != device)
            break;
        folder = parent;
    }
    return folder;
}

struct Destination {
    fs::path trash;   // the Trash folder (with files/ and info/)
    fs::path topdir;  // empty for the home Trash
};

// Renames without ever replacing what holds the target name (EEXIST then).
// Whether a numbered name is in use in a Trash: its file or its information exists.
bool nameTaken(const fs::path& trash, const std::string& name, int number)
{
    const std::string candidate = candidateName(name, number);
    struct stat st {};
    return ::fstatat(AT_FDCWD, (trash / "info" / (candidate + ".trashinfo")).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
           || ::fstatat(AT_FDCWD, (trash / "files" / candidate).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The number of a free name to try first. Items of one name are numbered upwards, so the
// numbers in use are found by doubling and then halving: a Trash holding a thousand items of
// one name is probed a few dozen times, not a thousand. The name is only a first guess: it is
// reserved exclusively, and the next one is tried if it was taken meanwhile.
int firstFreeNumber(const fs::path& trash, const std::string& name, int limit)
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

// Renames the entry `name` of an open folder without ever replacing what holds the target
// name (EEXIST then).
int renameNoReplace(int folderFd, const std::string& name, const fs::path& to)
{
    if (::renameat2(folderFd, name.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system that cannot rename that way: checking first is the best it allows.
    if (lstatOf(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(folderFd, name.c_str(), AT_FDCWD, to.c_str());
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

// The Trash folders an item in `folder` (canonical, on `device`) could lie in: the home
// Trash (its real folder and, when it is a link, the link) and the Trash folders at the top
// of the item's volume.
std::vector<fs::path> trashesAround(const Environment& environment, const fs::path& homeTrash,
                                    const std::optional<fs::path>& homeTrashReal, const fs::path& folder,
                                    dev_t device)
{
    std::vector<fs::path> out;
    if (homeTrashReal)
        out.push_back(*homeTrashReal);
    if (auto dataHome = realPath(environment.dataHome))
        out.push_back(*dataHome / homeTrash.filename());
    if (auto top = volumeTop(folder, device)) {
        out.push_back(*top / ".Trash");
        out.push_back(*top / (".Trash-" + std::to_string(environment.userId)));
    }
    return out;
}

}  // namespace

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

    // A Trash folder, its files/ and info/, or an item already in it: moving any of these
    // into a Trash would scramble the Trash.
    const auto homeTrashReal = realPath(homeTrash());
    switch (trashPartOf(original, trashesAround(environment_, homeTrash(), homeTrashReal, parent, device))) {
    case TrashPart::none: break;
    case TrashPart::item: return fail("it is already in the Trash.");
    case TrashPart::folder: return fail("it is part of the Trash. Empty the Trash to free its space.");
    }

    // The home Trash serves every item on the device of the user's data folder.
    Destination destination;
    std::error_code ec;
    fs::create_directories(environment_.dataHome, ec);
    auto dataStat = statOf(environment_.dataHome);
    if (dataStat && dataStat->st_dev == device) {
        if (!ensureTrashLayout(homeTrash(), environment_.userId, true))
            return fail("the Trash folder could not be created.");
        destination.trash = homeTrash();
    } else {
        auto top = volumeTop(parent, device);
        if (!top)
            return fail("it is the top folder of a volume.");
        const auto uid = std::to_string(environment_.userId);
        auto shared = lstatOf(*top / ".Trash");
        if (shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX)
            && ensureTrashLayout(*top / ".Trash" / uid, environment_.userId)) {
            destination.trash = *top / ".Trash" / uid;
        } else if (ensureTrashLayout(*top / (".Trash-" + uid), environment_.userId)) {
            destination.trash = *top / (".Trash-" + uid);
        } else {
            return fail("its volume has no Trash that can be used. It was left where it is.");
        }
        destination.topdir = *top;
    }

    auto trashStat = statOf(destination.trash / "files");
    if (!trashStat || trashStat->st_dev != device)
        return fail("its volume has no Trash that can be used. It was left where it is.");
    // Moving the Trash (or a folder holding it) into itself cannot work.
    const auto trashReal =
        destination.trash == homeTrash() && homeTrashReal ? homeTrashReal : realPath(destination.trash);
    if (trashReal && reached.info.isDirectory()) {
        auto rel = trashReal->lexically_relative(original);
        if (!rel.empty() && *rel.begin() != "..")
            return fail("it holds the Trash.");
    }

    std::string recorded = original.native();
    if (!destination.topdir.empty())
        recorded = original.lexically_relative(destination.topdir).native();
    const std::string content = trashInfoText(recorded, environment_.now());

    constexpr int numberLimit = 100000;
    for (int number = firstFreeNumber(destination.trash, reached.name, numberLimit); number < numberLimit; ++number) {
        const std::string candidate = candidateName(reached.name, number);
        const fs::path info = destination.trash / "info" / (candidate + ".trashinfo");
        const fs::path target = destination.trash / "files" / candidate;
        // Reserve the name: the .trashinfo is created exclusively before anything moves.
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(infoReasonFor(errno));
        }
        bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
        int writeError = written ? 0 : (errno ? errno : ENOSPC);
        if (::close(fd) != 0 && written) {
            written = false;
            writeError = errno;
        }
        if (!written) {
            ::unlink(info.c_str());
            return fail(infoReasonFor(writeError));
        }
        // The name is taken only if nothing holds it at the moment of the rename: an entry
        // that appeared since the reservation (a stray one without information) is never
        // replaced; the next name is tried instead. The item leaves the folder it was
        // checked in, whatever happens to that folder's path meanwhile.
        if (renameNoReplace(reached.folderFd, reached.name, target) != 0) {
            int error = errno;
            ::unlink(info.c_str());
            if (error == EEXIST || error == ENOTEMPTY)
                continue;
            if (error == ENOENT)
                return stay(TrashMove::Stay::gone, failure(shown, "it no longer exists."));
            if (error == EXDEV)
                return fail(crossMountReason(environment_.mountsFile, original, destination.trash));
            return fail(reasonFor(error));
        }
        result.trashed = target;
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
