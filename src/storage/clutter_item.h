#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/listed_item.h"
#include "storage/clutter_category.h"

namespace ormelin::storage {

// One finding of a Stash finder: a file or folder of one category.
struct ClutterItem {
    using TimePoint = std::chrono::system_clock::time_point;

    std::string id;               // the item's path, as the file system's bytes
    std::filesystem::path url;    // where the file or folder is
    bool isDirectory = false;     // a folder (never a link to one), as the scan found it
    std::int64_t sizeBytes = 0;   // allocated size on disk; 0 where unreadable
    std::optional<TimePoint> modified;
    std::optional<TimePoint> lastAccessed;
    ClutterCategory category = ClutterCategory::largeFiles;
    std::optional<std::string> groupKey;  // shared by the members of one group of like items
    platform::ListedItem listing = {};    // where the scan found it and what it was

    bool operator==(const ClutterItem&) const = default;
};

// An item for a path: id is the path's bytes.
ClutterItem makeClutterItem(const std::filesystem::path& path, std::int64_t sizeBytes,
                            std::optional<ClutterItem::TimePoint> modified,
                            std::optional<ClutterItem::TimePoint> lastAccessed, ClutterCategory category,
                            std::optional<std::string> groupKey = std::nullopt, platform::ListedItem listing = {});

}  // namespace ormelin::storage

template <>
struct std::hash<ormelin::storage::ClutterItem> {
    std::size_t operator()(const ormelin::storage::ClutterItem& item) const noexcept;
};
