#include "storage/content_sampler.h"

#include <iterator>

namespace ormelin::storage {

ContentSampler::ContentSampler(const ContentPartition& partition, int helpers, std::stop_token stop)
    : partition_(partition), stop_(std::move(stop))
{
    for (int i = 0; i < helpers; ++i)
        helpers_.emplace_back([this] { work(); });
}

ContentSampler::~ContentSampler()
{
    close();
}

void ContentSampler::add(std::size_t index, const ContentCandidate& file)
{
    pending_.emplace_back(index, file);
    if (pending_.size() >= batch)
        handOver();
}

std::vector<std::optional<std::uint64_t>> ContentSampler::finish(std::size_t fileCount)
{
    handOver();
    close();
    work();
    helpers_.clear();  // joins
    std::vector<std::optional<std::uint64_t>> samples(fileCount);
    if (stop_.stop_requested())
        return samples;
    for (const auto& [index, sample] : results_)
        samples[index] = sample;
    return samples;
}

void ContentSampler::handOver()
{
    if (pending_.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        std::move(pending_.begin(), pending_.end(), std::back_inserter(queue_));
    }
    pending_.clear();
    wake_.notify_all();
}

void ContentSampler::close()
{
    {
        std::lock_guard lock(mutex_);
        listed_ = true;
    }
    wake_.notify_all();
}

void ContentSampler::work()
{
    std::vector<Item> taken;
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> sampled;
    std::unique_lock lock(mutex_);
    for (;;) {
        results_.insert(results_.end(), sampled.begin(), sampled.end());
        wake_.wait(lock, stop_, [&] { return !queue_.empty() || listed_; });
        if (queue_.empty() || stop_.stop_requested())
            return;
        // A few at a time, so the helpers share the last batch of the walk.
        taken.clear();
        while (!queue_.empty() && taken.size() < batch / 4) {
            taken.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        sampled.clear();
        for (const auto& [index, file] : taken)
            sampled.emplace_back(index, partition_.sample(file));
        lock.lock();
    }
}

}  // namespace ormelin::storage
