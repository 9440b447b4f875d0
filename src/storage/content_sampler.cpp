/*
 * Takes samples of listed files on helper threads while the listing goes on. The listing thread
 * collects files in pending_ and moves them, a batch at a time, into the shared queue_. Each
 * helper, and finally the thread calling finish(), runs work(): it takes files from the queue,
 * samples them outside the lock with its own BatchSampler, and appends the results to results_.
 * close() sets listed_, so the workers return once the queue is empty; finish() must come after
 * the last add().
 */
#include "storage/content_sampler.h"

#include <algorithm>
#include <iterator>

namespace ormelin::storage {

ContentSampler::ContentSampler(const ContentPartition& partition, int helpers, std::stop_token stop)
    : partition_(partition), stop_(std::move(stop))
{
    // Each helper starts in work() at once and waits there until files are handed over or the
    // listing is closed.
    for (int i = 0; i < helpers; ++i)
        helpers_.emplace_back([this] { work(); });
}

ContentSampler::~ContentSampler()
{
    // Helpers still queued drain the queue and return; helpers_ is the last member declared, so
    // the jthreads are joined before the mutex and queue they use are destroyed.
    close();
}

void ContentSampler::add(std::size_t index, const ContentCandidate& file)
{
    pending_.emplace_back(index, &file);
    // With batch at 32, the helpers are woken once per 32 files added.
    if (pending_.size() >= batch)
        handOver();
}

std::vector<std::optional<std::uint64_t>> ContentSampler::finish(std::size_t fileCount)
{
    // Files still held in pending_ must reach the queue before close(), or no worker would ever
    // see them.
    handOver();
    close();
    // The calling thread samples alongside the helpers, so with no helpers every file is sampled
    // here.
    work();
    helpers_.clear();  // joins
    // Indices never added keep an empty sample, since the vector starts with fileCount empty
    // entries.
    std::vector<std::optional<std::uint64_t>> samples(fileCount);
    if (stop_.stop_requested())
        return samples;
    // results_ is read without the lock: every worker has returned and been joined by now.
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
    // Notifying after the lock is released lets a woken helper take the mutex at once.
    wake_.notify_all();
}

void ContentSampler::close()
{
    {
        std::lock_guard lock(mutex_);
        // After this no more files arrive, so a worker that finds the queue empty returns instead
        // of waiting.
        listed_ = true;
    }
    wake_.notify_all();
}

void ContentSampler::work()
{
    ContentPartition::BatchSampler reader(partition_);
    std::vector<Item> taken;
    std::vector<const ContentCandidate*> files;
    std::vector<std::optional<std::uint64_t>> samples;
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> sampled;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The results of the batch just sampled are stored under the lock at the top of the loop,
        // so the last batch is saved too, before the return below.
        results_.insert(results_.end(), sampled.begin(), sampled.end());
        // The wait also ends when stop is requested; the return below then drops whatever is still
        // queued.
        wake_.wait(lock, stop_, [&] { return !queue_.empty() || listed_; });
        if (queue_.empty() || stop_.stop_requested())
            return;
        // Up to a batch at a time (read together), fewer as the queue runs short, so the
        // helpers share its last files.
        const std::size_t take = std::clamp(queue_.size() / 4, batch / 4, batch);
        // For example, with 200 queued files take is 32, with 60 it is 15, and with 20 it is 8
        // (the floor of batch / 4).
        taken.clear();
        while (!queue_.empty() && taken.size() < take) {
            taken.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        // Sampling runs without the lock, so other helpers and the listing thread are not held up
        // while files are read.
        lock.unlock();
        files.clear();
        for (const auto& item : taken)
            files.push_back(item.second);
        samples.resize(files.size());
        reader.sample(files, samples);
        sampled.clear();
        for (std::size_t k = 0; k < taken.size(); ++k)
            sampled.emplace_back(taken[k].first, samples[k]);
        lock.lock();
    }
}

}  // namespace ormelin::storage
