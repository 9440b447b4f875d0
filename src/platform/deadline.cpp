/*
 * Turns a steady-clock deadline into a bounded poll() timeout.
 */
#include "platform/deadline.h"

#include <algorithm>

namespace ormelin::platform {

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // A past deadline gives 0; anything beyond a minute gives 60000.
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace ormelin::platform
