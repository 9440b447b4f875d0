#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <thread>
#include <vector>

namespace ormelin::platform {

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

}  // namespace ormelin::platform
