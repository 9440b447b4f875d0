#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "storage/disk_map_progress.h"
#include "storage/disk_map_tree.h"

namespace ormelin::storage {

class DiskMapPathRules;

// Walks one folder into a sized tree for the Disk Map. One scanner serves one scan.
//
// Sizes are allocated bytes (st_blocks × 512), counted as `du` counts them: a folder's size
// is its children's plus the blocks the folder and its symbolic links take themselves, and a
// file with several hard links counts once, at its first place in depth-first order (the
// others count 0). A folder's total thus equals `du -s --block-size=1 -x` of it. Hidden
// entries are listed and counted; the volume bookkeeping folders of skipNames are left out,
// and symbolic links are no nodes. The walk stays on the device of the folder it was given,
// never enters /proc, /sys or /dev from above (a folder given inside them is walked), and
// lists each folder once; folders are read by several threads, yet the finished tree is the
// one a sequential depth-first walk builds: a folder's children are its files, then its
// folders, each group in listing order.
class DiskMapScanner {
public:
    using ProgressCallback = std::function<void(const DiskMapProgress&)>;

    // The entry names the walk never includes.
    static constexpr std::array<std::string_view, 7> skipNames = {
        ".Spotlight-V100", ".Trashes", ".fseventsd", ".DocumentRevisions-V100", ".TemporaryItems",
        ".vol", "System Volume Information"};

    // onProgress is called on the scanning threads, one call at a time, with scannedBytes
    // never going down; the caller moves the report to its own thread.
    explicit DiskMapScanner(platform::Environment environment, ProgressCallback onProgress = {});

    // Smallest time between two reports (the first and the last report are always sent).
    std::chrono::nanoseconds progressInterval = std::chrono::milliseconds(33);
    // Threads that list folders: 0 for one per usable processor, 1 for a strictly sequential walk.
    int threads = 0;
    // Most nodes the tree may hold; a walk that needs more stops, and its tree is marked
    // truncated.
    std::uint32_t maxNodes = DiskMapTree::none;

    // Walks `url` and returns the tree. A path that is not a folder (after following a
    // symbolic link) gives a single node. Never fails: unreadable folders are empty folders.
    // After cancel() (or a stop request) it returns early with a partial tree; a tree that
    // ran out of room is partial too (DiskMapTree::truncated). Paths are those of `url` and
    // the names below it, as scanned: links are never resolved, also for the protection of
    // system folders.
    std::shared_ptr<DiskMapTree> scan(const std::filesystem::path& url, std::stop_token stop = {});

    // Makes a running or later scan stop at its next check. Safe from any thread.
    void cancel() { cancelled_.request_stop(); }
    bool isCancelled() const { return cancelled_.stop_requested(); }
    std::uint64_t bytes() const { return bytes_.load(); }
    // True once scan has returned.
    bool isFinished() const { return finished_.load(); }

    // Allocated size of one file (lstat, links not followed); 0 when it cannot be read.
    static std::uint64_t allocatedFileSize(const std::filesystem::path& url);
    static bool isProtectedSystemPath(const std::filesystem::path& url, const platform::Environment& environment);

private:
    void walk(DiskMapTree& tree, const DiskMapPathRules& rules, const std::filesystem::path& root);
    // Counts each multiply linked file once: the first of its places in depth-first order
    // keeps its size, the others are set to 0 (their folders lose it too). The places go to
    // the tree, which counts them again after a move.
    void countHardLinksOnce(DiskMapTree& tree);
    void countUnlistedFolders(DiskMapTree& tree, const std::filesystem::path& root);
    void flush(bool force, const DiskMapTree* tree = nullptr, std::uint32_t folder = DiskMapTree::none);

    platform::Environment environment_;
    ProgressCallback onProgress_;
    std::stop_source cancelled_;
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<bool> finished_{false};
    std::atomic<std::int64_t> lastFlush_{std::numeric_limits<std::int64_t>::min()};
    std::mutex progressMutex_;
    std::optional<std::filesystem::path> activePath_;  // guarded by progressMutex_
    using LinkedFile = DiskMapTree::LinkedFile;
    std::mutex linkedMutex_;
    std::vector<LinkedFile> linkedFiles_;  // files with more than one hard link; guarded by linkedMutex_
};

}  // namespace ormelin::storage
