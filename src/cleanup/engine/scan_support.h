#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/engine/junk_node.h"
#include "platform/environment.h"
#include "platform/listed_item.h"
#include "platform/walker.h"

namespace ormelin::cleanup {

// Stable largest-first orderings of a scanner's result list: by own size (a group of size
// 0 sorts as 0) or by total size. Equal keys keep the order in which items were found.
void sortBySizeDescending(std::vector<JunkNode>& nodes);
void sortByTotalBytesDescending(std::vector<JunkNode>& nodes);

// The rule the cache and log scanners apply to every item they keep: a name holding a "."
// is taken as the bundle identifier of the application the item belongs to, and an item
// whose identifier is running is listed excluded and unselected; every other item is
// selected.
void applyRunningApplicationRule(JunkNode& node, const std::string& name, const std::set<std::string>& running);

// Throws ScanCancelled once a stop has been requested.
void throwIfStopped(const std::stop_token& stop);

// What a folder that a clean would move whole takes on the disk, as `du -sB1` counts it
// (platform::diskUsage): its own blocks and those of every entry below it, hidden entries and
// package contents included (they go to the Trash with it), symbolic links' own blocks, a
// file that several links inside lead to once; a file system mounted inside is not counted.
// The files it holds that have other links are added to *linked when given, each once. The
// walk tests the token between entries and throws ScanCancelled when it was stopped, so a
// partial size is never reported.
std::int64_t measureFolder(const std::filesystem::path& folder, const std::stop_token& stop,
                           std::vector<platform::LinkedFile>* linked = nullptr);

// The first WalkError of work run side by side (platform::forEachParallel, whose threads
// must let no exception out): kept by the thread that meets it, thrown again on the
// caller's thread once every thread is done.
class FirstWalkError {
public:
    // Runs `work`, keeping the WalkError it throws when it is the first.
    template <typename Work>
    void run(Work&& work)
    {
        try {
            work();
        } catch (const platform::WalkError&) {
            std::lock_guard lock(mutex_);
            if (!error_)
                error_ = std::current_exception();
            failed_ = true;
        }
    }
    // Whether some work has failed: what is left need not be done.
    bool failed() const { return failed_; }
    void rethrow() const
    {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr error_;
    std::atomic<bool> failed_{false};
};

// What a scan records of one item it may list.
struct FoundItem {
    platform::FileInfo info;      // lstat of the item
    std::int64_t sizeBytes = 0;   // a folder's size as measureFolder counts it, else its own blocks
    platform::ListedItem listing;                   // what a clean may move
    std::vector<platform::LinkedFile> linkedFiles;  // the files sizeBytes holds that have other links, once each
};

// Looks at the item at `path` below the scan's root: nullopt when it cannot be read. A
// folder is measured like measureFolder (ScanCancelled when stopped, never a partial size);
// a file or link counts its own blocks.
std::optional<FoundItem> lookAt(const std::shared_ptr<const platform::ScanRoot>& root,
                                const std::filesystem::path& path, const std::stop_token& stop);

// A leaf for an item a scanner keeps: its location, kind, size and modification date, and
// what a clean needs to move it. The scanner sets the rest.
JunkNode listedLeaf(const std::filesystem::path& url, JunkNode::Kind kind, FoundItem&& found);

// The files with other links that a scan has counted: as du counts them, a file's blocks
// count at the first item that holds it and nowhere after.
class LinkedFileLedger {
public:
    // An item's size without the blocks of files counted before, or met before in its list.
    std::int64_t sizeWithout(std::int64_t sizeBytes, const std::vector<platform::LinkedFile>& linked) const;
    // Counts the item's files from now on and keeps in its list only those counted here.
    void count(std::vector<platform::LinkedFile>& linked);

    // For an item a scanner found: its size loses the blocks of files counted before; when
    // `keep` accepts the size left, its files count from now on and true is returned.
    template <typename Keep>
    bool countOnce(FoundItem& item, Keep keep)
    {
        item.sizeBytes = sizeWithout(item.sizeBytes, item.linkedFiles);
        if (!keep(item.sizeBytes))
            return false;
        count(item.linkedFiles);
        return true;
    }

private:
    std::set<std::pair<dev_t, ino_t>> counted_;
};

}  // namespace ormelin::cleanup
