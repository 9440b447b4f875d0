#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <thread>
#include <vector>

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

// Runs work(i, worker) for every i below count on up to `threads` threads (the caller's
// among them, as worker 0), handing out indices in order; stops handing out work once
// `stop` is requested. `worker` tells a task which thread runs it, for per-thread buffers.
template <typename Work>
void forEachParallel(std::size_t count, int threads, std::stop_token stop, const Work& work)
{
    std::atomic<std::size_t> next{0};
    auto worker = [&](std::size_t id) {
        for (std::size_t i = next++; i < count && !stop.stop_requested(); i = next++)
            work(i, id);
    };
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(threads, 1)), count);
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < n; ++t)
        pool.emplace_back(worker, t);
    worker(0);
}

}  // namespace ormelin::storage
