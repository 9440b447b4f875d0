/*
 * Turns the Stash coordinator's state into what the home page and the detail screen show: the
 * face, the content panel, the chips, the stats, the footer texts and the spoken announcements.
 * The coordinator holds the scan state, the tab, the items and the selected IDs.
 * StashVisibleItemsModel filters the current tab's items by the search and, for grouped tabs,
 * groups them. Row presses and keys go through listSelection_, which yields the positions to
 * select. selectPositions then rewrites only the visible items' IDs in the coordinator's
 * selection. A move to the Trash waits for an answer in the confirmation prompt before
 * trashSelected runs.
 */
#include "screens/storage/stash_view_model.h"


#include <set>
#include <utility>

#include "platform/decoded_name.h"
#include "screens/storage/clutter_row_texts.h"
#include "screens/storage/trash_texts.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {

using ormelin::storage::ClutterCategory;
using ormelin::storage::StashCoordinator;
using ormelin::storage::StashItemListModel;

namespace {

// Only these tabs group the list and offer Smart Select.
bool isGrouped(ClutterCategory category)
{
    return category == ClutterCategory::duplicates || category == ClutterCategory::similarImages;
}

}  // namespace

StashViewModel::StashViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      items_(new StashVisibleItemsModel(this)),
      prompt_(new ui::ConfirmationPrompt(this)),
      fileManager_(new ui::FileManagerReveal(this))
{
    connect(items_, &StashVisibleItemsModel::layoutRebuilt, this, [this] {
        // Positions name other rows now: the gestures start again.
        listSelection_.reset();
        // -1 drops the keyboard row, because the old row number may now point at a different item.
        setCurrentPosition(-1);
        emit contentChanged();
    });
}

void StashViewModel::watch(StashCoordinator& source)
{
    // The content panel also depends on the phase, so a state change refreshes both.
    connect(&source, &StashCoordinator::stateChanged, this, [this] {
        emit stateChanged();
        emit contentChanged();
    });
    connect(&source, &StashCoordinator::tabChanged, this, [this] {
        // The visible model's grouping follows the tab, so it is set before the tab signal reaches
        // QML.
        items_->setGrouped(isGrouped(tab()));
        emit tabChanged();
        emit chipsChanged();
    });
    connect(&source, &StashCoordinator::itemsChanged, this, [this] {
        // New items change the chips' badges and the stats.
        emit chipsChanged();
        emit statsChanged();
    });
    connect(&source, &StashCoordinator::currentItemsChanged, this, &StashViewModel::statsChanged);
    connect(&source, &StashCoordinator::selectionChanged, this, &StashViewModel::statsChanged);
    connect(&source, &StashCoordinator::trashingChanged, this, &StashViewModel::outcomeChanged);
    connect(&source, &StashCoordinator::trashingChanged, this, [this] {
        // The outcome is spoken when move_ reports that the trashing has ended.
        if (move_.ended(coordinator()->isTrashing()))
            announce(outcome().spokenText);
    });
    connect(&source, &StashCoordinator::stateChanged, this, [this] {
        if (scan_.ended(scanning()))
            announce(std::exchange(fullScan_, false) && !failed() ? fullScanFoundText() : scanText());
    });
    connect(&source, &StashCoordinator::trashProgressChanged, this, &StashViewModel::outcomeChanged);
    connect(&source, &StashCoordinator::lastFreedBytesChanged, this, &StashViewModel::outcomeChanged);
    connect(&source, &StashCoordinator::trashFailuresChanged, this, &StashViewModel::outcomeChanged);
}

void StashViewModel::coordinatorReplaced()
{
    // Cancelling drops the pending question, so an answer given now cannot trash the new
    // coordinator's selection.
    prompt_->cancel();
    // Both followers are re-synced with whether the new coordinator is currently trashing or
    // scanning.
    move_.reset(coordinator() && coordinator()->isTrashing());
    scan_.reset(scanning());
    fullScan_ = false;
    if (auto* c = coordinator()) {
        items_->setGrouped(isGrouped(tab()));
        // The visible model reads the current items and the selected IDs through pointers, so it
        // must be pointed at the new coordinator's.
        items_->setSource(c->currentItemsModel(), &c->selectedIDs());
    } else {
        items_->setSource(nullptr, nullptr);
    }
    // Anything may differ with a new coordinator, so every signal fires.
    emit stateChanged();
    emit contentChanged();
    emit tabChanged();
    emit chipsChanged();
    emit statsChanged();
    emit outcomeChanged();
}

ClutterCategory StashViewModel::tab() const
{
    // Without a coordinator, the tab reads as large files.
    return coordinator() ? coordinator()->tab() : ClutterCategory::largeFiles;
}

QList<StashCategoryInfo> StashViewModel::categories()
{
    QList<StashCategoryInfo> list;
    for (auto category : ormelin::storage::allClutterCategories)
        list << stashCategoryInfo(category);
    return list;
}

// --- Faces and states ---

StashViewModel::Face StashViewModel::face() const
{
    // Home shows only while idle; scanning, ready and error all show the detail.
    return phase() == Phase::idle ? Face::home : Face::detail;
}

StashViewModel::Phase StashViewModel::phase() const
{
    // No coordinator reads as idle, which means the home face.
    if (!coordinator())
        return Phase::idle;
    struct Visitor {
        Phase operator()(const StashCoordinator::Idle&) const { return Phase::idle; }
        Phase operator()(const StashCoordinator::Scanning&) const { return Phase::scanning; }
        Phase operator()(const StashCoordinator::Ready&) const { return Phase::ready; }
        Phase operator()(const StashCoordinator::Error&) const { return Phase::error; }
    };
    return std::visit(Visitor{}, coordinator()->state());
}

StashViewModel::Content StashViewModel::content() const
{
    switch (phase()) {
    case Phase::scanning: return Content::progress;
    case Phase::error: return Content::error;
    case Phase::idle: return Content::idle;
    case Phase::ready: break;
    }
    // When ready, "empty" covers both a tab with no items and a search that matches nothing;
    // emptyTitle and emptyLine tell the two apart.
    return items_->itemCount() > 0 ? Content::list : Content::empty;
}

QString StashViewModel::stageText() const
{
    return coordinator() ? coordinator()->stageText() : QString();
}

QString StashViewModel::errorMessage() const
{
    return coordinator() ? ui::visibleMessage(coordinator()->errorMessage()) : QString();
}

// --- Detail header, category bar, stats ---

StashCategoryInfo StashViewModel::tabInfo() const
{
    return stashCategoryInfo(tab());
}

QList<StashChip> StashViewModel::chips() const
{
    QList<StashChip> list;
    for (auto category : ormelin::storage::allClutterCategories) {
        const auto info = stashCategoryInfo(category);
        QString badge;
        if (coordinator()) {
            auto found = coordinator()->items().find(category);
            // A category with no entry in items, or with no items in its entry, gets an empty
            // badge.
            if (found != coordinator()->items().end() && !found->second.empty())
                badge = QString::number(found->second.size());
        }
        list << StashChip{.category = category,
                          .title = info.title,
                          .symbol = info.symbol,
                          .isCurrent = category == tab(),
                          .badge = badge};
    }
    return list;
}

QString StashViewModel::selectedBytesText() const
{
    return ui::formatByteCount(coordinator() ? coordinator()->selectedBytes() : 0);
}

QList<ui::StatItem> StashViewModel::stats() const
{
    // ITEMS counts the whole current tab, not just the rows the search leaves.
    const auto count = coordinator() ? coordinator()->currentItemsModel()->count() : 0;
    const auto selected = coordinator() ? coordinator()->selectedIDs().size() : 0;
    return {{"ITEMS", QString::number(count)},
            {"SIZE", ui::formatByteCount(coordinator() ? coordinator()->currentTotalBytes() : 0)},
            {"SELECTED", QString::number(selected)},
            {"RECLAIM", selectedBytesText()}};
}

void StashViewModel::setSearch(const QString& search)
{
    // An unchanged search is ignored, so the list is not filtered again and no signal fires.
    if (search == search_)
        return;
    search_ = search;
    items_->setSearch(search);
    emit searchChanged();
}

QString StashViewModel::idleText() const
{
    // For example, the "Large files" tab gives "Tap Scan now to look at large files."
    return QStringLiteral("Tap Scan now to look at %1.").arg(tabTitle().toLower());
}

QString StashViewModel::emptyTitle() const
{
    // The unfiltered count decides: zero means nothing was found; anything else means the search
    // hid every item.
    const bool none = !coordinator() || coordinator()->currentItemsModel()->count() == 0;
    return none ? QStringLiteral("How did you keep it this tidy?") : QStringLiteral("No matches for that search.");
}

QString StashViewModel::emptyLine() const
{
    const bool none = !coordinator() || coordinator()->currentItemsModel()->count() == 0;
    return none ? QStringLiteral("There is no %1 to be found.").arg(tabTitle().toLower()) : QString();
}

// --- Footer ---

QString StashViewModel::summaryText() const
{
    const auto selected = coordinator() ? coordinator()->selectedIDs().size() : 0;
    if (selected == 0)
        return QStringLiteral("Select items to clean up.");
    // For example, 3 selected items taking 12 MB read "3 selected · 12 MB".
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
    // A move is offered only with a selection and while no move is running.
    return coordinator() && !coordinator()->selectedIDs().empty() && !coordinator()->isTrashing();
}

TrashMoveOutcome StashViewModel::outcome() const
{
    return TrashMoveOutcome::of(coordinator(), [](std::int64_t bytes) { return ui::formatByteCount(bytes); });
}

// --- Actions ---

void StashViewModel::open(ClutterCategory category)
{
    if (!coordinator())
        return;
    // A single-category scan clears fullScan_, so its end speaks scanText instead of the full-scan
    // summary.
    fullScan_ = false;
    coordinator()->setTab(category);
    coordinator()->scan();
}

void StashViewModel::runFullScan()
{
    if (!coordinator())
        return;
    fullScan_ = true;
    coordinator()->scan();
}

void StashViewModel::scanNow()
{
    if (!coordinator())
        return;
    fullScan_ = false;
    coordinator()->scan();
}

void StashViewModel::rescan()
{
    if (!coordinator())
        return;
    fullScan_ = false;
    // Unlike scanNow, this resets the coordinator before scanning again.
    coordinator()->reset();
    coordinator()->scan();
}

void StashViewModel::goBack()
{
    if (coordinator())
        coordinator()->reset();
}

void StashViewModel::cancelScan()
{
    // Cancelling a scan resets the coordinator, just as Back does.
    goBack();
}

void StashViewModel::selectCategory(ClutterCategory category)
{
    if (!coordinator())
        return;
    coordinator()->setTab(category);
    // Switching category from the chip bar also empties the selection.
    coordinator()->clearSelection();
}

void StashViewModel::toggle(const QString& itemId)
{
    if (coordinator())
        coordinator()->toggleDisplayId(itemId);
}

void StashViewModel::smartSelect()
{
    if (!coordinator())
        return;
    coordinator()->smartSelect();
    // What it chose, as the footer reads.
    announce(summaryText());
}

void StashViewModel::reveal(const QString& itemId)
{
    // Item IDs are display IDs, so the path is recovered first. The file name shown is decoded,
    // and the home folder goes along with it; that folder is empty without a coordinator.
    const std::filesystem::path item(StashItemListModel::idOfDisplayId(itemId));
    fileManager_->reveal(item, platform::decodedName(item.filename()),
                         coordinator() ? coordinator()->environment().home : std::filesystem::path());
}

// --- The list's own selection ---

QList<int> StashViewModel::selectedPositions() const
{
    QList<int> positions;
    if (!coordinator())
        return positions;
    const auto& selected = coordinator()->selectedIDs();
    // Positions are collected in visible order, keeping each one whose item ID is in the
    // coordinator's selection.
    for (int position = 0; position < items_->itemCount(); ++position) {
        if (selected.count(items_->idAt(position)))
            positions.append(position);
    }
    return positions;
}

void StashViewModel::selectPositions(const QList<int>& positions)
{
    if (!coordinator())
        return;
    // The rows' new state, as a screen reader hears it.
    const int current = listSelection_.current();
    // The current row's name is used for speech; it is empty when no row is current.
    const QString currentName =
        current < 0 ? QString()
                    : items_->index(items_->rowOfPosition(current))
                          .data(int(StashVisibleItemsModel::Role::name))
                          .toString();
    // The speech is built before the selection changes, because it compares the old selected
    // positions with the new ones.
    const QString said = ui::checkedRowsText(selectedPositions(), positions, current, currentName, "item", "items");
    std::set<std::string> ids = coordinator()->selectedIDs();
    // Every visible item is removed, then the chosen ones are added back. Items hidden by the
    // search keep their state. For example, selection {a, b}, visible a and c, and positions [c]
    // give {b, c}.
    for (int position = 0; position < items_->itemCount(); ++position)
        ids.erase(items_->idAt(position));
    for (int position : positions)
        ids.insert(items_->idAt(position));
    coordinator()->setSelectedIDs(std::move(ids));
    announce(said);
}

void StashViewModel::setCurrentPosition(int position)
{
    const int row = items_->rowOfPosition(position);
    // The signal fires only when the model row actually changes.
    if (row == currentRow_)
        return;
    currentRow_ = row;
    emit currentRowChanged();
}

void StashViewModel::pressRow(int row, int modifiers)
{
    const int position = items_->positionOfRow(row);
    // A row with no item position does nothing.
    if (position < 0 || !coordinator())
        return;
    const auto keys = Qt::KeyboardModifiers(modifiers);
    // A plain click ticks the row like its checkbox; Shift and Ctrl act as the desktop's lists do.
    const QList<int> positions = keys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)
                                     ? listSelection_.press(position, keys, selectedPositions(), items_->itemCount())
                                     : listSelection_.toggle(position, selectedPositions(), items_->itemCount());
    selectPositions(positions);
    // The keyboard row follows whatever listSelection_ reports as current after the press.
    setCurrentPosition(listSelection_.current());
}

void StashViewModel::toggleRow(int row)
{
    const int position = items_->positionOfRow(row);
    if (position < 0 || !coordinator())
        return;
    selectPositions(listSelection_.toggle(position, selectedPositions(), items_->itemCount()));
    setCurrentPosition(listSelection_.current());
}

void StashViewModel::selectAllRows()
{
    // Select all covers only the visible items; hidden selected items stay selected because
    // selectPositions keeps them.
    selectPositions(listSelection_.selectAll(items_->itemCount()));
}

bool StashViewModel::keyPressed(int key, int modifiers)
{
    // Declining here lets the list handle the key itself.
    if (!coordinator() || items_->itemCount() == 0)
        return false;
    bool handled = false;
    const QList<int> positions = listSelection_.key(key, Qt::KeyboardModifiers(modifiers), selectedPositions(),
                                                    items_->itemCount(), &handled);
    if (!handled)
        return false;
    // Only a key that changes the selection rewrites it and speaks; a key that only moves the
    // current row skips this step.
    if (positions != selectedPositions())
        selectPositions(positions);
    setCurrentPosition(listSelection_.current());
    return true;
}

// --- Moving to the Trash ---

QString StashViewModel::scanText() const
{
    if (failed())
        return errorMessage();
    if (showsEmpty())
        return ui::spokenSentences({emptyTitle(), emptyLine()});
    QStringList figures;
    for (const auto& stat : stats())
        figures << stat.label.toLower() + QLatin1Char(' ') + stat.value;
    return ui::spokenSentences({tabTitle(), figures.join(QStringLiteral(", "))});
}

QString StashViewModel::fullScanFoundText() const
{
    if (failed() || !coordinator())
        return errorMessage();
    QList<StashFinding> findings;
    for (auto category : ormelin::storage::allClutterCategories) {
        const auto found = coordinator()->items().find(category);
        findings << StashFinding{.category = category,
                                 .count = found == coordinator()->items().end() ? 0 : std::int64_t(found->second.size()),
                                 .bytesText = ui::formatByteCount(coordinator()->totalBytes(category))};
    }
    return fullScanText(findings);
}

void StashViewModel::askToMove()
{
    // moveEnabled fails without a coordinator, so the calls below always have one.
    if (!moveEnabled() || coordinator()->selectedCount() == 0)
        return;
    const int count = coordinator()->selectedCount();
    // One item is named, as its row shows it.
    QString name;
    // Only a single item is named, using its row's file name; for more items the title gives only
    // the count.
    if (count == 1) {
        const auto selected = coordinator()->selectedItems();
        if (!selected.empty())
            name = clutter_row_texts::fileName(selected.front().url);
    }
    prompt_->ask(StashAction::moveToTrash,
                 {.title = trash_texts::confirmationTitle(count, name),
                  .message = trash_texts::confirmationText(count, selectedBytesText(), items_->hiddenSelectedCount()),
                  .confirmText = trash_texts::moveToTrash()},
                 [this] {
                     // The coordinator is looked up when the answer comes, and nothing happens if
                     // there is none by then.
                     if (coordinator())
                         coordinator()->trashSelected();
                 });
}

}  // namespace ormelin::screens::storage
