#include "storage/stash_coordinator.h"

#include <QCoroTimer>

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>

#include "platform/file_system.h"
#include "storage/stash_selection.h"

namespace ormelin::storage {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QVariant displayDate(const std::optional<ClutterItem::TimePoint>& date)
{
    if (!date)
        return {};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

}  // namespace

StashCoordinator::StashCoordinator(platform::Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment))
{
    moveToTrash_ = [trash = std::make_shared<platform::Trash>(environment_)](const std::filesystem::path& path) {
        return trash->move(path);
    };
}

StashCoordinator::~StashCoordinator()
{
    if (stopSource_)
        stopSource_->request_stop();  // the finders still running end early; nobody waits
}

void StashCoordinator::setTab(ClutterCategory tab)
{
    if (tab == tab_)
        return;
    tab_ = tab;
    emit tabChanged();
    emit currentItemsChanged();
}

std::vector<ClutterItem> StashCoordinator::currentItems() const
{
    auto it = items_.find(tab_);
    return it == items_.end() ? std::vector<ClutterItem>{} : it->second;
}

std::int64_t StashCoordinator::totalBytes(ClutterCategory category) const
{
    auto it = items_.find(category);
    if (it == items_.end())
        return 0;
    std::int64_t total = 0;
    for (const auto& item : it->second)
        total += item.sizeBytes;
    return total;
}

std::vector<ClutterItem> StashCoordinator::selectedItems() const
{
    std::vector<ClutterItem> selected;
    auto it = items_.find(tab_);
    if (it == items_.end())
        return selected;
    for (const auto& item : it->second) {
        if (selectedIDs_.count(item.id))
            selected.push_back(item);
    }
    return selected;
}

void StashCoordinator::scan()
{
    if (scanRunning_)
        return;
    scanRunning_ = true;
    const auto generation = ++generation_;
    stopSource_ = std::make_unique<std::stop_source>();
    setState(Scanning{largeFilesStage});
    clearResults();
    runScan(generation, stopSource_->get_token());
}

QCoro::Task<> StashCoordinator::runScan(std::uint64_t generation, std::stop_token stop)
{
    QPointer<StashCoordinator> self(this);
    // The workers get copies: they never touch the coordinator.
    const auto environment = environment_;
    const auto large = largeFiles;
    const auto copies = duplicates;
    const auto alike = similarImages;
    const auto folder = downloads;
    struct Stage {
        const char* text;
        ClutterCategory category;
        std::function<std::vector<ClutterItem>()> work;
    };
    const Stage stages[] = {
        {largeFilesStage, ClutterCategory::largeFiles, [=] { return large.scan(environment, stop); }},
        {duplicatesStage, ClutterCategory::duplicates, [=] { return copies.scan(environment, stop); }},
        {similarImagesStage, ClutterCategory::similarImages, [=] { return alike.scan(environment, stop); }},
        {downloadsStage, ClutterCategory::downloads, [=] { return folder.scan(environment, stop); }},
    };
    // Results always arrive from the event loop, never inside scan() itself, even when a
    // stage finishes before it is awaited.
    auto firstTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await firstTurn;
    if (!self || generation_ != generation)
        co_return;
    for (const auto& stage : stages) {
        setState(Scanning{stage.text});
        auto future = QtConcurrent::run(stage.work);
        auto found = co_await future;
        if (!self || generation_ != generation)
            co_return;  // reset (or gone) meanwhile: the result is dropped
        setItems(stage.category, std::move(found));
    }
    scanRunning_ = false;
    stopSource_.reset();
    setState(Ready{});
}

void StashCoordinator::reset()
{
    if (stopSource_)
        stopSource_->request_stop();
    stopSource_.reset();
    ++generation_;
    scanRunning_ = false;
    clearResults();
    setState(Idle{});
}

void StashCoordinator::clearResults()
{
    items_.clear();
    emit itemsChanged();
    emit currentItemsChanged();
    setSelection({});
    setLastFreedBytes(0);
    if (!trashFailures_.empty()) {
        trashFailures_.clear();
        emit trashFailuresChanged();
    }
}

void StashCoordinator::toggle(const std::string& id)
{
    auto ids = selectedIDs_;
    if (!ids.erase(id))
        ids.insert(id);
    setSelection(std::move(ids));
}

void StashCoordinator::smartSelect()
{
    if (tab_ != ClutterCategory::duplicates && tab_ != ClutterCategory::similarImages)
        return;
    setSelection(smartSelection(currentItems()));
}

void StashCoordinator::trashSelected()
{
    auto selected = selectedItems();
    if (selected.empty())
        return;
    std::int64_t freed = 0;
    std::set<std::string> trashed;
    std::vector<std::filesystem::path> moved;
    std::vector<TrashFailure> failures;
    for (const auto& item : selected) {
        if (trashed.count(item.id))
            continue;  // listed twice: moved already
        platform::TrashMove result;
        try {
            result = moveToTrash_(item.url);
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        if (result.ok()) {
            freed += item.sizeBytes;
            trashed.insert(item.id);
            moved.push_back(item.url);
        } else {
            failures.push_back({item.id, result.error.empty() ? "Could not move it to the Trash." : result.error});
        }
    }
    if (!moved.empty()) {
        auto removed = removeMoved(items_, moved);
        auto ids = selectedIDs_;
        for (const auto& id : trashed)
            ids.erase(id);
        // Members of groups that fell apart leave the selection unless still listed elsewhere.
        for (const auto& id : removed) {
            bool listed = std::any_of(items_.begin(), items_.end(), [&](const auto& entry) {
                return std::any_of(entry.second.begin(), entry.second.end(),
                                   [&](const ClutterItem& item) { return item.id == id; });
            });
            if (!listed)
                ids.erase(id);
        }
        emit itemsChanged();
        emit currentItemsChanged();
        setSelection(std::move(ids));
    }
    setLastFreedBytes(freed);
    trashFailures_ = std::move(failures);
    emit trashFailuresChanged();
}

QString StashCoordinator::displayId(const std::string& id)
{
    return QString::fromLatin1(QByteArray::fromStdString(id).toPercentEncoding("/"));
}

void StashCoordinator::toggleDisplayId(const QString& displayId)
{
    toggle(QByteArray::fromPercentEncoding(displayId.toLatin1()).toStdString());
}

bool StashCoordinator::isSelected(const QString& displayId) const
{
    return selectedIDs_.count(QByteArray::fromPercentEncoding(displayId.toLatin1()).toStdString()) > 0;
}

qint64 StashCoordinator::totalBytesFor(const QString& categoryTitle) const
{
    auto category = clutterCategoryFromRawValue(categoryTitle.toStdString());
    return category ? totalBytes(*category) : 0;
}

QString StashCoordinator::phaseName() const
{
    static const char* const names[] = {"idle", "scanning", "ready", "error"};
    return QString::fromLatin1(names[state_.index()]);
}

QString StashCoordinator::stageText() const
{
    if (auto* scanning = std::get_if<Scanning>(&state_))
        return fromUtf8(scanning->stage);
    return {};
}

QString StashCoordinator::errorMessage() const
{
    if (auto* error = std::get_if<Error>(&state_))
        return fromUtf8(error->message);
    return {};
}

QString StashCoordinator::tabTitle() const
{
    return fromUtf8(rawValue(tab_));
}

void StashCoordinator::setTabTitle(const QString& title)
{
    if (auto category = clutterCategoryFromRawValue(title.toStdString()))
        setTab(*category);
}

QVariantList StashCoordinator::currentItemsForDisplay() const
{
    QVariantList list;
    auto it = items_.find(tab_);
    if (it == items_.end())
        return list;
    for (const auto& item : it->second) {
        QVariantMap row;
        row["id"] = displayId(item.id);
        row["name"] = QString::fromStdString(platform::displayName(item.url.filename()));
        row["path"] = QString::fromStdString(platform::displayName(item.url));
        row["sizeBytes"] = qint64(item.sizeBytes);
        row["modified"] = displayDate(item.modified);
        row["lastAccessed"] = displayDate(item.lastAccessed);
        row["groupKey"] = item.groupKey ? fromUtf8(*item.groupKey) : QString();
        row["selected"] = selectedIDs_.count(item.id) > 0;
        list.push_back(row);
    }
    return list;
}

QVariantList StashCoordinator::categoriesForDisplay() const
{
    QVariantList list;
    for (auto category : allClutterCategories) {
        auto it = items_.find(category);
        QVariantMap row;
        row["title"] = fromUtf8(rawValue(category));
        row["found"] = it != items_.end();
        row["count"] = it == items_.end() ? 0 : int(it->second.size());
        row["totalBytes"] = qint64(totalBytes(category));
        list.push_back(row);
    }
    return list;
}

int StashCoordinator::selectedCount() const
{
    return int(selectedItems().size());
}

qint64 StashCoordinator::selectedBytes() const
{
    std::int64_t total = 0;
    for (const auto& item : selectedItems())
        total += item.sizeBytes;
    return total;
}

QStringList StashCoordinator::trashFailuresForDisplay() const
{
    QStringList lines;
    for (const auto& failure : trashFailures_) {
        lines << QString::fromStdString(platform::displayName(std::filesystem::path(failure.id)).append(": ")
                                            .append(failure.reason));
    }
    return lines;
}

void StashCoordinator::setState(State state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    emit stateChanged();
}

void StashCoordinator::setItems(ClutterCategory category, std::vector<ClutterItem> list)
{
    items_[category] = std::move(list);
    emit itemsChanged();
    if (category == tab_)
        emit currentItemsChanged();
}

void StashCoordinator::setSelection(std::set<std::string> ids)
{
    if (ids == selectedIDs_)
        return;
    selectedIDs_ = std::move(ids);
    emit selectionChanged();
    emit currentItemsChanged();
}

void StashCoordinator::setLastFreedBytes(std::int64_t bytes)
{
    if (bytes == lastFreedBytes_)
        return;
    lastFreedBytes_ = bytes;
    emit lastFreedBytesChanged();
}

}  // namespace ormelin::storage
