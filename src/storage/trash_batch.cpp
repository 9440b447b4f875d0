#include "storage/trash_batch.h"

#include <set>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include "platform/log_categories.h"

namespace ormelin::storage {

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
            result.freedBytes += item.sizeBytes;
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
