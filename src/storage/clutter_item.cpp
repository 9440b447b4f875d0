/*
 * Builds ClutterItems from paths and hashes them for unordered containers. The hash mixes every
 * field operator== compares except listing, so equal items always hash alike.
 */
#include "storage/clutter_item.h"

namespace ormelin::storage {

ClutterItem makeClutterItem(const std::filesystem::path& path, std::int64_t sizeBytes,
                            std::optional<ClutterItem::TimePoint> modified,
                            std::optional<ClutterItem::TimePoint> lastAccessed, ClutterCategory category,
                            std::optional<std::string> groupKey, platform::ListedItem listing)
{
    // isDirectory is not set here and stays false; items for the same path share an id.
    return ClutterItem{
        .id = path.native(),
        .url = path,
        .sizeBytes = sizeBytes,
        .modified = modified,
        .lastAccessed = lastAccessed,
        .category = category,
        .groupKey = std::move(groupKey),
        .listing = std::move(listing),
    };
}

}  // namespace ormelin::storage

namespace {

void combine(std::size_t& seed, std::size_t value)
{
    // Mixes value into seed with shifts of seed itself, so the order in which fields are combined
    // changes the result.
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

std::size_t hashDate(const std::optional<ormelin::storage::ClutterItem::TimePoint>& date)
{
    // An absent date gives a fixed constant instead of the hash of a tick count.
    return date ? std::hash<long long>{}(date->time_since_epoch().count()) : 0x5bd1e995u;
}

}  // namespace

std::size_t std::hash<ormelin::storage::ClutterItem>::operator()(const ormelin::storage::ClutterItem& item) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(item.id);
    combine(seed, std::hash<std::string>{}(item.url.native()));
    combine(seed, std::hash<bool>{}(item.isDirectory));
    combine(seed, std::hash<std::int64_t>{}(item.sizeBytes));
    combine(seed, hashDate(item.modified));
    combine(seed, hashDate(item.lastAccessed));
    // The category enters through its title, not its enumerator number.
    combine(seed, std::hash<std::string_view>{}(ormelin::storage::rawValue(item.category)));
    combine(seed, item.groupKey ? std::hash<std::string>{}(*item.groupKey) : 0x27d4eb2fu);
    return seed;
}
