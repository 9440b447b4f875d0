/*
 * Turns a DiskMapCoordinator's state into what the Disk Map screens bind to: the panel shown,
 * crumbs, centre texts, the contents list, selection and hover texts, and Trash prompts. watch
 * connects the coordinator's signals to re-emits and to rebuilds of the DiskMapContentsModel,
 * while coordinatorReplaced resets the local state and re-emits everything. Navigation calls
 * navigating() before the coordinator call, so the focusChanged handler knows whether to announce,
 * how many marks went, and where to put the current row. Entity ids travel as text and are parsed
 * with FSEntityId::fromString; most entry points return early without a coordinator.
 */
#include "screens/storage/disk_map_view_model.h"

#include <algorithm>
#include <utility>

#include "platform/counted_text.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "screens/storage/trash_texts.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {

using ormelin::storage::DiskMapCoordinator;
using ormelin::storage::FSEntity;
using ormelin::storage::FSEntityId;

DiskMapViewModel::Panel DiskMapViewModel::panelFor(const DiskMapCoordinator::State& state)
{
    struct Visitor {
        Panel operator()(const DiskMapCoordinator::Idle&) const { return Panel::start; }
        // Picking shares the scanning panel, so that panel stays up while the folder chooser is
        // open.
        Panel operator()(const DiskMapCoordinator::Picking&) const { return Panel::scanning; }
        Panel operator()(const DiskMapCoordinator::Scanning&) const { return Panel::scanning; }
        Panel operator()(const DiskMapCoordinator::Ready&) const { return Panel::ready; }
        Panel operator()(const DiskMapCoordinator::Error&) const { return Panel::error; }
    };
    return std::visit(Visitor{}, state);
}

QString DiskMapViewModel::panelName(Panel panel)
{
    switch (panel) {
    case Panel::start: return QStringLiteral("start");
    case Panel::scanning: return QStringLiteral("scanning");
    case Panel::ready: return QStringLiteral("ready");
    case Panel::error: return QStringLiteral("error");
    }
    // Reached only for a value outside the enum; each named panel returns inside the switch.
    return {};
}

// The contents model, prompt and file-manager helper are parented to this object, so Qt deletes
// them with it.
DiskMapViewModel::DiskMapViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      contents_(new DiskMapContentsModel(this)),
      prompt_(new ui::ConfirmationPrompt(this)),
      fileManager_(new ui::FileManagerReveal(this))
{
}

void DiskMapViewModel::watch(DiskMapCoordinator& source)
{
    connect(&source, &DiskMapCoordinator::stateChanged, this, &DiskMapViewModel::stateChanged);
    // Connected after the plain forward above, so Qt runs it after stateChanged has been
    // re-emitted.
    connect(&source, &DiskMapCoordinator::stateChanged, this, [this] {
        // A new scan's folder is read from its first row.
        if (showsScanning())
            landing_ = Landing::firstRow;
        // The scan's outcome: the folder scanned, as the ring's centre reads, or the error.
        if (scan_.ended(showsScanning())) {
            // A scan ending is not a navigation: a pending drill announcement is dropped so the
            // next focusChanged stays silent.
            navigated_ = false;
            announce(showsError() ? errorMessage() : folderText());
        }
    });
    connect(&source, &DiskMapCoordinator::focusChanged, this, [this] {
        // The rows are rebuilt first, so anything reacting to the emits below reads the new
        // folder's children.
        showFocusedFolder();
        emit focusChanged();
        emit contentsChanged();
        emit selectionChanged();
        // A drill, Back or a crumb: the folder shown now, and the marks it emptied.
        if (std::exchange(navigated_, false))
            announce(ui::spokenSentences({folderText(), marksClearedText(std::exchange(marksCleared_, 0))}));
    });
    // Unlike focusChanged, this makes no announcement; the pending landing is usually stay, so the
    // current row is kept and only clamped to the new row count.
    connect(&source, &DiskMapCoordinator::treeChanged, this, [this] {
        showFocusedFolder();
        emit contentsChanged();
        emit selectionChanged();
        emit hoverChanged();  // the hovered entry may have gone to the Trash
    });
    connect(&source, &DiskMapCoordinator::selectionChanged, this, [this] {
        // Only the mark flags change, so the rows are updated in place instead of rebuilding the
        // folder.
        contents_->setMarks(coordinator()->selectedIDs());
        emit selectionChanged();
    });
    connect(&source, &DiskMapCoordinator::lastFreedBytesChanged, this, &DiskMapViewModel::outcomeChanged);
    connect(&source, &DiskMapCoordinator::trashFailuresChanged, this, &DiskMapViewModel::outcomeChanged);
    connect(&source, &DiskMapCoordinator::trashingChanged, this, &DiskMapViewModel::outcomeChanged);
    connect(&source, &DiskMapCoordinator::trashingChanged, this, [this] {
        // Announces the outcome once, when move_ reports that the move to the Trash has ended.
        if (move_.ended(coordinator()->isTrashing()))
            announce(outcome().spokenText);
    });
    connect(&source, &DiskMapCoordinator::trashProgressChanged, this, &DiskMapViewModel::outcomeChanged);
}

void DiskMapViewModel::coordinatorReplaced()
{
    // Drops any open confirmation, re-seeds the scan and move trackers from the new coordinator's
    // current state, forgets pending navigation, and lands on the first row of the new folder.
    prompt_->cancel();
    scan_.reset(showsScanning());
    move_.reset(coordinator() && coordinator()->isTrashing());
    navigated_ = false;
    marksCleared_ = 0;
    landing_ = Landing::firstRow;
    showFocusedFolder();
    emit stateChanged();
    emit focusChanged();
    emit contentsChanged();
    emit selectionChanged();
    emit outcomeChanged();
    emit hoverChanged();
}

// Rebuilds the rows, then places the current row. landing_ is reset to stay on every call, so a
// landing applies to one rebuild only: firstRow goes to 0, folderLeft goes to the row of the
// folder just left when it is among the children, and stay keeps the old row.
void DiskMapViewModel::showFocusedFolder()
{
    if (coordinator())
        contents_->setFolder(coordinator()->focused(), coordinator()->selectedIDs());
    else
        contents_->setFolder({}, {});
    int row = currentRow_;
    switch (std::exchange(landing_, Landing::stay)) {
    case Landing::firstRow:
        row = 0;
        break;
    case Landing::folderLeft:
        // rowOf gives -1 when the folder left is not a child of the folder shown; then the old row
        // is kept, clamped by setCurrentRow.
        if (const int left = contents_->rowOf(folderLeft_.toString()); left >= 0)
            row = left;
        break;
    case Landing::stay:
        break;
    }
    setCurrentRow(row);
}

// Clamps into 0..count-1, or -1 for an empty list; e.g. row 7 with 5 rows becomes 4, and Up from
// row 0 stays at 0. Emits only on a real change.
void DiskMapViewModel::setCurrentRow(int row)
{
    const int within = contents_->count() == 0 ? -1 : std::clamp(row, 0, contents_->count() - 1);
    if (within == currentRow_)
        return;
    currentRow_ = within;
    emit currentRowChanged();
}

bool DiskMapViewModel::moveCurrentRow(int key, int modifiers)
{
    // Only bare or keypad keys are handled; with Shift or Ctrl this returns false so the key can
    // go elsewhere.
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier)
        return false;
    // A handled key returns true even when the row could not move, e.g. Down on the last row.
    switch (key) {
    case Qt::Key_Up: setCurrentRow(currentRow_ - 1); return true;
    case Qt::Key_Down: setCurrentRow(currentRow_ + 1); return true;
    case Qt::Key_Home: setCurrentRow(0); return true;
    case Qt::Key_End: setCurrentRow(contents_->count() - 1); return true;
    default: return false;
    }
}

// Without a coordinator, or for an unknown id, this yields a null FSEntity, which callers test as
// false.
FSEntity DiskMapViewModel::entity(const QString& id) const
{
    return coordinator() ? coordinator()->entity(FSEntityId::fromString(id)) : FSEntity();
}

// --- Panels ---

DiskMapViewModel::Panel DiskMapViewModel::panel() const
{
    return coordinator() ? panelFor(coordinator()->state()) : Panel::start;
}

QString DiskMapViewModel::scannedText() const
{
    return diskMapByteFormatter(std::int64_t(coordinator() ? coordinator()->scannedBytes() : 0));
}

QString DiskMapViewModel::activePath() const
{
    return coordinator() ? ui::visibleText(coordinator()->activePathText()) : QString();
}

QString DiskMapViewModel::errorMessage() const
{
    return coordinator() ? ui::visibleMessage(coordinator()->errorMessage()) : QString();
}

QList<DiskMapStartChoice> DiskMapViewModel::startChoices() const
{
    // Without a coordinator the cards still show, with the installed-software wording.
    return diskMapStartChoices(coordinator() ? applicationsStart(coordinator()->environment())
                                             : ApplicationsStart::installedSoftware({}));
}

void DiskMapViewModel::chooseStart(DiskMapStart place)
{
    if (!coordinator())
        return;
    const auto& environment = coordinator()->environment();
    switch (place) {
    case DiskMapStart::home: coordinator()->startScan(environment.home); break;
    // applicationsStart is asked again at the click, so the folder scanned follows the directory
    // check made now.
    case DiskMapStart::applications: coordinator()->startScan(applicationsStart(environment).folder); break;
    case DiskMapStart::folder: coordinator()->pickFolder(); break;
    }
}

void DiskMapViewModel::cancelScan()
{
    if (coordinator())
        coordinator()->cancelToIdle();
}

void DiskMapViewModel::tryAgain()
{
    if (coordinator())
        coordinator()->reset();
}

// --- Crumbs and centre ---

bool DiskMapViewModel::hasFocus() const
{
    return coordinator() && coordinator()->focused();
}

QString DiskMapViewModel::focusedId() const
{
    return coordinator() ? coordinator()->focusedIdText() : QString();
}

QList<DiskMapCrumb> DiskMapViewModel::crumbs() const
{
    QList<DiskMapCrumb> list;
    if (!coordinator())
        return list;
    const QStringList names = coordinator()->historyNames();
    for (int i = 0; i < names.size(); ++i)
        list << DiskMapCrumb{.index = i, .name = ui::visibleText(names[i]), .isLast = i == names.size() - 1};
    return list;
}

bool DiskMapViewModel::canGoBack() const
{
    // Back needs a folder to return to, so the history must hold the shown folder and at least one
    // before it.
    return coordinator() && coordinator()->history().size() >= 2;
}

int DiskMapViewModel::treeRevision() const
{
    return coordinator() ? coordinator()->treeRevision() : 0;
}

QString DiskMapViewModel::centreSizeText() const
{
    const FSEntity focused = coordinator() ? coordinator()->focused() : FSEntity();
    return diskMapByteFormatter(std::int64_t(focused.size()));
}

QString DiskMapViewModel::centreName() const
{
    const FSEntity focused = coordinator() ? coordinator()->focused() : FSEntity();
    return focused ? ui::visibleText(focused.displayName()) : QString();
}

QString DiskMapViewModel::itemCountText() const
{
    // Counts the contents model's rows, so it follows the focused folder's children.
    return platform::countedText(contents_->count(), "item", "items");
}

void DiskMapViewModel::newScan()
{
    // Makes the same coordinator call as tryAgain.
    if (coordinator())
        coordinator()->reset();
}

void DiskMapViewModel::back()
{
    if (!coordinator())
        return;
    const auto& history = coordinator()->history();
    // The pending navigation is recorded before back() because the focusChanged handler reads it;
    // the folder left is the history's last entry, so its row becomes current in the parent.
    navigating(coordinator()->selectedIDs().size(), Landing::folderLeft,
               history.empty() ? FSEntityId() : history.back());
    coordinator()->back();
}

void DiskMapViewModel::jump(int index)
{
    if (!coordinator())
        return;
    // The folder below the crumb on the way to the one shown.
    const auto& history = coordinator()->history();
    // For crumb index i the folder left is history[i+1], the child on the path down to the shown
    // folder; e.g. history [Home, a, b, c] and a jump to 1 lands on b's row. The last index or one
    // out of range gives an empty id, which rowOf does not find.
    navigating(coordinator()->selectedIDs().size(), Landing::folderLeft,
               index >= 0 && std::size_t(index) + 1 < history.size() ? history[std::size_t(index) + 1] : FSEntityId());
    coordinator()->jump(index);
}

void DiskMapViewModel::navigating(std::size_t marks, Landing landing, FSEntityId folderLeft)
{
    // Only stores; the announcement and the landing happen when the coordinator's focusChanged
    // arrives.
    navigated_ = true;
    marksCleared_ = marks;
    landing_ = landing;
    folderLeft_ = folderLeft;
}

QString DiskMapViewModel::marksClearedText(std::size_t marks)
{
    // Empty for zero, so the spoken sentences leave this part out.
    if (marks == 0)
        return {};
    return platform::countedText(std::int64_t(marks), "mark", "marks") + QStringLiteral(" cleared");
}

// --- Marks ---

void DiskMapViewModel::tapped(const QString& id)
{
    if (!coordinator())
        return;
    // Kept so doubleTapped can undo this toggle: the first click of a double-click has already
    // flipped the mark by then.
    lastTapped_ = id;
    marksBeforeTap_ = coordinator()->selectedIDs();
    const auto entityId = FSEntityId::fromString(id);
    coordinator()->toggle(entityId);
    // The mark as a screen reader hears it: the entry with its new state, and why a system
    // item just marked will stay where it is.
    if (const FSEntity node = entity(id)) {
        // Read after the toggle, so it is the entry's new state.
        const bool marked = coordinator()->selectedIDs().contains(entityId);
        announce(ui::spokenSentences({ui::checkStateText(ui::visibleText(node.displayName()),
                                                         marked ? Qt::Checked : Qt::Unchecked),
                                      marked ? protectionText(node) : QString()}));
    }
}

QString DiskMapViewModel::protectionText(const FSEntity& node) const
{
    // A null or purgeable node needs no reason; otherwise the coordinator's reason for the node's
    // URL is shown.
    if (!node || node.isPurgeable())
        return {};
    return ui::visibleMessage(QString::fromStdString(coordinator()->protectionReason(node.url())));
}

QString DiskMapViewModel::protectionText(const QString& id) const
{
    return protectionText(entity(id));
}

QString DiskMapViewModel::folderText() const
{
    if (!hasFocus())
        return {};
    // The centre's name and size, then the item count; empty with no focused folder.
    return ui::spokenSentences({centreName() + QStringLiteral(", ") + centreSizeText(), itemCountText()});
}

bool DiskMapViewModel::canDrill(const QString& id) const
{
    const FSEntity node = entity(id);
    // Files and empty folders cannot be drilled.
    return node && node.isDirectory() && node.hasChildren();
}

void DiskMapViewModel::doubleTapped(const QString& id)
{
    if (!coordinator())
        return;
    // When the entry drills, the marks counted are those from before the first click if that click
    // hit this entry; when it cannot drill, that click's toggle is undone by restoring the earlier
    // marks.
    if (canDrill(id)) {
        // The click before this one marked or unmarked the entry: the marks it emptied are
        // those from before that click.
        navigating(id == lastTapped_ ? marksBeforeTap_.size() : coordinator()->selectedIDs().size(),
                   Landing::firstRow);
        coordinator()->drill(FSEntityId::fromString(id));
    } else if (id == lastTapped_) {
        coordinator()->setSelectedIDs(marksBeforeTap_);
    }
    // Cleared either way, so a second double-click with no tap between undoes nothing.
    lastTapped_.clear();
}

void DiskMapViewModel::drill(const QString& id)
{
    if (!coordinator() || !canDrill(id))
        return;
    // Drilling from the keyboard has no click to undo, so the current marks are the ones counted.
    navigating(coordinator()->selectedIDs().size(), Landing::firstRow);
    coordinator()->drill(FSEntityId::fromString(id));
}

void DiskMapViewModel::clearMarks()
{
    if (!coordinator())
        return;
    // Counted before clearing, for the announcement.
    const auto marks = coordinator()->selectedIDs().size();
    coordinator()->setSelectedIDs({});
    // Nothing marked now, and how to mark from the keyboard the button leaves for the list.
    announce(ui::spokenSentences({marksClearedText(marks), texts().markKeys}));
}

bool DiskMapViewModel::hasMarks() const
{
    return coordinator() && !coordinator()->selectedIDs().empty();
}

QString DiskMapViewModel::selectionText() const
{
    if (!hasMarks())
        return texts().markHint;
    const auto selected = coordinator()->selectedEntities();
    // Sizes are summed in 64 bits; e.g. entries of 1 and 2 bytes give "2 selected" with 3 bytes
    // formatted.
    std::uint64_t bytes = 0;
    for (const auto& node : selected)
        bytes += node.size();
    return QStringLiteral("%1 selected \u00b7 %2").arg(selected.size()).arg(diskMapByteFormatter(std::int64_t(bytes)));
}

bool DiskMapViewModel::collectEnabled() const
{
    if (!coordinator())
        return false;
    const auto selected = coordinator()->selectedEntities();
    if (selected.empty())
        return false;
    // A single non-purgeable marked item disables the whole move.
    return std::all_of(selected.begin(), selected.end(), [](const FSEntity& node) { return node.isPurgeable(); });
}

// Explains a disabled collect. Empty when no marked item is kept; one kept item gives its own
// protection reason, several name the first and count the rest, e.g. 3 kept gives the first's name
// and 2 others. A hint to unmark is added when purgeable items are marked too.
QString DiskMapViewModel::collectReason() const
{
    if (!coordinator())
        return {};
    std::vector<FSEntity> kept;
    bool othersMove = false;
    for (const auto& node : coordinator()->selectedEntities()) {
        if (node.isPurgeable())
            othersMove = true;
        else
            kept.push_back(node);
    }
    if (kept.empty())
        return {};
    QStringList lines;
    if (kept.size() == 1) {
        lines << protectionText(kept.front());
    } else {
        lines << QStringLiteral("%1 and %2 are system items")
                     .arg(ui::quotedName(kept.front().displayName()),
                          platform::countedText(std::int64_t(kept.size() - 1), "other marked item",
                                                "other marked items"))
              << QStringLiteral("System files are never moved to the Trash.");
    }
    if (othersMove)
        lines << (kept.size() == 1 ? QStringLiteral("Unmark it to move the others.")
                                   : QStringLiteral("Unmark them to move the others."));
    return ui::spokenSentences(lines);
}

TrashMoveOutcome DiskMapViewModel::outcome() const
{
    return TrashMoveOutcome::of(coordinator(), diskMapByteFormatter);
}

// --- Hover ---

void DiskMapViewModel::setHoveredId(const QString& id, HoverSource source)
{
    // The source is recorded even when the id is unchanged, so a row entering the entry the chart
    // already shows takes over the hover; an empty id always clears the source.
    hoverSource_ = id.isEmpty() ? HoverSource::none : source;
    if (id == hoveredId_)
        return;
    hoveredId_ = id;
    contents_->setHoveredId(id);
    emit hoverChanged();
}

void DiskMapViewModel::chartHovered(const QString& id)
{
    // The chart reports an empty id when the pointer leaves its slices; that clears only a hover
    // the chart owns, so a row's hover survives it.
    if (!id.isEmpty() || hoverSource_ == HoverSource::chart)
        setHoveredId(id, HoverSource::chart);
}

void DiskMapViewModel::rowEntered(const QString& id)
{
    setHoveredId(id, HoverSource::row);
}

void DiskMapViewModel::rowExited(const QString& id)
{
    // Clears only if a row set the hover and this is that row; an exit that arrives after another
    // row entered is ignored.
    if (hoverSource_ == HoverSource::row && hoveredId_ == id)
        setHoveredId({}, HoverSource::none);
}

bool DiskMapViewModel::hoverVisible() const
{
    // An entry that has left the tree, e.g. moved to the Trash, yields null and hides the hover
    // card.
    return !entity(hoveredId_).isNull();
}

QString DiskMapViewModel::hoverName() const
{
    const FSEntity node = entity(hoveredId_);
    return node ? ui::visibleText(node.displayName()) : QString();
}

QString DiskMapViewModel::hoverSizeText() const
{
    const FSEntity node = entity(hoveredId_);
    return node ? diskMapByteFormatter(std::int64_t(node.size())) : QString();
}

QString DiskMapViewModel::hoverItemsText() const
{
    const FSEntity node = entity(hoveredId_);
    // Files get no items line; folders show their leaves count.
    if (!node || !node.isDirectory())
        return {};
    return platform::countedText(std::int64_t(node.leavesCount()), "item", "items") + QStringLiteral(" inside");
}

// --- Moving to the Trash ---

void DiskMapViewModel::askToCollect()
{
    // collectEnabled has already checked the coordinator, so isTrashing is called on one; a move
    // in progress blocks a new prompt.
    if (!collectEnabled() || coordinator()->isTrashing())
        return;
    int count = 0;
    std::int64_t bytes = 0;
    // Only used when exactly one entry is marked.
    FSEntity last;
    for (const auto& node : coordinator()->selectedEntities()) {
        ++count;
        bytes += std::int64_t(node.size());
        last = node;
    }
    // One entry is named, as its row shows it.
    const QString name = count == 1 ? last.displayName() : QString();
    prompt_->ask(DiskMapAction::moveMarked,
                 {.title = trash_texts::confirmationTitle(count, name),
                  .message = trash_texts::confirmationText(count, diskMapByteFormatter(bytes)),
                  .confirmText = trash_texts::moveToTrash()},
                 [this] {
                     // Checked again when the confirmation is accepted, since the coordinator can
                     // change while the prompt is open.
                     if (coordinator())
                         coordinator()->trashSelected();
                 });
}

void DiskMapViewModel::askToTrashRow(const QString& id)
{
    const FSEntity node = entity(id);
    // entity(id) is null without a coordinator, so isTrashing is reached only with one; system
    // items get no prompt.
    if (!node || !node.isPurgeable() || coordinator()->isTrashing())
        return;
    prompt_->ask(DiskMapAction::moveRow,
                 {.title = trash_texts::confirmationTitle(1, node.displayName()),
                  .message = trash_texts::confirmationText(1, diskMapByteFormatter(std::int64_t(node.size()))),
                  .confirmText = trash_texts::moveToTrash()},
                 [this, id] {
                     // The row's entry alone, if it is still there.
                     if (!coordinator() || !entity(id))
                         return;
                     // The marks are replaced by this row alone before trashSelected, so other
                     // marked entries are not moved.
                     coordinator()->setSelectedIDs({FSEntityId::fromString(id)});
                     coordinator()->trashSelected();
                 });
}

void DiskMapViewModel::reveal(const QString& id)
{
    // Nothing happens for an id no longer in the tree.
    if (const FSEntity node = entity(id))
        fileManager_->reveal(node.url(), node.displayName(), coordinator()->environment().home);
}

}  // namespace ormelin::screens::storage
