#pragma once

#include <string_view>

namespace ormelin::platform {

// libplist parses nested arrays and dictionaries recursively, so a crafted file nested a
// few ten thousand levels deep overflows the stack, and a binary list whose objects share
// references expands exponentially. Property lists are checked with this before they are
// parsed: true when no container is nested deeper than maxDepth and (for the binary form)
// the object graph is well formed and expands to at most maxObjects values. A list holding
// a string (also a key) with a NUL character is refused too: libplist aborts the process
// when it reads one.
bool propertyListWithinLimits(std::string_view bytes, int maxDepth = 256, long maxObjects = 1'000'000);

}  // namespace ormelin::platform
