#include "storage/trash_batch.h"

#include <set>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include "platform/file_system.h"
#include "platform/log_categories.h"
#include "platform/walk_error.h"
#include "platform/walker.h"

namespace ormelin::storage {

namespace {

// What a moved item takes where it landed, as du counts it; its listed size when the mover
// did not say where it went or it cannot be read there. The item has moved whatever this
// finds: a walk that fails there (out of descriptors) leaves the listed size, never a
// smaller one, and the move stands.
std::int64_t measuredWhereLanded(const TrashBatch::Item& item, const std::filesystem::path& landed,
                                 std::stop_token stop)
{
    if (landed.empty())
        return item.sizeBytes;
    const auto info = platform::fileInfo(landed);
    if (!info)
        return item.sizeBytes;
    try {
        return platform::diskUsage(landed, *info, {}, std::move(stop));
    } catch (const platform::WalkError& error) {
        qCWarning(storageLog).noquote() << "What moved to" << QFile::decodeName(landed.c_str())
                                        << "could not be measured there, so its listed size counts:"
                                        << QString::fromStdString(error.what());
        return item.sizeBytes;
    }
}

}  // namespace

TrashBatch::Result TrashBatch::run(const std::vector<Item>& items, const Mover& mover,
                                   std::chrono::milliseconds reportInterval, std::stop_token stop,
                                   const std::function<void(Progress)>& report)
{
    Result result;
    std::set<std::filesystem::path> moved;
    auto lastReport = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (stop.stop_requested())
            break;
        const auto& item = items[i];
        if (moved.count(item.url))
            continue;  // listed twice: moved already
        platform::TrashMove move;
        try {
            move = mover(item);
        } catch (const std::exception& e) {
            move.error = e.what();
        }
        if (move.ok()) {
            result.freedBytes += measuredWhereLanded(item, move.trashed, stop);
            moved.insert(item.url);
            result.moved.push_back(i);
            result.landed.push_back(std::move(move.trashed));
        } else {
            result.failures.push_back({i, move.error.empty() ? "Could not move it to the Trash." : move.error});
            qCWarning(storageLog).noquote() << "Could not move" << QFile::decodeName(item.url.c_str()) << "to the Trash:"
                                            << QString::fromStdString(result.failures.back().reason);
        }
        const auto now = std::chrono::steady_clock::now();
        if (report && now - lastReport >= reportInterval) {
            lastReport = now;
            report({.done = int(i + 1), .total = int(items.size())});
        }
    }
    return result;
}

TrashBatch::Mover TrashBatch::toTrash(const platform::Environment& environment)
{
    return [trash = std::make_shared<const platform::Trash>(environment)](const Item& item) {
        return trash->moveListed(item.listing, item.url);
    };
}

std::function<void(TrashBatch::Progress)> TrashBatch::reportOnGuiThread(std::function<void(Progress)> apply)
{
    return [apply = std::move(apply)](Progress progress) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [apply, progress] { apply(progress); }, Qt::QueuedConnection);
    };
}

}  // namespace ormelin::storage
