#include "platform/trash.h"

#include "platform/file_system.h"
#include "platform/mount_table.h"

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

namespace {

// Longest name a Trash entry may have so that "<name>.trashinfo" still fits NAME_MAX.
constexpr std::size_t maxTrashName = 255 - std::char_traits<char>::length(".trashinfo");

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

std::string quoted(const fs::path& item)
{
    auto name = item.filename();
    return "\u201C" + displayName(name.empty() ? item : name) + "\u201D";
}

std::string failure(const fs::path& item, const std::string& reason)
{
    return quoted(item) + " could not be moved to the Trash because " + reason;
}

// Why a step failed, as the end of a sentence that tells the user what stands in the way.
std::string reasonFor(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "you don't have permission to move it.";
    case EROFS: return "its volume is read-only.";
    case EBUSY: return "it is in use by the system (a volume may be mounted on it).";
    case ENOSPC: return "its volume is full.";
    case EDQUOT: return "your disk quota on its volume is used up.";
    case ENAMETOOLONG: return "its name is too long.";
    case ENOENT: return "it no longer exists.";
    case EIO: return "its disk reported a read or write error.";
    default: return std::string("of an unexpected error (") + std::strerror(error) + ").";
    }
}

// Why the .trashinfo that must go with the item could not be written.
std::string infoReasonFor(int error)
{
    if (error == EACCES || error == EPERM)
        return "you don't have permission to write in its Trash folder.";
    if (error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO)
        return reasonFor(error);
    return std::string("its Trash information could not be written (") + std::strerror(error) + ").";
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

// RFC 2396 escaping as the freedesktop.org Trash format asks: everything but unreserved
// characters and "/" becomes %XX, so any byte sequence survives.
std::string percentEncode(const std::string& bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string deletionDate(Environment::Clock::time_point when)
{
    std::time_t t = Environment::Clock::to_time_t(when);
    struct tm local;
    ::localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// Cuts a byte string to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutBytes(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// "report.pdf" → "report 2.pdf"; ".profile" → ".profile 2"; long names are shortened so the
// .trashinfo name still fits.
std::string candidateName(const std::string& name, int number)
{
    std::string stem = name, extension;
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    std::string suffix = number > 1 ? " " + std::to_string(number) : std::string();
    if (stem.size() + suffix.size() + extension.size() > maxTrashName) {
        if (extension.size() + suffix.size() >= maxTrashName)
            extension.clear();
        stem = cutBytes(stem, maxTrashName - suffix.size() - extension.size());
    }
    return stem + suffix + extension;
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

int renameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system that cannot rename that way: checking first is the best it allows.
    if (lstatOf(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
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
                                    const fs::path& folder, dev_t device)
{
    std::vector<fs::path> out;
    std::error_code ec;
    auto home = fs::canonical(homeTrash, ec);
    if (!ec)
        out.push_back(home);
    auto dataHome = fs::canonical(environment.dataHome, ec);
    if (!ec)
        out.push_back(dataHome / homeTrash.filename());
    if (auto top = volumeTop(folder, device)) {
        out.push_back(*top / ".Trash");
        out.push_back(*top / (".Trash-" + std::to_string(environment.userId)));
    }
    return out;
}

// Why a rename between two folders of one file system fails with EXDEV: one of them is
// reached through another mount of that file system (a bind mount).
std::string crossMountReason(const fs::path& mountsFile, const fs::path& item, const fs::path& trash)
{
    const std::string advice = " Move it from the folder where its disk is mounted instead.";
    auto table = readFile(mountsFile, 4 << 20);
    if (table) {
        const auto mounts = parseMountTable(*table);
        std::error_code ec;
        const auto trashPath = fs::canonical(trash, ec);
        const auto itemMount = mountContaining(mounts, item);
        const auto trashMount = ec ? std::nullopt : mountContaining(mounts, trashPath);
        if (itemMount && (!trashMount || itemMount->mountPoint != trashMount->mountPoint)
            && itemMount->mountPoint != "/")
            return "it is reached through the bind mount \u201C" + displayName(itemMount->mountPoint)
                + "\u201D, and the Trash of its disk cannot be reached from there." + advice;
        if (trashMount && trashMount->mountPoint != "/")
            return "the Trash is reached through the bind mount \u201C" + displayName(trashMount->mountPoint)
                + "\u201D, and nothing can be moved into it from another mount of the same disk." + advice;
    }
    return "it is reached through a bind mount, and the Trash of its disk cannot be reached from there." + advice;
}

}  // namespace

std::string trashInfoText(const std::string& recordedPath, Environment::Clock::time_point deletedAt)
{
    return "[Trash Info]\nPath=" + percentEncode(recordedPath) + "\nDeletionDate=" + deletionDate(deletedAt) + "\n";
}

Trash::Trash(Environment environment) : environment_(std::move(environment)) {}

fs::path Trash::homeTrash() const
{
    return environment_.dataHome / "Trash";
}

TrashMove Trash::move(const fs::path& given) const
{
    TrashMove result{.original = given, .trashed = {}, .error = {}};
    const fs::path item = given.is_absolute() ? given.lexically_normal() : fs::absolute(given).lexically_normal();
    const fs::path itemName = item.filename().empty() ? item.parent_path().filename() : item.filename();
    const fs::path itemPath = item.filename().empty() ? item.parent_path() : item;

    auto itemStat = lstatOf(itemPath);
    if (!itemStat || itemName.empty()) {
        result.error = failure(itemPath, "it no longer exists.");
        return result;
    }
    std::error_code ec;
    const fs::path parent = fs::canonical(itemPath.parent_path(), ec);
    if (ec) {
        result.error = failure(itemPath, "its folder cannot be read.");
        return result;
    }
    const fs::path original = parent / itemName;
    const dev_t device = itemStat->st_dev;

    // A Trash folder, its files/ and info/, or an item already in it: moving any of these
    // into a Trash would scramble the Trash.
    switch (trashPartOf(original, trashesAround(environment_, homeTrash(), parent, device))) {
    case TrashPart::none: break;
    case TrashPart::item: result.error = failure(itemPath, "it is already in the Trash."); return result;
    case TrashPart::folder:
        result.error = failure(itemPath, "it is part of the Trash. Empty the Trash to free its space.");
        return result;
    }

    // The home Trash serves every item on the device of the user's data folder.
    Destination destination;
    fs::create_directories(environment_.dataHome, ec);
    auto dataStat = statOf(environment_.dataHome);
    if (dataStat && dataStat->st_dev == device) {
        if (!ensureTrashLayout(homeTrash(), environment_.userId, true)) {
            result.error = failure(itemPath, "the Trash folder could not be created.");
            return result;
        }
        destination.trash = homeTrash();
    } else {
        auto top = volumeTop(parent, device);
        if (!top) {
            result.error = failure(itemPath, "it is the top folder of a volume.");
            return result;
        }
        const auto uid = std::to_string(environment_.userId);
        auto shared = lstatOf(*top / ".Trash");
        if (shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX)
            && ensureTrashLayout(*top / ".Trash" / uid, environment_.userId)) {
            destination.trash = *top / ".Trash" / uid;
        } else if (ensureTrashLayout(*top / (".Trash-" + uid), environment_.userId)) {
            destination.trash = *top / (".Trash-" + uid);
        } else {
            result.error = failure(itemPath,
                                   "its volume has no Trash that can be used. It was left where it is.");
            return result;
        }
        destination.topdir = *top;
    }

    auto trashStat = statOf(destination.trash / "files");
    if (!trashStat || trashStat->st_dev != device) {
        result.error = failure(itemPath, "its volume has no Trash that can be used. It was left where it is.");
        return result;
    }
    // Moving the Trash (or a folder holding it) into itself cannot work.
    auto trashCanonical = fs::canonical(destination.trash, ec);
    if (!ec && S_ISDIR(itemStat->st_mode)) {
        auto rel = trashCanonical.lexically_relative(original);
        if (!rel.empty() && *rel.begin() != "..") {
            result.error = failure(itemPath, "it holds the Trash.");
            return result;
        }
    }

    std::string recorded = original.native();
    if (!destination.topdir.empty())
        recorded = original.lexically_relative(destination.topdir).native();
    const std::string content = trashInfoText(recorded, environment_.now());

    const std::string name = itemName.native();
    constexpr int numberLimit = 100000;
    for (int number = firstFreeNumber(destination.trash, name, numberLimit); number < numberLimit; ++number) {
        const std::string candidate = candidateName(name, number);
        const fs::path info = destination.trash / "info" / (candidate + ".trashinfo");
        const fs::path target = destination.trash / "files" / candidate;
        // Reserve the name: the .trashinfo is created exclusively before anything moves.
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            result.error = failure(itemPath, infoReasonFor(errno));
            return result;
        }
        bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
        int writeError = written ? 0 : (errno ? errno : ENOSPC);
        if (::close(fd) != 0 && written) {
            written = false;
            writeError = errno;
        }
        if (!written) {
            ::unlink(info.c_str());
            result.error = failure(itemPath, infoReasonFor(writeError));
            return result;
        }
        // The name is taken only if nothing holds it at the moment of the rename: an entry
        // that appeared since the reservation (a stray one without information) is never
        // replaced; the next name is tried instead.
        if (renameNoReplace(itemPath, target) != 0) {
            int error = errno;
            ::unlink(info.c_str());
            if (error == EEXIST || error == ENOTEMPTY)
                continue;
            if (error == EXDEV)
                result.error = failure(itemPath, crossMountReason(environment_.mountsFile, original, destination.trash));
            else
                result.error = failure(itemPath, reasonFor(error));
            return result;
        }
        result.trashed = target;
        return result;
    }
    result.error = failure(itemPath, "the Trash holds too many items of that name.");
    return result;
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
