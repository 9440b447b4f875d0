#pragma once

namespace ormelin::test {

// How long a test waits for what must happen (QTest::qWaitFor): long enough for a loaded
// machine, never reached when the code works.
inline constexpr int waitMs = 10'000;

}  // namespace ormelin::test
