#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/parallel_for.h"
#include "platform/processors.h"

namespace ormelin::storage {

// Threads for reading files side by side: `wanted` when set, else half the processors this
// process may use, at most 4 (more only fight over the disk and leave the desktop
// sluggish), but two where two are usable: one thread alone leaves half of a two-core
// machine idle while it hashes.
inline int workerCount(int wanted)
{
    if (wanted > 0)
        return wanted;
    const int usable = platform::usableProcessorCount();
    return std::clamp(usable / 2, std::min(usable, 2), 4);
}

using platform::forEachParallel;

}  // namespace ormelin::storage
