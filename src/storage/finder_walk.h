#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stop_token>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/listed_item.h"
#include "storage/clutter_item.h"

// The pieces every Stash finder shares: its root folders, the depth-limited walk and the
// size order.
namespace ormelin::storage {

// Which entries of a walk a finder takes for files. Folders are never items (the walk still
// goes into them).
enum class DirectoryRule {
    // Everything that is not a folder: regular files, links (their own allocation) and
    // special files.
    nonDirectoriesAreFiles,
    // Regular files only: the finders that open what they find never touch links, pipes or
    // devices.
    regularFilesOnly,
};

struct FinderWalkRule {
    int maxDepth = 8;  // direct children of a root have depth 1
    DirectoryRule directoryRule = DirectoryRule::nonDirectoriesAreFiles;
    // Lower-case path extensions an entry must have to be handed over; empty: any entry.
    // Tested on the name alone, before anything else is looked at.
    std::vector<std::string_view> extensions;
    // Entries with fewer bytes allocated are not handed over (nor kept while the walk runs).
    std::int64_t minAllocatedSize = 0;
    // Threads that list folders; 0: workerCount's choice.
    int threads = 0;
};

struct FinderEntry {
    // The entry's path, its bytes as walked, made for this entry alone: accept may move it
    // away. Text rather than a std::filesystem::path, which splits itself into components
    // when made: a finder that keeps few of the entries it is handed makes paths of those.
    std::string& path;
    const platform::FileInfo& info;  // lstat of the entry, taken while listing its folder
    // The root it was found below: with the path and the info, what a move to the Trash
    // needs to find this very entry again (platform::ListedItem::below).
    const std::shared_ptr<const platform::ScanRoot>& root;
};

// The files a finder has taken, by device and inode, so that it takes each file once however
// many paths lead to it (hard links, a root that is a link into another root): a file seen
// twice would look like its own copy.
class SeenFiles {
public:
    // True the first time a file is offered.
    bool firstTime(const platform::FileInfo& info) { return insert(info.device, info.inode); }

private:
    bool insert(dev_t device, ino_t inode);

    struct Slot {
        dev_t device = 0;
        ino_t inode = 0;
        bool used = false;
    };
    std::vector<Slot> slots_;  // open addressing; a power of two, at most half full
    std::size_t count_ = 0;
};

// home/name for each name, in the given order, for those that exist.
std::vector<std::filesystem::path> existingHomeRoots(const platform::Environment& environment,
                                                     std::initializer_list<std::string_view> names);

// Walks each root in order and hands over every accepted entry, in the order of a walk
// depth first with siblings in listing order (a folder's entries right after its place). The
// folders are listed by several threads and their entries' sizes read in batches; the
// entries are handed over, on the calling thread, once a root has been listed. Hidden
// entries are neither handed over nor entered; a package is never entered; entries deeper
// than maxDepth are not looked at; the walk stays on the root's device and never enters
// /proc, /sys or /dev. A root that is a symbolic link to a folder is walked at its target,
// and its entries are handed over under the root's own path (root/name…), as the Downloads
// finder lists them; the root is recorded as named, by the folder it leads to. Returns false
// when stopped (also from within accept).
bool walkFinderRoots(const std::vector<std::filesystem::path>& roots, const FinderWalkRule& rule,
                     const std::function<void(const FinderEntry&)>& accept, std::stop_token stop = {});

// The lower-case path extension of a name ("JPG" of "photo.JPG" gives "jpg"); empty when the
// name has none.
std::string pathExtensionLower(std::string_view name);

// Largest first; items of equal size keep the order they were found in.
void sortBySizeDescending(std::vector<ClutterItem>& items);

}  // namespace ormelin::storage
