#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/file_system.h"

namespace ormelin::apps {

using TimePoint = std::chrono::system_clock::time_point;

// When an application was last used, by the entry that records it: its access time, else
// its modification time; nothing when there is no entry or neither time is set. Read it
// before anything of this program opens the entry.
std::optional<TimePoint> lastUse(const std::optional<platform::FileInfo>& entry);

// The same for the file a path leads to, links followed (a program reached through a link
// is used as the file the link leads to).
std::optional<TimePoint> lastUseOfFile(const std::filesystem::path& file);

// The later of two times, either of which may be missing.
std::optional<TimePoint> later(std::optional<TimePoint> a, std::optional<TimePoint> b);

}  // namespace ormelin::apps
