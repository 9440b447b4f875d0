#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "storage/content_partition.h"

namespace ormelin::storage {

// Samples files (ContentPartition::sample) on helper threads while a walk is still listing
// them: the duplicate finder hands a file over as soon as a second file of its size turns
// up, so by the walk's end most samples are taken. Without helpers, everything is sampled in
// finish(), on the calling thread.
class ContentSampler {
public:
    ContentSampler(const ContentPartition& partition, int helpers, std::stop_token stop);
    ~ContentSampler();  // the helpers end once the queue is empty
    ContentSampler(const ContentSampler&) = delete;
    ContentSampler& operator=(const ContentSampler&) = delete;

    // Called by the listing thread only. Files are handed over in batches, so the helpers
    // are woken a few times rather than once per file.
    void add(std::size_t index, const ContentCandidate& file);

    // Samples what is left, on the calling thread too, and returns the sample of every file
    // added, at its index (none for the others, and for all when stopped).
    std::vector<std::optional<std::uint64_t>> finish(std::size_t fileCount);

private:
    static constexpr std::size_t batch = 32;
    using Item = std::pair<std::size_t, ContentCandidate>;

    void handOver();
    void close();
    void work();

    const ContentPartition& partition_;
    std::stop_token stop_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<Item> pending_;  // the listing thread's
    std::deque<Item> queue_;     // guarded by mutex_
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> results_;  // guarded by mutex_
    bool listed_ = false;                                                          // guarded by mutex_
    std::vector<std::jthread> helpers_;
};

}  // namespace ormelin::storage
