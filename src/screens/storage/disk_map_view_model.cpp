#include "screens/storage/disk_map_view_model.h"

#include <QVariantMap>

#include "platform/counted_text.h"
#include "platform/file_manager.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "screens/storage/trash_texts.h"

namespace ormelin::screens::storage {

using ormelin::storage::DiskMapCoordinator;
using ormelin::storage::FSEntity;
using ormelin::storage::FSEntityId;

namespace {

struct StartChoice {
    const char* tint;
    const char* symbol;
    const char* title;
    const char* subtitle;
};

constexpr StartChoice startChoiceTable[] = {
    {"indigo", "house.fill", "Home", "Everything in your user folder"},
    {"pink", "app.fill", "Applications", "Installed apps and their frameworks"},
    {"orange", "folder.fill.badge.plus", "Choose a folder\u2026", "Any folder or external drive"},
};

}  // namespace

DiskMapViewModel::Panel DiskMapViewModel::panelFor(const DiskMapCoordinator::State& state)
{
    struct Visitor {
        Panel operator()(const DiskMapCoordinator::Idle&) const { return Panel::start; }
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
    return {};
}

DiskMapViewModel::DiskMapViewModel(QObject* parent) : QObject(parent), contents_(new DiskMapContentsModel(this)) {}

void DiskMapViewModel::setCoordinator(DiskMapCoordinator* coordinator)
{
    if (coordinator == coordinator_)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    contents_->setCoordinator(coordinator);
    if (coordinator_) {
        connect(coordinator_, &DiskMapCoordinator::stateChanged, this, &DiskMapViewModel::stateChanged);
        connect(coordinator_, &DiskMapCoordinator::focusChanged, this, [this] {
            emit focusChanged();
            emit contentsChanged();
            emit selectionChanged();
        });
        connect(coordinator_, &DiskMapCoordinator::treeChanged, this, [this] {
            emit contentsChanged();
            emit selectionChanged();
            emit hoverChanged();  // the hovered entry may have gone to the Trash
        });
        connect(coordinator_, &DiskMapCoordinator::selectionChanged, this, &DiskMapViewModel::selectionChanged);
        connect(coordinator_, &DiskMapCoordinator::lastFreedBytesChanged, this, &DiskMapViewModel::outcomeChanged);
        connect(coordinator_, &DiskMapCoordinator::trashFailuresChanged, this, &DiskMapViewModel::outcomeChanged);
        connect(coordinator_, &DiskMapCoordinator::trashingChanged, this, &DiskMapViewModel::outcomeChanged);
        connect(coordinator_, &DiskMapCoordinator::trashProgressChanged, this, &DiskMapViewModel::outcomeChanged);
    }
    emit coordinatorChanged();
    emit stateChanged();
    emit focusChanged();
    emit contentsChanged();
    emit selectionChanged();
    emit outcomeChanged();
    emit hoverChanged();
}

FSEntity DiskMapViewModel::entity(const QString& id) const
{
    return coordinator_ ? coordinator_->entity(FSEntityId::fromString(id)) : FSEntity();
}

// --- Panels ---

QString DiskMapViewModel::panel() const
{
    return panelName(coordinator_ ? panelFor(coordinator_->state()) : Panel::start);
}

QString DiskMapViewModel::scannedText() const
{
    return diskMapByteFormatter(std::int64_t(coordinator_ ? coordinator_->scannedBytes() : 0));
}

QString DiskMapViewModel::activePath() const
{
    return coordinator_ ? coordinator_->activePathText() : QString();
}

QString DiskMapViewModel::errorMessage() const
{
    return coordinator_ ? coordinator_->errorMessage() : QString();
}

QVariantList DiskMapViewModel::startChoices()
{
    QVariantList list;
    for (const auto& choice : startChoiceTable) {
        list << QVariantMap{{QStringLiteral("tint"), QString::fromUtf8(choice.tint)},
                            {QStringLiteral("symbol"), QString::fromUtf8(choice.symbol)},
                            {QStringLiteral("title"), QString::fromUtf8(choice.title)},
                            {QStringLiteral("subtitle"), QString::fromUtf8(choice.subtitle)}};
    }
    return list;
}

void DiskMapViewModel::chooseStart(int index)
{
    if (!coordinator_)
        return;
    const auto& environment = coordinator_->environment();
    switch (index) {
    case 0: coordinator_->startScan(environment.home); break;
    case 1: coordinator_->startScan(environment.systemPath("/Applications")); break;
    case 2: coordinator_->pickFolder(); break;
    default: break;
    }
}

void DiskMapViewModel::cancelScan()
{
    if (coordinator_)
        coordinator_->cancelToIdle();
}

void DiskMapViewModel::tryAgain()
{
    if (coordinator_)
        coordinator_->reset();
}

// --- Crumbs and centre ---

bool DiskMapViewModel::hasFocus() const
{
    return coordinator_ && coordinator_->focused();
}

QString DiskMapViewModel::focusedId() const
{
    return coordinator_ ? coordinator_->focusedIdText() : QString();
}

QVariantList DiskMapViewModel::crumbs() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    const QStringList names = coordinator_->historyNames();
    for (int i = 0; i < names.size(); ++i) {
        list << QVariantMap{{QStringLiteral("index"), i},
                            {QStringLiteral("name"), names[i]},
                            {QStringLiteral("isLast"), i == names.size() - 1}};
    }
    return list;
}

bool DiskMapViewModel::canGoBack() const
{
    return coordinator_ && coordinator_->history().size() >= 2;
}

int DiskMapViewModel::treeRevision() const
{
    return coordinator_ ? coordinator_->treeRevision() : 0;
}

QString DiskMapViewModel::centreSizeText() const
{
    const FSEntity focused = coordinator_ ? coordinator_->focused() : FSEntity();
    return diskMapByteFormatter(std::int64_t(focused.size()));
}

QString DiskMapViewModel::centreName() const
{
    const FSEntity focused = coordinator_ ? coordinator_->focused() : FSEntity();
    return focused ? focused.displayName() : QString();
}

QString DiskMapViewModel::itemCountText() const
{
    return platform::countedText(contents_->count(), "item", "items");
}

void DiskMapViewModel::newScan()
{
    if (coordinator_)
        coordinator_->reset();
}

void DiskMapViewModel::back()
{
    if (coordinator_)
        coordinator_->back();
}

void DiskMapViewModel::jump(int index)
{
    if (coordinator_)
        coordinator_->jump(index);
}

// --- Marks ---

void DiskMapViewModel::tapped(const QString& id)
{
    if (!coordinator_)
        return;
    lastTapped_ = id;
    marksBeforeTap_ = coordinator_->selectedIDs();
    coordinator_->toggle(FSEntityId::fromString(id));
}

bool DiskMapViewModel::canDrill(const QString& id) const
{
    const FSEntity node = entity(id);
    return node && node.isDirectory() && node.hasChildren();
}

void DiskMapViewModel::doubleTapped(const QString& id)
{
    if (!coordinator_)
        return;
    if (canDrill(id)) {
        coordinator_->drill(FSEntityId::fromString(id));
    } else if (id == lastTapped_) {
        coordinator_->setSelectedIDs(marksBeforeTap_);
    }
    lastTapped_.clear();
}

void DiskMapViewModel::drill(const QString& id)
{
    if (coordinator_)
        coordinator_->drill(FSEntityId::fromString(id));
}

void DiskMapViewModel::clearMarks()
{
    if (coordinator_)
        coordinator_->setSelectedIDs({});
}

bool DiskMapViewModel::hasMarks() const
{
    return coordinator_ && !coordinator_->selectedIDs().empty();
}

QString DiskMapViewModel::selectionText() const
{
    if (!hasMarks())
        return QStringLiteral("Click a slice or row to mark \u00b7 double-click to drill in");
    const auto selected = coordinator_->selectedEntities();
    std::uint64_t bytes = 0;
    for (const auto& node : selected)
        bytes += node.size();
    return QStringLiteral("%1 selected \u00b7 %2").arg(selected.size()).arg(diskMapByteFormatter(std::int64_t(bytes)));
}

bool DiskMapViewModel::collectEnabled() const
{
    if (!coordinator_)
        return false;
    const auto selected = coordinator_->selectedEntities();
    if (selected.empty())
        return false;
    return std::all_of(selected.begin(), selected.end(), [](const FSEntity& node) { return node.isPurgeable(); });
}

TrashMoveOutcome DiskMapViewModel::outcome() const
{
    return TrashMoveOutcome::of(coordinator_.data(), diskMapByteFormatter);
}

// --- Hover ---

void DiskMapViewModel::setHoveredId(const QString& id, HoverSource source)
{
    hoverSource_ = id.isEmpty() ? HoverSource::none : source;
    if (id == hoveredId_)
        return;
    hoveredId_ = id;
    contents_->setHoveredId(id);
    emit hoverChanged();
}

void DiskMapViewModel::chartHovered(const QString& id)
{
    if (!id.isEmpty() || hoverSource_ == HoverSource::chart)
        setHoveredId(id, HoverSource::chart);
}

void DiskMapViewModel::rowEntered(const QString& id)
{
    setHoveredId(id, HoverSource::row);
}

void DiskMapViewModel::rowExited(const QString& id)
{
    if (hoverSource_ == HoverSource::row && hoveredId_ == id)
        setHoveredId({}, HoverSource::none);
}

bool DiskMapViewModel::hoverVisible() const
{
    return !entity(hoveredId_).isNull();
}

QString DiskMapViewModel::hoverName() const
{
    const FSEntity node = entity(hoveredId_);
    return node ? node.displayName() : QString();
}

QString DiskMapViewModel::hoverSizeText() const
{
    const FSEntity node = entity(hoveredId_);
    return node ? diskMapByteFormatter(std::int64_t(node.size())) : QString();
}

QString DiskMapViewModel::hoverItemsText() const
{
    const FSEntity node = entity(hoveredId_);
    if (!node || !node.isDirectory())
        return {};
    return platform::countedText(std::int64_t(node.leavesCount()), "item", "items") + QStringLiteral(" inside");
}

// --- Moving to the Trash ---

void DiskMapViewModel::setPending(Pending pending)
{
    pending_ = std::move(pending);
    emit confirmationChanged();
}

void DiskMapViewModel::askToCollect()
{
    if (!collectEnabled() || coordinator_->isTrashing())
        return;
    Pending pending{.kind = Pending::collect};
    for (const auto& node : coordinator_->selectedEntities()) {
        ++pending.count;
        pending.bytes += std::int64_t(node.size());
    }
    setPending(std::move(pending));
}

void DiskMapViewModel::askToTrashRow(const QString& id)
{
    const FSEntity node = entity(id);
    if (!node || !node.isPurgeable() || coordinator_->isTrashing())
        return;
    setPending({.kind = Pending::row, .id = id, .count = 1, .bytes = std::int64_t(node.size())});
}

QString DiskMapViewModel::confirmTitle() const
{
    return confirming() ? trash_texts::confirmationTitle(pending_.count) : QString();
}

QString DiskMapViewModel::confirmText() const
{
    return confirming() ? trash_texts::confirmationText(pending_.count, diskMapByteFormatter(pending_.bytes)) : QString();
}

void DiskMapViewModel::confirm()
{
    const Pending pending = pending_;
    setPending({});
    if (!coordinator_)
        return;
    if (pending.kind == Pending::row) {
        if (!entity(pending.id))
            return;
        coordinator_->setSelectedIDs({FSEntityId::fromString(pending.id)});
        coordinator_->trashSelected();
    } else if (pending.kind == Pending::collect) {
        coordinator_->trashSelected();
    }
}

void DiskMapViewModel::dismissConfirmation()
{
    setPending({});
}

void DiskMapViewModel::reveal(const QString& id) const
{
    if (const FSEntity node = entity(id))
        platform::revealInFileManager(node.url());
}

}  // namespace ormelin::screens::storage
