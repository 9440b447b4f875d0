#pragma once

#include <filesystem>

#include "platform/environment.h"

namespace ormelin::test {

// A machine whose readings never move: /proc text for its memory, processor times, time
// since boot and a few processes; /sys with mains power and no battery; and a fixed
// capacity for every volume. For the window walks, where what the window draws and what a
// check reads a moment later must be the same figures.
//   16 GB of memory, 8.75 GB of it in use; CPU 0 % busy (the times never advance); up
//   3 days 4 hours; volumes of 500 GB with 212 GB used and 263 GB available.
// Writes the text under `folder` (proc/, sys/) and returns `environment` pointed at it. The
// processes' ids lie above any the kernel hands out, so no signal to one reaches a process.
platform::Environment withFixedReadings(platform::Environment environment, const std::filesystem::path& folder);

}  // namespace ormelin::test
