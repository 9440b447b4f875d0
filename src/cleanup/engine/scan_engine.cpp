#include "cleanup/engine/scan_engine.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <exception>
#include <mutex>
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
                        .currentPath = platform::displayName(location),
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

ScanEngine::ProgressCallback ScanEngine::deliveredTo(QObject* context, ProgressCallback callback)
{
    // A relay on the context's thread receives the queued calls; it lives as long as any
    // copy of the returned callback and is then deleted on its own thread.
    std::shared_ptr<QObject> relay(new QObject, [](QObject* object) { object->deleteLater(); });
    if (context)
        relay->moveToThread(context->thread());
    QPointer<QObject> receiver(context);
    return [relay, receiver, callback = std::move(callback)](const ScanProgress& record) {
        QMetaObject::invokeMethod(
            relay.get(),
            [receiver, callback, record] {
                if (receiver && callback)
                    callback(record);
            },
            Qt::QueuedConnection);
    };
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
