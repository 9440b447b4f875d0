#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/listed_item.h"
#include "platform/reached_item.h"

namespace ormelin::platform {

// The contents of a .trashinfo file: the recorded path (bytes) percent-encoded as the
// freedesktop.org Trash format asks, and the deletion date in local time.
std::string trashInfoText(const std::string& recordedPath, Environment::Clock::time_point deletedAt);

// A failed Trash operation. what() is a user-facing sentence.
class TrashError : public std::runtime_error {
public:
    TrashError(std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One Trash folder the user can empty: the home Trash or a mounted volume's Trash of the
// current user.
struct TrashFolder {
    std::filesystem::path path;  // the Trash folder (holding files/ and info/)
    std::string displayName;     // "Local Trash" or the volume's mount-point name + " Trash"
    bool isHomeTrash = false;
};

struct TrashMove {
    // Why an item stayed where it was.
    enum class Stay {
        failed,   // the move failed; error says why
        changed,  // it is no longer what the scan listed ("changed since the scan")
        gone,     // nothing is there any more
    };
    std::filesystem::path original;
    std::filesystem::path trashed;  // the new location under <trash>/files
    std::string error;              // empty on success; a user-facing sentence otherwise
    Stay stay = Stay::failed;       // when error is not empty
    bool ok() const { return error.empty(); }
    bool changedSinceScan() const { return !ok() && stay == Stay::changed; }
    bool gone() const { return !ok() && stay == Stay::gone; }
};

// One entry of a Trash folder as it was measured. Emptying removes an entry only while it
// is still the entry that was measured, so whatever reaches the Trash later stays.
struct TrashEntry {
    enum class Place {
        files,   // <trash>/files/<name>, with its information info/<name>.trashinfo
        info,    // an entry of info/ that describes nothing in files/
        folder,  // anything else in the Trash folder (directorysizes, expunged/, …)
    };
    Place place = Place::files;
    std::string name = {};
    FileType type = FileType::other;
    // Identity when measured. An entry of files/ with information is recognised by the text
    // of its .trashinfo (its original path and deletion date), which survives file systems
    // whose inode numbers change; every other entry by device, inode and change time.
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t changeTime = 0;          // st_ctim in nanoseconds
    std::optional<std::size_t> infoHash;  // hash of the .trashinfo text (files entries only)
    // Allocated size of the entry and everything below it (folders counted, as du does),
    // its .trashinfo included; nothing on a file system mounted inside is counted. A file
    // that several paths in the Trash folder lead to counts at the first entry measured that
    // holds it, so the entries of a Trash folder add up to what du counts of them.
    std::int64_t sizeBytes = 0;
};

// What a Trash folder held when it was measured.
struct TrashContents {
    std::filesystem::path folder = {};
    std::vector<TrashEntry> entries = {};

    std::int64_t sizeBytes() const;   // sum of the entries' sizes
    std::int64_t itemCount() const;   // entries of files/
};

struct EmptyResult {
    std::int64_t itemCount = 0;     // measured entries of files/ removed
    std::int64_t failedCount = 0;   // measured entries of files/ that could not be removed
    std::int64_t removedBytes = 0;  // measured sizes of every entry removed
    // The allocated bytes that left the disk, as du and df see them go: a file's blocks
    // count as its last link is removed (a file with a link outside the Trash frees
    // nothing; one with several links inside counts once), a folder's as it is removed,
    // and what went of an entry that could not be removed whole counts too.
    std::int64_t freedBytes = 0;
    std::vector<std::string> notRemoved;  // names in files/ of the entries that stay
    // For each of notRemoved, why it stays, as the end of a sentence ("its folder “files” is
    // marked immutable: …", trash_texts::removalReasonFor); empty where nothing failed but
    // a file system mounted inside or an entry changed meanwhile kept it.
    std::vector<std::string> whyNotRemoved;
    // File systems found mounted inside the Trash, left in place with what holds them.
    std::vector<std::filesystem::path> mountPoints;
};

// One entry that an emptying left in a Trash folder, with why, in a sentence that names it
// and the folder: "“big.iso” in Local Trash could not be deleted because …".
struct StayingEntry {
    std::string name;    // the entry's name as shown, or the Trash folder's when none is named
    std::string reason;  // the sentence
    std::int64_t items = 1;  // the entries it stands for (0: a note of mounts alone)
    friend bool operator==(const StayingEntry&, const StayingEntry&) = default;
};
// What stays of a Trash folder (`folderName`: "Local Trash") that was not emptied
// completely: each entry that could not be deleted with why; the file systems mounted inside
// that were left in place with what holds them, told once with the first entry.
std::vector<StayingEntry> whatStays(const EmptyResult& result, const std::string& folderName);

// The freedesktop.org Trash. Moving never copies: an item on a device without a usable
// Trash stays where it is and the move reports a clear error.
class Trash {
public:
    explicit Trash(Environment environment);

    // $XDG_DATA_HOME/Trash
    std::filesystem::path homeTrash() const;

    // Moves one item a scan listed, and only while it is still that item: its folder is
    // reached from the scan's root (checked by device and inode) without following a link
    // below the root, the item is checked against what the scan recorded, and it is renamed
    // out of that very folder. A listed link is moved as the link. An item that is not what
    // the scan saw stays and the move says it changed since the scan. The .trashinfo records
    // the folder where the item really was and the deletion date.
    TrashMove move(const ListedItem& item) const;
    // The same for an item found at `relative` below `root` that `check` accepts; `shown`
    // is the path the caller knows it by (TrashMove::original).
    TrashMove move(const ScanRoot& root, const std::filesystem::path& relative, const EntryCheck& check,
                   const std::filesystem::path& shown) const;

    // Moves whatever the path names now (file, folder or symbolic link; a link is moved,
    // never its target), reached through the links of its folder as given.
    TrashMove move(const std::filesystem::path& item) const;

    // The listed item as move(item) does; an item the scan kept no record of (one made by
    // hand) as `path` names it now.
    TrashMove moveListed(const ListedItem& item, const std::filesystem::path& path) const;

    // Moves every item, going on after a failure; one result per item, in order.
    std::vector<TrashMove> moveEach(const std::vector<std::filesystem::path>& items) const;

    // All or error: moves the items in order and throws TrashError at the first failure
    // (items moved before it stay in the Trash). Returns the new locations.
    std::vector<std::filesystem::path> recycle(const std::vector<std::filesystem::path>& items) const;

    // The home Trash first (when it exists; it may be a link to a folder), then every
    // volume Trash of the current user that a move can use, in mount-table order.
    std::vector<TrashFolder> trashFolders() const;

    // Measures a Trash folder entry by entry, without following links (the home Trash is
    // reached through its link when it is one) and without entering other file systems.
    // A missing or unreadable folder has no entries. The token stops the measuring early.
    // In a folder that trashFolders() lists, what moves cut short left is tidied first: the
    // information of items that never arrived (once it is some minutes old: another program
    // writes an item's information before it moves the item), and this program's temporary
    // information files.
    TrashContents contents(const std::filesystem::path& trashFolder, std::stop_token stop = {}) const;

    // Removes for good the measured entries that are still as they were measured, each
    // entry of files/ together with its .trashinfo, keeping the folder and its files/ and
    // info/. Anything that reached the Trash after the measuring stays. Never follows a
    // link and never leaves the Trash folder's file system: a mount point inside is left in
    // place and reported. Folders of the user's own are given write permission when that
    // is what stops their removal. Information without its item stays while it is recent
    // enough to belong to a move still under way. An entry's .trashinfo goes first, so that
    // no entry is ever listed without its item; the .trashinfo of an item that could not be
    // removed is put back. Throws TrashError for any folder that trashFolders() does not
    // list.
    EmptyResult empty(const TrashContents& measured) const;
    // Measures the folder and removes what it holds now.
    EmptyResult empty(const std::filesystem::path& trashFolder) const;

private:
    // Moves an item reached in its folder, or says why it stays.
    TrashMove moveReached(ReachedItem reached, const std::filesystem::path& shown) const;
    // The device and inode of the folder when it is one trashFolders() lists.
    std::optional<std::pair<dev_t, ino_t>> listedIdentity(const std::filesystem::path& trashFolder) const;
    // Throws TrashError unless the folder is one trashFolders() lists; its identity.
    std::pair<dev_t, ino_t> checkListed(const std::filesystem::path& trashFolder) const;
    // Opens a Trash folder for reading: the home Trash through its link, any other never.
    int openTrashFolder(const std::filesystem::path& trashFolder) const;
    // Opens a listed Trash folder for reading, and only while it is the folder that was
    // listed (`identity`); a volume's must still be private to the user. -1 otherwise.
    int openListedTrashFolder(const std::filesystem::path& trashFolder, std::pair<dev_t, ino_t> identity) const;
    // Takes away what moves cut short by a kill left in a Trash folder's info/: temporary
    // information files of this program's and information whose item never arrived in
    // files/ and that has been there too long (by its own time, against `now`) for a move of
    // any program to be still under way. What a move under way holds stays, and so does
    // every item, with or without its information.
    static void tidyInformation(int filesFd, int infoFd, Environment::Clock::time_point now);

    Environment environment_;
};

}  // namespace ormelin::platform
