#pragma once

#include <chrono>

namespace ormelin::platform {

// The milliseconds from now to `deadline`, as poll() takes them: rounded up, and at least
// 0 and at most a minute.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace ormelin::platform
