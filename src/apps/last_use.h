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

// When a program file was last read since it was installed or changed: its access time when
// that is later than its change time (installing, upgrading or linking it changes the file;
// the install itself sets the access time no later than that), links followed. Nothing
// when the file has not been read since, or cannot be read: no trace of use.
std::optional<TimePoint> lastUseSinceInstall(const std::filesystem::path& file);

// The later of two times, either of which may be missing.
std::optional<TimePoint> later(std::optional<TimePoint> a, std::optional<TimePoint> b);

}  // namespace ormelin::apps
