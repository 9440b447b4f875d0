#include "screens/storage/stash_view_model.h"

#include <QVariantMap>

#include "platform/file_manager.h"
#include "screens/storage/stash_category_table.h"
#include "screens/storage/trash_texts.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::storage {

using ormelin::storage::ClutterCategory;
using ormelin::storage::StashCoordinator;
using ormelin::storage::StashItemListModel;

namespace {

std::optional<ClutterCategory> categoryOf(const QString& title)
{
    return ormelin::storage::clutterCategoryFromRawValue(title.toStdString());
}

bool isGrouped(ClutterCategory category)
{
    return category == ClutterCategory::duplicates || category == ClutterCategory::similarImages;
}

}  // namespace

StashViewModel::StashViewModel(QObject* parent) : QObject(parent), items_(new StashVisibleItemsModel(this))
{
    connect(items_, &StashVisibleItemsModel::layoutRebuilt, this, &StashViewModel::contentChanged);
}

void StashViewModel::setCoordinator(StashCoordinator* coordinator)
{
    if (coordinator == coordinator_)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        connect(coordinator_, &StashCoordinator::stateChanged, this, [this] {
            emit stateChanged();
            emit contentChanged();
        });
        connect(coordinator_, &StashCoordinator::tabChanged, this, [this] {
            items_->setGrouped(isGrouped(tab()));
            emit tabChanged();
            emit chipsChanged();
        });
        connect(coordinator_, &StashCoordinator::itemsChanged, this, [this] {
            emit chipsChanged();
            emit statsChanged();
        });
        connect(coordinator_, &StashCoordinator::currentItemsChanged, this, &StashViewModel::statsChanged);
        connect(coordinator_, &StashCoordinator::selectionChanged, this, &StashViewModel::statsChanged);
        connect(coordinator_, &StashCoordinator::trashingChanged, this, &StashViewModel::outcomeChanged);
        connect(coordinator_, &StashCoordinator::trashProgressChanged, this, &StashViewModel::outcomeChanged);
        connect(coordinator_, &StashCoordinator::lastFreedBytesChanged, this, &StashViewModel::outcomeChanged);
        connect(coordinator_, &StashCoordinator::trashFailuresChanged, this, &StashViewModel::outcomeChanged);
        items_->setGrouped(isGrouped(tab()));
        items_->setSource(coordinator_->currentItemsModel(), &coordinator_->selectedIDs());
    } else {
        items_->setSource(nullptr, nullptr);
    }
    emit coordinatorChanged();
    emit stateChanged();
    emit contentChanged();
    emit tabChanged();
    emit chipsChanged();
    emit statsChanged();
    emit outcomeChanged();
}

ClutterCategory StashViewModel::tab() const
{
    return coordinator_ ? coordinator_->tab() : ClutterCategory::largeFiles;
}

// --- Faces and states ---

QString StashViewModel::face() const
{
    return phase() == QLatin1String("idle") ? QStringLiteral("home") : QStringLiteral("detail");
}

QString StashViewModel::phase() const
{
    return coordinator_ ? coordinator_->phaseName() : QStringLiteral("idle");
}

QString StashViewModel::stageText() const
{
    return coordinator_ ? coordinator_->stageText() : QString();
}

QString StashViewModel::errorMessage() const
{
    return coordinator_ ? coordinator_->errorMessage() : QString();
}

QString StashViewModel::content() const
{
    const QString state = phase();
    if (state == QLatin1String("scanning"))
        return QStringLiteral("progress");
    if (state == QLatin1String("error") || state == QLatin1String("idle"))
        return state;
    return items_->itemCount() > 0 ? QStringLiteral("list") : QStringLiteral("empty");
}

QVariantList StashViewModel::categories()
{
    QVariantList list;
    for (auto category : ormelin::storage::allClutterCategories) {
        const auto info = stashCategoryInfo(category);
        list << QVariantMap{{QStringLiteral("title"), info.title},
                            {QStringLiteral("symbol"), info.symbol},
                            {QStringLiteral("tint"), info.tint},
                            {QStringLiteral("blurb"), info.blurb}};
    }
    return list;
}

// --- Detail header, category bar, stats ---

QString StashViewModel::tabTitle() const
{
    return stashCategoryInfo(tab()).title;
}

QString StashViewModel::tabSymbol() const
{
    return stashCategoryInfo(tab()).symbol;
}

QString StashViewModel::tabTint() const
{
    return stashCategoryInfo(tab()).tint;
}

QString StashViewModel::tabBlurb() const
{
    return stashCategoryInfo(tab()).blurb;
}

QVariantList StashViewModel::chips() const
{
    QVariantList list;
    for (auto category : ormelin::storage::allClutterCategories) {
        const auto info = stashCategoryInfo(category);
        QString badge;
        if (coordinator_) {
            auto found = coordinator_->items().find(category);
            if (found != coordinator_->items().end() && !found->second.empty())
                badge = QString::number(found->second.size());
        }
        list << QVariantMap{{QStringLiteral("title"), info.title},
                            {QStringLiteral("symbol"), info.symbol},
                            {QStringLiteral("isCurrent"), category == tab()},
                            {QStringLiteral("badge"), badge}};
    }
    return list;
}

QString StashViewModel::selectedBytesText() const
{
    return ui::formatByteCount(coordinator_ ? coordinator_->selectedBytes() : 0);
}

QVariantList StashViewModel::stats() const
{
    const auto count = coordinator_ ? coordinator_->currentItemsModel()->count() : 0;
    const auto selected = coordinator_ ? coordinator_->selectedIDs().size() : 0;
    auto cell = [](const char* label, const QString& value) {
        return QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)}, {QStringLiteral("value"), value}};
    };
    return {cell("ITEMS", QString::number(count)),
            cell("SIZE", ui::formatByteCount(coordinator_ ? coordinator_->currentTotalBytes() : 0)),
            cell("SELECTED", QString::number(selected)), cell("RECLAIM", selectedBytesText())};
}

void StashViewModel::setSearch(const QString& search)
{
    if (search == search_)
        return;
    search_ = search;
    items_->setSearch(search);
    emit searchChanged();
}

QString StashViewModel::idleText() const
{
    return QStringLiteral("Tap Scan now to look at %1.").arg(tabTitle().toLower());
}

QString StashViewModel::emptyTitle() const
{
    const bool none = !coordinator_ || coordinator_->currentItemsModel()->count() == 0;
    return none ? QStringLiteral("How did you keep it this tidy?") : QStringLiteral("No matches for that search.");
}

QString StashViewModel::emptyLine() const
{
    const bool none = !coordinator_ || coordinator_->currentItemsModel()->count() == 0;
    return none ? QStringLiteral("There is no %1 to be found.").arg(tabTitle().toLower()) : QString();
}

// --- Footer ---

QString StashViewModel::summaryText() const
{
    const auto selected = coordinator_ ? coordinator_->selectedIDs().size() : 0;
    if (selected == 0)
        return QStringLiteral("Select items to clean up.");
    return QStringLiteral("%1 selected \u00b7 %2").arg(selected).arg(selectedBytesText());
}

bool StashViewModel::showsSmartSelect() const
{
    return isGrouped(tab());
}

QString StashViewModel::moveTitle() const
{
    return QStringLiteral("Move %1 to Trash").arg(selectedBytesText());
}

bool StashViewModel::moveEnabled() const
{
    return coordinator_ && !coordinator_->selectedIDs().empty() && !coordinator_->isTrashing();
}

TrashMoveOutcome StashViewModel::outcome() const
{
    return TrashMoveOutcome::of(coordinator_.data(), [](std::int64_t bytes) { return ui::formatByteCount(bytes); });
}

QString StashViewModel::confirmTitle() const
{
    return confirming_ ? trash_texts::confirmationTitle(coordinator_->selectedCount()) : QString();
}

QString StashViewModel::confirmText() const
{
    if (!confirming_)
        return {};
    return trash_texts::confirmationText(coordinator_->selectedCount(), selectedBytesText(),
                                         items_->hiddenSelectedCount());
}

// --- Actions ---

void StashViewModel::open(const QString& categoryTitle)
{
    if (!coordinator_)
        return;
    if (auto category = categoryOf(categoryTitle))
        coordinator_->setTab(*category);
    coordinator_->scan();
}

void StashViewModel::runFullScan()
{
    if (coordinator_)
        coordinator_->scan();
}

void StashViewModel::scanNow()
{
    runFullScan();
}

void StashViewModel::rescan()
{
    if (!coordinator_)
        return;
    coordinator_->reset();
    coordinator_->scan();
}

void StashViewModel::goBack()
{
    if (coordinator_)
        coordinator_->reset();
}

void StashViewModel::cancelScan()
{
    goBack();
}

void StashViewModel::selectCategory(const QString& categoryTitle)
{
    if (!coordinator_)
        return;
    if (auto category = categoryOf(categoryTitle)) {
        coordinator_->setTab(*category);
        coordinator_->clearSelection();
    }
}

void StashViewModel::toggle(const QString& itemId)
{
    if (coordinator_)
        coordinator_->toggleDisplayId(itemId);
}

void StashViewModel::smartSelect()
{
    if (coordinator_)
        coordinator_->smartSelect();
}

void StashViewModel::reveal(const QString& itemId) const
{
    platform::revealInFileManager(std::filesystem::path(StashItemListModel::idOfDisplayId(itemId)));
}

void StashViewModel::askToMove()
{
    if (!moveEnabled() || coordinator_->selectedCount() == 0)
        return;
    confirming_ = true;
    emit confirmationChanged();
}

void StashViewModel::confirm()
{
    if (!confirming_)
        return;
    confirming_ = false;
    emit confirmationChanged();
    if (coordinator_)
        coordinator_->trashSelected();
}

void StashViewModel::dismissConfirmation()
{
    if (!confirming_)
        return;
    confirming_ = false;
    emit confirmationChanged();
}

}  // namespace ormelin::screens::storage
