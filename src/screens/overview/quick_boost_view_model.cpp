/*
 * Exposes a Quick Boost coordinator to the screen: a list model of its findings, and a view model
 * that works out the hero, phase and button states afresh from the coordinator on each read. watch
 * ties coordinator signals to hero notifications, to reloading or refreshing the rows, and to
 * followWork, which announces finished work by comparing the hero's busy flag and each kind's
 * caring flag with what it last saw. coordinatorReplaced reseeds that memory from the new
 * coordinator. Presses pass through primaryEnabled and a confirmation prompt, and deferred actions
 * hold a guarded pointer so a coordinator gone by confirmation time is not called.
 */
#include "screens/overview/quick_boost_view_model.h"

#include "screens/cleanup/hero_content.h"
#include "screens/cleanup/left_items_notice.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::overview {

namespace {

using Kind = QuickBoostState::Kind;

// The byte formatter handed to the presentation functions wherever they need a file byte count
// text.
QString fileBytes(std::int64_t bytes)
{
    return ui::formatByteCount(bytes);
}

}  // namespace

// --- findings rows ---

QuickBoostFindingsModel::QuickBoostFindingsModel(QObject* parent) : QAbstractListModel(parent) {}

// A null coordinator is allowed and yields an empty list.
void QuickBoostFindingsModel::show(system::QuickBoostCoordinator* coordinator)
{
    coordinator_ = coordinator;
    reload();
}

// When the kinds keep their count and order, rows are replaced in place with a change over every
// row and role, so delegates survive; any other change resets the model. Example: junk,
// performance to junk, performance signals rows 0 to 1; to junk alone, a reset.
void QuickBoostFindingsModel::reload()
{
    std::vector<QuickBoostFinding> next = coordinator_ ? coordinator_->findings() : std::vector<QuickBoostFinding>{};
    bool sameKinds = next.size() == rows_.size();
    for (std::size_t i = 0; sameKinds && i < next.size(); ++i)
        sameKinds = next[i].kind == rows_[i].kind;
    if (!sameKinds) {
        beginResetModel();
        rows_ = std::move(next);
        endResetModel();
        return;
    }
    rows_ = std::move(next);
    // No signal for an empty list, where index(-1) would be invalid.
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

// Only the roles that depend on caring, the state and cleaning are signalled, so the other roles
// are not read again.
void QuickBoostFindingsModel::refreshButtons()
{
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1),
                         {int(Role::openEnabled), int(Role::actionEnabled), int(Role::caring)});
}

// A flat list: a valid parent has no children.
int QuickBoostFindingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

// Button flags are computed only for the two button roles; without a coordinator Open stays
// enabled and the action does not.
QVariant QuickBoostFindingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const auto& finding = rows_[std::size_t(index.row())];
    const bool caring = coordinator_ && coordinator_->isCaring(finding.kind);
    const auto buttons = [&] {
        if (!coordinator_)
            return FindingButtons{.openEnabled = true, .actionEnabled = false};
        return findingButtons(finding.kind, caring, coordinator_->state().kind, coordinator_->isCleaning());
    };
    switch (Role(role)) {
    case Role::kind:
        return QVariant::fromValue(finding.kind);
    case Role::name:
        return finding.id();
    case Role::label:
        return kindLabel(finding.kind);
    case Role::symbol:
        return kindSymbol(finding.kind);
    case Role::severityColor:
        return severityColor(finding.severity);
    case Role::hasBadge:
        return !severityBadge(finding.severity).isEmpty();
    case Role::badge:
        return severityBadge(finding.severity);
    case Role::primaryMetric:
        return finding.primaryMetric;
    case Role::detail:
        return ui::visibleMessage(finding.detail);
    case Role::actionable:
        return finding.actionable;
    case Role::actionLabel:
        return finding.actionLabel;
    case Role::openEnabled:
        return buttons().openEnabled;
    case Role::actionEnabled:
        return buttons().actionEnabled;
    case Role::caring:
        return caring;
    // True for every row but the last.
    case Role::divider:
        return index.row() + 1 < int(rows_.size());
    }
    return {};
}

QHash<int, QByteArray> QuickBoostFindingsModel::roleNames() const
{
    return {
        {int(Role::kind), "kind"},
        {int(Role::name), "name"},
        {int(Role::label), "label"},
        {int(Role::symbol), "symbol"},
        {int(Role::severityColor), "severityColor"},
        {int(Role::hasBadge), "hasBadge"},
        {int(Role::badge), "badge"},
        {int(Role::primaryMetric), "primaryMetric"},
        {int(Role::detail), "detail"},
        {int(Role::actionable), "actionable"},
        {int(Role::actionLabel), "actionLabel"},
        {int(Role::openEnabled), "openEnabled"},
        {int(Role::actionEnabled), "actionEnabled"},
        {int(Role::caring), "caring"},
        {int(Role::divider), "divider"},
    };
}

// --- screen ---

QuickBoostViewModel::QuickBoostViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent),
      findings_(new QuickBoostFindingsModel(this)),
      prompt_(new ui::ConfirmationPrompt(this)),
      clock_([] { return Clock::now(); })
{
}

// All four signals notify the hero; findings reload the rows only on findingsChanged, buttons
// refresh on caring and state changes, and three signals run followWork.
void QuickBoostViewModel::watch(system::QuickBoostCoordinator& coordinator)
{
    using system::QuickBoostCoordinator;
    for (auto signal : {&QuickBoostCoordinator::stateChanged, &QuickBoostCoordinator::findingsChanged,
                        &QuickBoostCoordinator::lastScanAtChanged, &QuickBoostCoordinator::caringChanged})
        connect(&coordinator, signal, this, &QuickBoostViewModel::heroChanged);
    connect(&coordinator, &QuickBoostCoordinator::findingsChanged, this, [this] { findings_->reload(); });
    for (auto signal : {&QuickBoostCoordinator::caringChanged, &QuickBoostCoordinator::stateChanged})
        connect(&coordinator, signal, this, [this] { findings_->refreshButtons(); });
    for (auto signal : {&QuickBoostCoordinator::caringChanged, &QuickBoostCoordinator::stateChanged,
                        &QuickBoostCoordinator::findingsChanged})
        connect(&coordinator, signal, this, &QuickBoostViewModel::followWork);
}

// Reseeding work_ and caring_ from the new coordinator means followWork announces only work that
// ends from now on, not work already running or finished.
void QuickBoostViewModel::coordinatorReplaced()
{
    findings_->show(coordinator());
    work_.reset(hero().busy);
    for (auto kind : system::allQuickBoostFindingKinds)
        caring_[std::size_t(kind)] = coordinator() && coordinator()->isCaring(kind);
    emit heroChanged();
}

void QuickBoostViewModel::followWork()
{
    if (!coordinator())
        return;
    const auto shown = hero();
    // work_ is fed the hero's current busy flag; when it reports the work ended, the card's lines
    // are spoken, with care-all's word first.
    if (work_.ended(shown.busy)) {
        // The check's, care-all's or the error's lines, as the card shows them, with why what
        // care-all left stayed; after care-all its word first ("Nothing cleaned", "Done").
        const bool cared = coordinator()->state().kind == Kind::cared;
        announce(ui::spokenSentences({cared ? shown.eyebrow : QString(), shown.headline, shown.subtitle,
                                      cared ? screens::cleanup::spokenLeftItems(coordinator()->state().left) : QString()}));
    }
    // was is updated on every pass, so a care's end is spoken once; if it ends while the hero is
    // busy, that end passes unspoken.
    for (auto kind : system::allQuickBoostFindingKinds) {
        bool& was = caring_[std::size_t(kind)];
        const bool caring = coordinator()->isCaring(kind);
        if (was && !caring && !shown.busy) {
            // A finding's care: what the junk care took and why items stayed, then the
            // finding as its row now reads.
            QStringList said;
            // The junk care's taken bytes and left items come first, only for junk and only when a
            // report of that care exists.
            if (const auto& care = coordinator()->lastJunkCare(); kind == system::QuickBoostFindingKind::junk && care) {
                said << screens::cleanup::removalResult(*care).bytesText(fileBytes)
                     << screens::cleanup::spokenLeftItems(care->left);
            }
            // Then every finding of that kind as its row now reads.
            for (const auto& finding : coordinator()->findings())
                if (finding.kind == kind)
                    said << kindLabel(kind) + QStringLiteral(": ") + finding.primaryMetric
                         << ui::visibleMessage(finding.detail);
            if (!said.isEmpty())
                announce(ui::spokenSentences(said));
        }
        was = caring;
    }
}

// The last-scan text depends on the clock's now, hence the hero notification.
void QuickBoostViewModel::setClock(std::function<Clock::time_point()> clock)
{
    clock_ = std::move(clock);
    emit heroChanged();
}

// Without a coordinator the card is the idle one with no findings: "Get Started" in the default
// colours.
QuickBoostHero QuickBoostViewModel::hero() const
{
    if (!coordinator())
        return QuickBoostHero::of(QuickBoostState::idle(), std::nullopt, {}, clock_(), fileBytes);
    return QuickBoostHero::of(coordinator()->state(), coordinator()->lastScanAt(), coordinator()->findings(), clock_(),
                              fileBytes);
}

// No coordinator reads as Idle, the same as the idle kind.
QuickBoostViewModel::Phase QuickBoostViewModel::phase() const
{
    switch (coordinator() ? coordinator()->state().kind : Kind::idle) {
    case Kind::scanning:
        return Phase::Scanning;
    case Kind::ready:
        return Phase::Ready;
    case Kind::caring:
        return Phase::Caring;
    case Kind::cared:
        return Phase::Cared;
    case Kind::error:
        return Phase::Error;
    case Kind::idle:
        break;
    }
    return Phase::Idle;
}

QString QuickBoostViewModel::phaseName() const
{
    return QString::fromLatin1(system::kindName(coordinator() ? coordinator()->state().kind : Kind::idle));
}

// False without a coordinator; true as soon as any one kind is caring.
bool QuickBoostViewModel::anyFindingCaring() const
{
    if (!coordinator())
        return false;
    for (auto kind : system::allQuickBoostFindingKinds)
        if (coordinator()->isCaring(kind))
            return true;
    return false;
}

bool QuickBoostViewModel::primaryEnabled() const
{
    // While a finding's care runs, care-all would clean the same categories and a new check
    // would drop the findings that care is about to rebuild.
    return coordinator() && !hero().busy && !anyFindingCaring();
}

// Without a coordinator the brief describes an idle state with no findings.
QString QuickBoostViewModel::agentBrief() const
{
    if (!coordinator())
        return quickBoostAgentBrief(QuickBoostState::idle(), {}, fileBytes);
    return quickBoostAgentBrief(coordinator()->state(), coordinator()->findings(), fileBytes);
}

// A copy of the fixed table as a list the screen can read.
QList<ModuleTile> QuickBoostViewModel::tiles() const
{
    const auto& tiles = moduleTiles();
    return QList<ModuleTile>(tiles.begin(), tiles.end());
}

// Empty without a coordinator, its cleanup, or results; otherwise one entry per result category,
// zero-byte ones included, which careConfirmation then drops.
std::vector<SelectedCategory> QuickBoostViewModel::selectedCategories() const
{
    std::vector<SelectedCategory> selected;
    const auto* deepClean = coordinator() ? coordinator()->cleanup() : nullptr;
    const auto* results = deepClean ? deepClean->results() : nullptr;
    if (!results)
        return selected;
    for (const auto& [category, nodes] : *results)
        selected.push_back(
            {category, ormelin::cleanup::selectedBytes(nodes), ormelin::cleanup::selectedItemCount(nodes, category)});
    return selected;
}

// Only a cared state has items left to report.
screens::cleanup::LeftItemsNotice QuickBoostViewModel::leftItems() const
{
    if (!coordinator() || coordinator()->state().kind != Kind::cared)
        return {};
    return screens::cleanup::leftItemsNotice(coordinator()->state().left);
}

// The confirmation is built from the selection at the moment of asking.
void QuickBoostViewModel::askBeforeCleaning(CareScope scope, std::function<void()> action)
{
    const auto question = scope == CareScope::all ? Question::careAll : Question::cleanJunk;
    prompt_->ask(question, careConfirmation(scope, selectedCategories(), fileBytes), std::move(action));
}

// The guarded pointer is captured so a care-all confirmed after the coordinator is destroyed does
// nothing.
void QuickBoostViewModel::pressPrimary()
{
    if (!primaryEnabled())
        return;
    QPointer<system::QuickBoostCoordinator> coordinator = this->coordinator();
    switch (hero().primaryAction) {
    case HeroAction::none:
        return;
    case HeroAction::careAll:
        askBeforeCleaning(CareScope::all, [coordinator] {
            if (coordinator)
                coordinator->careAll();
        });
        return;
    case HeroAction::resetAndScan:
        // Reset before the scan, so the new check starts from idle; no question is asked.
        coordinator->reset();
        coordinator->startScan();
        return;
    }
}

// Only returns the coordinator to idle; no scan starts.
void QuickBoostViewModel::pressRescan()
{
    if (coordinator() && secondaryEnabled())
        coordinator()->reset();
}

void QuickBoostViewModel::review(QuickBoostFindingKind kind)
{
    emit navigationRequested(reviewModule(kind));
}

// Junk asks first; performance cares at once; hygiene selects the launch-agent section when a
// performance coordinator exists, then navigates to Tune Up either way.
void QuickBoostViewModel::act(QuickBoostFindingKind kind)
{
    if (!coordinator())
        return;
    QPointer<system::QuickBoostCoordinator> coordinator = this->coordinator();
    switch (findingAction(kind)) {
    case FindingAction::confirmClean:
        askBeforeCleaning(CareScope::junk, [coordinator] {
            if (coordinator)
                coordinator->care(QuickBoostFindingKind::junk);
        });
        return;
    case FindingAction::care:
        coordinator->care(kind);
        return;
    case FindingAction::openLaunchAgents:
        if (auto* performance = coordinator->performance())
            performance->setSelectedSection(system::PerformanceCoordinator::PerformanceSection::launchAgents);
        emit navigationRequested(reviewModule(kind));
        return;
    }
}

// An index outside the table is ignored; otherwise the tile's title is the target, so index 1
// leads to "Deep Clean".
void QuickBoostViewModel::openTile(int index)
{
    const auto& tiles = moduleTiles();
    if (index >= 0 && std::size_t(index) < tiles.size())
        emit navigationRequested(tiles[std::size_t(index)].title);
}

}  // namespace ormelin::screens::overview
