/*
 * Helpers every finder shares: the home roots that exist, a set of files already taken, the
 * lower-case extension, the size sort and the walk itself. walkFinderRoots works in two passes per
 * root: listFolders lets a parallel walker fill a deque of folder records, where each entry is
 * either a file with its info or the index of a subfolder's own record; then a stack replays those
 * records depth first on the calling thread, building each path as text and handing it to accept.
 * Record indices double as the walker's tokens, so each visit finds the record made for it.
 */
#include "storage/finder_walk.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/parallel_walker.h"
#include "storage/parallel_work.h"

namespace ormelin::storage {

namespace fs = std::filesystem;

std::vector<fs::path> existingHomeRoots(const platform::Environment& environment,
                                        std::initializer_list<std::string_view> names)
{
    std::vector<fs::path> roots;
    for (auto name : names) {
        auto candidate = environment.home / fs::path(std::string(name));
        std::error_code error;
        if (fs::exists(candidate, error))  // follows a link, as a user expects of ~/Downloads
            roots.push_back(std::move(candidate));
    }
    return roots;
}

// Grows before inserting, keeping the table at most half full: at 64 slots the 32nd file fits
// (2·32 = 64), the 33rd doubles the table to 128 and reinserts every used slot. The first insert
// into the empty table makes 64 slots.
bool SeenFiles::insert(dev_t device, ino_t inode)
{
    if (2 * (count_ + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        count_ = 0;
        // The reinserts cannot grow the table again, since the new table is twice the size that
        // held them half full.
        for (const auto& slot : old) {
            if (slot.used)
                insert(slot.device, slot.inode);
        }
    }
    // Mixes device and inode into one value and folds the high half into the low one, because the
    // mask keeps only low bits.
    std::uint64_t h = (std::uint64_t(inode) ^ (std::uint64_t(device) * 0x9e3779b97f4a7c15ull)) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing; it always ends, because at least half the slots are free.
    for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
        auto& slot = slots_[i];
        if (!slot.used) {
            slot = {.device = device, .inode = inode, .used = true};
            ++count_;
            return true;
        }
        if (slot.device == device && slot.inode == inode)
            return false;
    }
}

std::string pathExtensionLower(std::string_view name)
{
    auto dot = name.rfind('.');
    // A leading dot is no extension: ".bashrc" gives "", "file." gives "" and "archive.tar.gz"
    // gives "gz".
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string ext(name.substr(dot + 1));
    for (auto& c : ext) {
        // ASCII letters only; other bytes are kept as they are.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return ext;
}

namespace {

// One listed folder of a finder walk: its entries to hand over, in listing order, with the
// subfolders it enters in their places.
struct ListedFolder {
    static constexpr std::uint32_t noFolder = std::uint32_t(-1);
    struct Entry {
        std::string name;
        platform::FileInfo info;           // a file to hand over, unless `folder` is set
        std::uint32_t folder = noFolder;   // a subfolder: its own record
    };
    std::string path;  // as walked, with no final "/"
    int depth = 1;     // of its entries
    std::vector<Entry> entries;
};

bool isPseudoFileSystemRoot(std::string_view path)
{
    // Compares the whole path, so only these exact folders are left out, not their names
    // elsewhere.
    return path == "/proc" || path == "/sys" || path == "/dev";
}

// Lists the folders below `start` on several threads; returns their records, the first
// being `start`'s own, or nothing when stopped.
std::optional<std::deque<ListedFolder>> listFolders(const fs::path& start, const FinderWalkRule& rule,
                                                    std::stop_token stop)
{
    std::deque<ListedFolder> folders;  // a deque, so records stay in place while others are added
    std::mutex foldersMutex;
    folders.push_back({.path = start.native(), .depth = 1, .entries = {}});
    // Drops a final "/" but keeps "/" itself, so that children's paths are made with one
    // separator.
    if (folders.front().path.size() > 1 && folders.front().path.back() == '/')
        folders.front().path.pop_back();

    platform::ParallelWalkOptions options;
    options.threads = workerCount(rule.threads);
    options.skipHidden = true;
    options.stayOnDevice = true;
    // Links are handed over only where entries other than regular files are.
    options.statLinks = rule.directoryRule == DirectoryRule::nonDirectoriesAreFiles;
    platform::ParallelWalker walker(options);
    // Token 0 is the record of start; every other visit carries the index its parent passed to
    // enter.
    const bool finished = walker.run(start, 0, [&](platform::FolderVisit& visit) {
        ListedFolder* folder;
        {
            // Other threads add records at the same time, so the lookup needs the lock; the
            // pointer stays valid afterwards because a deque keeps its elements in place when it
            // grows.
            std::lock_guard lock(foldersMutex);
            folder = &folders[visit.token()];
        }
        const auto entries = visit.entries();
        folder->entries.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (e.type == platform::FileType::directory) {
                // depth is that of the folder's own entries, so with maxDepth 8 a folder whose
                // entries sit at depth 8 enters no subfolder; a negative maxDepth means no limit.
                // A skipped subfolder leaves no entry, since folders are never items.
                if ((rule.maxDepth >= 0 && folder->depth >= rule.maxDepth) || platform::isPackageExtension(e.name))
                    continue;
                // Avoids "//" when listing the root of the file system.
                std::string path = folder->path == "/" ? "/" : folder->path + "/";
                path.append(e.name);
                if (isPseudoFileSystemRoot(path))
                    continue;
                std::uint32_t index;
                {
                    std::lock_guard lock(foldersMutex);
                    // The index is taken before enter, so the subfolder's visit finds a record
                    // that already exists.
                    index = std::uint32_t(folders.size());
                    folders.push_back({.path = std::move(path), .depth = folder->depth + 1, .entries = {}});
                }
                // Keeps the subfolder's place among its siblings, so the replay hands its entries
                // over right there.
                folder->entries.push_back({.name = std::string(e.name), .info = {}, .folder = index});
                visit.enter(i, index);
                continue;
            }
            if (!e.hasInfo)
                continue;  // vanished or unreadable: passed over
            if (!rule.extensions.empty()) {
                const auto ext = pathExtensionLower(e.name);
                if (std::find(rule.extensions.begin(), rule.extensions.end(), ext) == rule.extensions.end())
                    continue;
            }
            if (rule.directoryRule == DirectoryRule::regularFilesOnly && e.type != platform::FileType::regular)
                continue;
            if (e.allocatedSize < rule.minAllocatedSize)
                continue;
            folder->entries.push_back({.name = std::string(e.name), .info = e.info(), .folder = ListedFolder::noFolder});
        }
    }, stop);
    // A stopped walk gives nothing, not a partial listing.
    if (!finished)
        return std::nullopt;
    return folders;
}

}  // namespace

bool walkFinderRoots(const std::vector<fs::path>& roots, const FinderWalkRule& rule,
                     const std::function<void(const FinderEntry&)>& accept, std::stop_token stop)
{
    // Depth 0 takes nothing, yet counts as a finished walk unless stopped.
    if (rule.maxDepth == 0)
        return !stop.stop_requested();
    for (const auto& root : roots) {
        if (stop.stop_requested())
            return false;
        const auto scanRoot = platform::ScanRoot::of(root);
        if (!scanRoot)
            continue;
        fs::path start = root;
        // A root that is a link is listed at its target; a target that cannot be resolved skips
        // this root only.
        if (auto info = platform::fileInfo(root); info && info->isSymlink()) {
            std::error_code error;
            start = fs::canonical(root, error);
            if (error)
                continue;
        }
        auto folders = listFolders(start, rule, stop);
        // Stopped while listing: the remaining roots are not walked either.
        if (!folders)
            return false;
        // Entries are handed over under the root as named (~/Downloads/…, also when
        // ~/Downloads links elsewhere), the form every finder and the Trash see: the walk's
        // order, each folder's entries with its subfolders' in their places.
        const bool linked = start != root;
        // Cuts the target's prefix off each folder path: with ~/Downloads linking to /data/dl, the
        // folder /data/dl/a is handed over as ~/Downloads/a.
        const auto startLength = folders->front().path.size();
        struct Place {
            const ListedFolder* folder;
            std::size_t next;
        };
        std::vector<Place> stack{{&folders->front(), 0}};
        std::string text;
        while (!stack.empty()) {
            auto& place = stack.back();
            if (place.next == place.folder->entries.size()) {
                stack.pop_back();
                continue;
            }
            const auto& entry = place.folder->entries[place.next++];
            if (entry.folder != ListedFolder::noFolder) {
                // The subfolder's entries come before the rest of its siblings.
                stack.push_back({&(*folders)[entry.folder], 0});
                continue;
            }
            // Checked for each entry, so a stop requested from within accept ends the walk too.
            if (stop.stop_requested())
                return false;
            const auto& folderPath = place.folder->path;
            if (linked)
                text.assign(root.native()).append(folderPath, startLength);
            else
                text.assign(folderPath);
            if (text.empty() || text.back() != '/')
                text.push_back('/');
            text.append(entry.name);
            // A fresh string for each entry, since accept may move it away.
            std::string path(text);
            accept(FinderEntry{path, entry.info, scanRoot});
        }
    }
    return !stop.stop_requested();
}

void sortBySizeDescending(std::vector<ClutterItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const ClutterItem& a, const ClutterItem& b) { return a.sizeBytes > b.sizeBytes; });
}

}  // namespace ormelin::storage
