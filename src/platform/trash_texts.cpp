/*
 * Builds the texts the Trash writes: the body of a .trashinfo (a percent-escaped path and a local
 * deletion time), the name an item takes when its own is in use, and the sentences that say why a
 * move, a removal or a Trash folder failed. Failure sentences start from an errno; for EPERM, an
 * immutable or append-only mark on the item or its folder is named before plain permission.
 * Refusals from trash_access and EXDEV renames get their own sentences, the latter found by
 * reading the mount table. whatStays turns the outcome of emptying a folder into entries that tell
 * of other mounts once.
 */
#include "platform/trash_texts.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/mount_table.h"
#include "platform/trash.h"
#include "platform/trash_info_file.h"
#include "platform/utf8.h"
#include "platform/visible_text.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// Longest name a Trash entry may have so that "<name>.trashinfo" still fits NAME_MAX.
constexpr std::size_t maxTrashName = 255 - trash_info::infoSuffix.size();

// RFC 2396 escaping as the freedesktop.org Trash format asks: everything but unreserved
// characters and "/" becomes %XX, so any byte sequence survives.
std::string percentEncode(const std::string& bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unescaped bytes are the usual case; each escaped byte grows to three.
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            // High nibble, then low nibble: a space (0x20) becomes "%20", and a byte 0xC3 becomes
            // "%C3".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Local time with no zone, as YYYY-MM-DDThh:mm:ss; those 19 characters and the terminator fit the
// 32-byte buffer.
std::string deletionDate(Environment::Clock::time_point when)
{
    std::time_t t = Environment::Clock::to_time_t(when);
    struct tm local;
    ::localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// The length a UTF-8 lead byte announces; 0 for any other byte.
std::size_t sequenceLength(unsigned char lead)
{
    // 110xxxxx leads two bytes, 1110xxxx three, 11110xxx four; continuation bytes (10xxxxxx) and
    // ASCII give 0.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Cuts a byte string to at most `limit` bytes. A well-formed UTF-8 character that the cut
// would split goes whole; any other byte is a character of its own, so a name that is not
// UTF-8 is cut at the byte.
std::string cutBytes(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    // Looks back at most three bytes from the limit, since a four-byte sequence is the longest;
    // `back <= limit` keeps `start` from wrapping below zero. With limit 10 and a three-byte
    // character at bytes 8–10, back 2 finds its lead at 8 and the result keeps 8 bytes.
    for (std::size_t back = 1; back < 4 && back <= limit; ++back) {
        const std::size_t start = limit - back;
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[start]));
        // The lead counts only if its sequence reaches past the limit, lies inside the text and is
        // valid UTF-8; otherwise the bytes count as single characters and the search goes on.
        if (length > back && start + length <= text.size()
            && isValidUtf8(std::string_view(text).substr(start, length)))
            return text.substr(0, start);
    }
    // No character is split: cut exactly at the limit.
    return text.substr(0, limit);
}

// The item by its name, as the program's sentences quote names.
std::string quoted(const fs::path& item)
{
    // A path ending in a separator, or a root, has no file name; the whole path is quoted then.
    auto name = item.filename();
    return quotedName(name.empty() ? item : name);
}

}  // namespace

std::string trashInfoText(const std::string& recordedPath, Environment::Clock::time_point deletedAt)
{
    // A recorded path "/a b" is written as "Path=/a%20b"; "/" stays, so the path keeps its shape.
    return "[Trash Info]\nPath=" + percentEncode(recordedPath) + "\nDeletionDate=" + deletionDate(deletedAt) + "\n";
}

std::vector<StayingEntry> whatStays(const EmptyResult& result, const std::string& folderName)
{
    std::vector<StayingEntry> left;
    std::string mounts;
    if (result.mountPoints.size() == 1)
        mounts = " Another file system is mounted at " + quotedName(result.mountPoints.front())
            + "; it was left in place with what holds it.";
    else if (!result.mountPoints.empty())
        mounts = " Other file systems are mounted inside (" + std::to_string(result.mountPoints.size())
            + "); they were left in place with what holds them.";
    for (std::size_t i = 0; i < result.notRemoved.size(); ++i) {
        const auto& name = result.notRemoved[i];
        // `whyNotRemoved` may be shorter than `notRemoved`; an entry with no reason ends its
        // sentence with a plain period.
        const std::string why = i < result.whyNotRemoved.size() ? result.whyNotRemoved[i] : std::string();
        left.push_back({.name = displayName(name),
                        .reason = quotedName(fs::path(name)) + " in " + folderName + " could not be deleted"
                            + (why.empty() ? std::string(".") : " because " + why) + mounts});
        mounts.clear();  // told once, with the first entry
    }
    // `failedCount` also counts failures with no name; with 5 failures and 2 names, one entry for
    // the folder tells of 3 items.
    const auto unnamed = result.failedCount - std::int64_t(result.notRemoved.size());
    if (unnamed > 0)
        left.push_back({.name = folderName,
                        .reason = countedNoun(unnamed, "item", "items") + " in " + folderName
                            + " could not be deleted." + mounts,
                        .items = unnamed});
    else if (!mounts.empty())
        left.push_back({.name = folderName, .reason = mounts.substr(1), .items = 0});
    return left;
}

namespace trash_texts {

std::string candidateName(const std::string& name, int number)
{
    std::string stem = name, extension;
    auto dot = name.rfind('.');
    // An extension needs a dot after the first byte and at most 16 bytes with its dot: ".profile"
    // has none, so its number goes at the end.
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    // The first candidate (number 1) is the name itself; later ones add " 2", " 3", ….
    std::string suffix = number > 1 ? " " + std::to_string(number) : std::string();
    // maxTrashName is 245 (255 less ".trashinfo"). A 250-byte stem with ".pdf" at number 3 is cut
    // to 245 − 2 − 4 = 239 bytes.
    if (stem.size() + suffix.size() + extension.size() > maxTrashName) {
        // When the suffix and extension alone leave no room, the extension is dropped and the stem
        // takes all the space the suffix leaves.
        if (extension.size() + suffix.size() >= maxTrashName)
            extension.clear();
        stem = cutBytes(stem, maxTrashName - suffix.size() - extension.size());
    }
    return stem + suffix + extension;
}

std::string failure(const fs::path& item, const std::string& reason)
{
    return quoted(item) + " could not be moved to the Trash because " + reason;
}

std::string changedSinceScan(const fs::path& item)
{
    return quoted(item) + " was not moved to the Trash: it changed since the scan.";
}

std::string reasonFor(int error)
{
    // Each reason ends the sentence begun by `failure`, period included; unknown errors give the
    // system's text for the errno.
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

std::string moveReasonFor(int error, LockAttribute item, LockAttribute folder, const fs::path& folderPath)
{
    // Only EPERM can come from a lock attribute; any other error is reported as it is.
    if (error != EPERM)
        return reasonFor(error);
    const auto mark = [](LockAttribute attribute) {
        return attribute == LockAttribute::immutable ? std::string("marked immutable")
                                                     : std::string("marked append-only");
    };
    const auto removal = [](LockAttribute attribute) {
        return attribute == LockAttribute::immutable ? std::string(" (chattr -i).") : std::string(" (chattr -a).");
    };
    // The item's own mark is named before its folder's, as it is the one closest to the failure.
    if (item != LockAttribute::none)
        return "it is " + mark(item) + ": nobody can move it, not even its owner or an administrator, until that "
               "mark is removed" + removal(item);
    if (folder != LockAttribute::none)
        return "its folder " + quoted(folderPath) + " is " + mark(folder)
               + ": nothing can be moved out of it until that mark is removed" + removal(folder);
    return reasonFor(error);
}

std::string removalReasonFor(int error, LockAttribute item, LockAttribute folder, const fs::path& folderPath,
                             const fs::path& inside)
{
    const auto mark = [](LockAttribute attribute) {
        return attribute == LockAttribute::immutable ? std::string("marked immutable")
                                                     : std::string("marked append-only");
    };
    const auto removal = [](LockAttribute attribute) {
        return attribute == LockAttribute::immutable ? std::string(" (chattr -i).") : std::string(" (chattr -a).");
    };
    // The entry itself is "it"; what failed below it is named, "inside it".
    const bool below = !inside.empty();
    const std::string what = below ? quoted(inside) + " inside it" : std::string("it");
    // A mark on what failed is named only for EPERM; an EACCES with a mark falls to the permission
    // sentence below.
    if (error == EPERM && item != LockAttribute::none)
        return what + " is " + mark(item) + ": nobody can delete " + (below ? "that" : "it")
               + ", not even its owner or an administrator, until that mark is removed" + removal(item);
    if (error == EPERM && folder != LockAttribute::none) {
        // Three places the folder can be: the entry's folder, the entry itself when `inside` is a
        // direct child of it, or a folder deeper inside the entry.
        const std::string where = !below                          ? "its folder " + quoted(folderPath) + " is "
                                  : inside.parent_path().empty() ? std::string("it is a folder ")
                                                                  : "the folder " + quoted(folderPath) + " inside it is ";
        return where + mark(folder) + ": nothing can be deleted from it until that mark is removed" + removal(folder);
    }
    // An EPERM or EACCES with no mark is told as a question of permission.
    if (error == EACCES || error == EPERM)
        return "you don't have permission to delete " + what + ".";
    return reasonFor(error);
}

std::optional<std::string> trashFolderReason(int error, LockAttribute lock, bool writable, const fs::path& files)
{
    const std::string folder = "the Trash folder " + quotedName(files);
    // The mark is told only when the error is EPERM; a mark with another error is not the cause.
    if (error == EPERM && lock != LockAttribute::none) {
        const bool immutable = lock == LockAttribute::immutable;
        return folder + " is marked " + (immutable ? "immutable" : "append-only")
               + ": nothing can be moved into it until that mark is removed ("
               + (immutable ? "chattr -i" : "chattr -a") + ").";
    }
    // An EACCES on a folder the user may write to is not the folder's fault, so nothing is
    // returned for the caller to find another reason.
    if (error == EACCES && !writable)
        return "you don't have permission to add anything to " + folder
               + ": give yourself write permission to it (chmod u+w) and try again.";
    // nullopt tells the caller that the Trash folder is not what stands in the way.
    return std::nullopt;
}

std::string infoReasonFor(int error)
{
    // Errors of the volume's state share reasonFor's wording; any other is named with its system
    // text.
    if (error == EACCES || error == EPERM)
        return "you don't have permission to write in its Trash folder.";
    if (error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO)
        return reasonFor(error);
    return std::string("its Trash information could not be written (") + std::strerror(error) + ").";
}

std::string trashRefusalReason(trash_access::Refusal refusal, const fs::path& refused, bool onVolume)
{
    using trash_access::Refusal;
    const std::string stays = " It was left where it is.";
    const std::string folder = "the Trash folder " + quotedName(refused);
    switch (refusal) {
    case Refusal::link: return folder + " is a link." + stays;
    case Refusal::notFolder: return folder + " is not a folder." + stays;
    case Refusal::otherOwner: return folder + " belongs to another user." + stays;
    case Refusal::notPrivate: return folder + " is open to other users." + stays;
    case Refusal::notSticky: return folder + " is not protected for shared use." + stays;
    case Refusal::otherMount: return folder + " is another volume." + stays;
    // These refusals name no fault of a folder, so they end in the general sentence below.
    case Refusal::none:
    case Refusal::missing:
    case Refusal::failed: break;
    }
    // Only the volume case appends `stays`; the home case ends with the folder that could not be
    // made.
    return onVolume ? "its volume has no Trash that can be used." + stays : "the Trash folder could not be created.";
}

std::string crossMountReason(const fs::path& mountsFile, const fs::path& item, const fs::path& trash)
{
    const std::string advice = " Move it from the folder where its disk is mounted instead.";
    auto table = readFile(mountsFile, 4 << 20);
    if (table) {
        const auto mounts = parseMountTable(*table);
        std::error_code ec;
        // The Trash path is made canonical before its mount is looked up; the item's path is used
        // as given.
        const auto trashPath = fs::canonical(trash, ec);
        const auto itemMount = mountContaining(mounts, item);
        const auto trashMount = ec ? std::nullopt : mountContaining(mounts, trashPath);
        // The item's mount differs from the Trash's and is not "/", so the item's side is taken as
        // the bind mount.
        if (itemMount && (!trashMount || itemMount->mountPoint != trashMount->mountPoint)
            && itemMount->mountPoint != "/")
            return "it is reached through the bind mount " + quotedName(itemMount->mountPoint)
                + ", and the Trash of its disk cannot be reached from there." + advice;
        // The item's mount is "/" or the same as the Trash's, so the Trash's own non-root mount is
        // named instead.
        if (trashMount && trashMount->mountPoint != "/")
            return "the Trash is reached through the bind mount " + quotedName(trashMount->mountPoint)
                + ", and nothing can be moved into it from another mount of the same disk." + advice;
    }
    // Used when the mount table cannot be read or neither side is on a mount other than "/".
    return "it is reached through a bind mount, and the Trash of its disk cannot be reached from there." + advice;
}

}  // namespace trash_texts

}  // namespace ormelin::platform
