#pragma once

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/walker.h"
#include "support/fixture_tree.h"

namespace ormelin::cleanup::test {

using namespace std::chrono_literals;
using ormelin::test::KiB;
using ormelin::test::MiB;
using Clock = std::chrono::system_clock;

// One block of the file systems tests run on, and one day.
inline constexpr std::int64_t block = 4 * KiB;
inline constexpr auto day = std::chrono::hours(24);

// A fixed moment for tests that look at dates.
inline Clock::time_point fixedNow()
{
    return Clock::time_point(std::chrono::seconds(1'800'000'000));
}

// A running-application registry that lists nothing, read at the fixed moment.
inline std::shared_ptr<RunningAppRegistry> nothingRunning()
{
    return std::make_shared<RunningAppRegistry>([] { return std::vector<std::string>{}; }, [] { return fixedNow(); });
}

inline JunkNode leaf(std::string name, std::int64_t size, bool selected = true, bool excluded = false)
{
    return JunkNode{
        .url = std::filesystem::path("/nowhere") / name,
        .displayName = name,
        .kind = JunkNode::Kind::appCache,
        .sizeBytes = size,
        .isSelected = selected,
        .isExcludedByRule = excluded,
    };
}

inline JunkNode group(std::string name, std::vector<JunkNode> children, bool selected = true)
{
    return JunkNode{
        .url = std::filesystem::path(name),
        .displayName = name,
        .kind = JunkNode::Kind::appCache,
        .sizeBytes = 0,
        .children = std::move(children),
        .isSelected = selected,
    };
}

// Makes `folder` below `base` take exactly `total` bytes as du counts it, the measure of an
// item a scan offers: the folder, then one file in it, `file`, holding what the folder's own
// blocks leave. The scanners' size thresholds are judged on that measure. The file's path.
inline std::filesystem::path addFolderTaking(const std::filesystem::path& base, const std::string& folder,
                                             std::int64_t total, const std::string& file = "data.bin")
{
    ormelin::test::writeFixtureEntry(base, {folder, ormelin::test::Folder{}});
    const auto own = platform::allocatedSize(base / folder);
    return ormelin::test::writeFixtureEntry(base, {folder + "/" + file, total - own});
}

inline std::vector<std::string> names(const std::vector<JunkNode>& nodes)
{
    std::vector<std::string> out;
    for (const auto& node : nodes)
        out.push_back(node.displayName);
    return out;
}

// Collects the locations a scanner reports (from any thread).
struct LocationLog {
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;

    LocationCallback callback()
    {
        return [this](const std::filesystem::path& path) {
            std::lock_guard lock(mutex);
            paths.push_back(path);
        };
    }
    std::vector<std::string> relativeTo(const std::filesystem::path& base)
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const auto& path : paths)
            out.push_back(path.lexically_relative(base).generic_string());
        return out;
    }
};

// A scanner whose behaviour a test scripts: reports its locations, then returns its nodes,
// throws, or waits until released or stopped.
class FakeScanner : public JunkScanner {
public:
    FakeScanner(CleanupCategory category, std::vector<JunkNode> nodes = {}) : category_(category), nodes_(std::move(nodes)) {}

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override
    {
        ++calls;
        if (during)
            during(progress);
        for (const auto& location : locations)
            progress(location);
        if (waitForRelease) {
            while (!released.load() && !stop.stop_requested())
                std::this_thread::sleep_for(1ms);
            if (stop.stop_requested() && !released.load()) {
                sawStop = true;
                throw ScanCancelled();
            }
        }
        if (error)
            throw std::runtime_error(*error);
        return nodes_;
    }

    std::vector<std::filesystem::path> locations;
    std::function<void(const LocationCallback&)> during;  // runs at the start of every scan
    std::optional<std::string> error;
    bool waitForRelease = false;
    std::atomic<bool> released{false};
    std::atomic<bool> sawStop{false};
    std::atomic<int> calls{0};

private:
    CleanupCategory category_;
    std::vector<JunkNode> nodes_;
};

// Keeps every thread of the global pool busy until released, so work handed to the pool
// after it waits: a flow can be held at "the worker has not finished yet".
class PoolBlocker {
public:
    PoolBlocker()
    {
        auto* pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([flag = released_] { flag->wait(false); });
    }
    ~PoolBlocker() { release(); }
    void release()
    {
        released_->store(true);
        released_->notify_all();
    }

private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace ormelin::cleanup::test
