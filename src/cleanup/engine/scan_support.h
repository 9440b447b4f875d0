#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "cleanup/engine/junk_node.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Stable largest-first orderings of a scanner's result list: by own size (a group of size
// 0 sorts as 0) or by total size. Equal keys keep the order in which items were found.
void sortBySizeDescending(std::vector<JunkNode>& nodes);
void sortByTotalBytesDescending(std::vector<JunkNode>& nodes);

// The modification date of an entry (not following links); the environment's current
// time when it cannot be read.
std::chrono::system_clock::time_point modificationDateOrNow(const std::filesystem::path& path,
                                                            const platform::Environment& environment);

// The rule the cache and log scanners apply to every item they keep: a name holding a "."
// is taken as the bundle identifier of the application the item belongs to, and an item
// whose identifier is running is listed excluded and unselected; every other item is
// selected.
void applyRunningApplicationRule(JunkNode& node, const std::string& name, const std::set<std::string>& running);

// Throws ScanCancelled once a stop has been requested.
void throwIfStopped(const std::stop_token& stop);

// The allocated size of a folder by the junk scanners' rule (platform::folderAllocatedSize).
// The walk tests the token between entries and throws ScanCancelled when it was stopped,
// so a partial size is never reported.
std::int64_t measureFolder(const std::filesystem::path& folder, const std::stop_token& stop);

// Moves the items to the Trash in one request and returns their new locations. An empty
// list returns at once without touching the Trash. Throws platform::TrashError at the first
// item that cannot be moved (items moved before it stay in the Trash).
std::vector<std::filesystem::path> recycle(const platform::Environment& environment,
                                           const std::vector<std::filesystem::path>& items);

}  // namespace ormelin::cleanup
