#include "cleanup/engine/scan_engine.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <climits>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "cleanup/engine/scan_support.h"
#include "platform/file_system.h"

namespace ormelin::cleanup {

ScanEngine::ScanEngine(std::shared_ptr<ScannerRegistry> registry) : registry_(std::move(registry))
{
}

std::shared_ptr<ScanEngine> ScanEngine::shared()
{
    static const auto engine = std::make_shared<ScanEngine>(ScannerRegistry::shared());
    return engine;
}

namespace {

// What a progress record shows of a location: its display text, or for a path longer than
// the system names at once (PATH_MAX), "…/" and its last components up to that length. A
// walk far below PATH_MAX reports every entry: converting the whole path each time would
// cost the scan more than the walk, and hold as much again.
std::string shownLocation(const std::filesystem::path& location)
{
    constexpr std::size_t longest = PATH_MAX;
    const std::string& text = location.native();
    if (text.size() <= longest)
        return platform::displayName(location);
    const auto cut = text.find('/', text.size() - longest);
    if (cut == std::string::npos || cut + 1 == text.size())
        return "\u2026";
    return "\u2026/" + platform::displayName(std::filesystem::path(text.substr(cut + 1)));
}

}  // namespace

ScanResult ScanEngine::scan(const ProgressCallback& progress, std::stop_token stop) const
{
    const auto scanners = registry_->scanners();
    const int count = static_cast<int>(scanners.size());

    std::stop_source group;
    std::stop_callback forwardStop(stop, [&group] { group.request_stop(); });

    std::mutex mutex;
    // Reports are self-contained, so a location reported at the last moment cannot reach
    // freed state.
    const auto reportMutex = std::make_shared<std::mutex>();
    std::vector<std::pair<CleanupCategory, std::vector<JunkNode>>> finished;  // in finishing order
    std::exception_ptr firstError;

    {
        std::vector<std::jthread> workers;
        workers.reserve(scanners.size());
        for (int index = 0; index < count; ++index) {
            workers.emplace_back([&, index] {
                const auto& scanner = scanners[std::size_t(index)];
                const auto category = scanner->category();
                const LocationCallback report = [progress, reportMutex, index, category,
                                                 count](const std::filesystem::path& location) {
                    if (!progress)
                        return;
                    ScanProgress record{
                        .currentPath = shownLocation(location),
                        .currentCategory = category,
                        .categoriesScanned = index,
                        .totalCategories = count,
                    };
                    std::lock_guard lock(*reportMutex);
                    progress(record);
                };
                try {
                    auto nodes = scanner->scan(report, group.get_token());
                    std::lock_guard lock(mutex);
                    finished.emplace_back(category, std::move(nodes));
                } catch (...) {
                    std::lock_guard lock(mutex);
                    if (!firstError)
                        firstError = std::current_exception();
                    group.request_stop();
                }
            });
        }
    }  // every scanner has finished here

    if (firstError)
        std::rethrow_exception(firstError);
    ScanResult result;
    for (auto& [category, nodes] : finished) {
        if (!nodes.empty())
            result[category] = std::move(nodes);
    }
    countLinkedFilesOnce(result);
    return result;
}

namespace {

// What the callback of throttledTo shares with the deliveries on the context's thread.
struct Throttle {
    using Clock = std::chrono::steady_clock;

    std::mutex mutex;
    std::optional<ScanProgress> waiting;  // the newest record not yet delivered
    bool scheduled = false;               // a delivery is queued or timed

    // Read and written on the context's thread only.
    std::shared_ptr<QObject> relay;  // lives on the context's thread; deliveries run there
    QPointer<QObject> receiver;
    ScanEngine::ProgressCallback callback;
    std::chrono::milliseconds interval{0};
    std::optional<Clock::time_point> lastDelivery;

    // On any thread.
    static void offer(const std::shared_ptr<Throttle>& throttle, const ScanProgress& record)
    {
        {
            std::lock_guard lock(throttle->mutex);
            if (throttle->waiting)
                *throttle->waiting = record;  // keeps the text's buffer
            else
                throttle->waiting = record;
            if (throttle->scheduled)
                return;
            throttle->scheduled = true;
        }
        QMetaObject::invokeMethod(throttle->relay.get(), [throttle] { deliver(throttle); }, Qt::QueuedConnection);
    }

    // On the context's thread: hands over the newest record, or waits for the rest of the
    // interval since the last delivery first.
    static void deliver(const std::shared_ptr<Throttle>& throttle)
    {
        const auto now = Clock::now();
        if (throttle->lastDelivery && now < *throttle->lastDelivery + throttle->interval) {
            const auto rest =
                std::chrono::ceil<std::chrono::milliseconds>(*throttle->lastDelivery + throttle->interval - now);
            QTimer::singleShot(rest, Qt::PreciseTimer, throttle->relay.get(), [throttle] { deliver(throttle); });
            return;
        }
        std::optional<ScanProgress> record;
        {
            std::lock_guard lock(throttle->mutex);
            record.swap(throttle->waiting);
            throttle->scheduled = false;
        }
        if (!record)
            return;
        throttle->lastDelivery = now;
        if (throttle->receiver && throttle->callback)
            throttle->callback(*record);
    }
};

}  // namespace

ScanEngine::ProgressCallback ScanEngine::throttledTo(QObject* context, std::chrono::milliseconds interval,
                                                     ProgressCallback callback)
{
    auto throttle = std::make_shared<Throttle>();
    // The relay receives the queued deliveries and their timers on the context's thread; it
    // is deleted there once the last copy of the returned callback and the last pending
    // delivery are gone.
    throttle->relay = std::shared_ptr<QObject>(new QObject, [](QObject* object) { object->deleteLater(); });
    if (context)
        throttle->relay->moveToThread(context->thread());
    throttle->receiver = context;
    throttle->callback = std::move(callback);
    throttle->interval = interval;
    return [throttle](const ScanProgress& record) { Throttle::offer(throttle, record); };
}

void ScanEngine::countLinkedFilesOnce(ScanResult& result)
{
    // Leaves are visited depth first in category order; a leaf left without a byte of its
    // own is no longer offered (no scanner offers an empty item), nor a group left empty.
    LinkedFileLedger ledger;
    std::function<bool(JunkNode&)> keep = [&](JunkNode& node) {
        if (node.isLeaf()) {
            if (node.linkedFiles.empty())
                return true;
            node.sizeBytes = ledger.sizeWithout(node.sizeBytes, node.linkedFiles);
            ledger.count(node.linkedFiles);
            return node.sizeBytes >= 1;
        }
        std::erase_if(node.children, [&](JunkNode& child) { return !keep(child); });
        return !node.children.empty();
    };
    for (auto it = result.begin(); it != result.end();) {
        std::erase_if(it->second, [&](JunkNode& node) { return !keep(node); });
        it = it->second.empty() ? result.erase(it) : std::next(it);
    }
}

}  // namespace ormelin::cleanup
