/*
 * Derives last-use times from file timestamps, returning nothing rather than a guessed time when
 * data is missing; later merges two such results.
 */
#include "apps/last_use.h"

#include <sys/stat.h>

namespace ormelin::apps {

std::optional<TimePoint> lastUse(const std::optional<platform::FileInfo>& entry)
{
    if (!entry)
        return std::nullopt;
    // A zero time point means the time was not set, so the check falls through to the next time.
    if (entry->accessed != TimePoint{})
        return entry->accessed;
    if (entry->modified != TimePoint{})
        return entry->modified;
    return std::nullopt;
}

std::optional<TimePoint> lastUseSinceInstall(const std::filesystem::path& file)
{
    struct ::stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    const auto info = platform::fileInfoFromStat(st);
    // Equal times count as no use.
    if (info.accessed > info.changed)
        return info.accessed;
    return std::nullopt;
}

std::optional<TimePoint> later(std::optional<TimePoint> a, std::optional<TimePoint> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

}  // namespace ormelin::apps
