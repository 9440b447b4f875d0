#include "screens/overview/quick_boost_view_model.h"

#include <QVariantMap>

#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::overview {

namespace {

using Kind = QuickBoostState::Kind;

QString fileBytes(std::int64_t bytes)
{
    return ui::formatByteCount(bytes);
}

}  // namespace

// --- findings rows ---

QuickBoostFindingsModel::QuickBoostFindingsModel(QObject* parent) : QAbstractListModel(parent) {}

void QuickBoostFindingsModel::setCoordinator(system::QuickBoostCoordinator* coordinator)
{
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        connect(coordinator_, &system::QuickBoostCoordinator::findingsChanged, this, &QuickBoostFindingsModel::reload);
        connect(coordinator_, &system::QuickBoostCoordinator::caringChanged, this,
                &QuickBoostFindingsModel::refreshEnabled);
        connect(coordinator_, &system::QuickBoostCoordinator::stateChanged, this,
                &QuickBoostFindingsModel::refreshEnabled);
    }
    reload();
}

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
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

void QuickBoostFindingsModel::refreshEnabled()
{
    if (!rows_.empty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1),
                         {int(Role::openEnabled), int(Role::actionEnabled), int(Role::caring)});
}

int QuickBoostFindingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant QuickBoostFindingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const auto& finding = rows_[std::size_t(index.row())];
    const bool caring = coordinator_ && coordinator_->isCaring(finding.kind);
    switch (Role(role)) {
    case Role::kind:
        return finding.id();
    case Role::label:
        return kindLabel(finding.kind);
    case Role::symbol:
        return kindSymbol(finding.kind);
    case Role::severityColor:
        return severityColor(finding.severity);
    case Role::badge:
        return severityBadge(finding.severity);
    case Role::primaryMetric:
        return finding.primaryMetric;
    case Role::detail:
        return finding.detail;
    case Role::actionable:
        return finding.actionable;
    case Role::actionLabel:
        return finding.actionLabel;
    case Role::openEnabled:
        return !caring;
    case Role::actionEnabled: {
        if (caring || !coordinator_)
            return false;
        // Opening the launch agents never competes with a clean or a check.
        if (finding.kind == QuickBoostFindingKind::hygiene)
            return true;
        const auto kind = coordinator_->state().kind;
        if (kind == Kind::caring || kind == Kind::scanning)
            return false;
        return !(finding.kind == QuickBoostFindingKind::junk && coordinator_->isCleaning());
    }
    case Role::caring:
        return caring;
    case Role::divider:
        return index.row() + 1 < int(rows_.size());
    }
    return {};
}

QHash<int, QByteArray> QuickBoostFindingsModel::roleNames() const
{
    return {
        {int(Role::kind), "kind"},
        {int(Role::label), "label"},
        {int(Role::symbol), "symbol"},
        {int(Role::severityColor), "severityColor"},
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
    : QObject(parent),
      findings_(new QuickBoostFindingsModel(this)),
      prompt_(new OverviewPrompt(this)),
      clock_([] { return Clock::now(); })
{
}

void QuickBoostViewModel::setCoordinator(system::QuickBoostCoordinator* coordinator)
{
    if (coordinator_ == coordinator)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        for (auto signal : {&system::QuickBoostCoordinator::stateChanged, &system::QuickBoostCoordinator::findingsChanged,
                            &system::QuickBoostCoordinator::lastScanAtChanged,
                            &system::QuickBoostCoordinator::caringChanged})
            connect(coordinator_, signal, this, &QuickBoostViewModel::heroChanged);
    }
    findings_->setCoordinator(coordinator);
    emit coordinatorChanged();
    emit heroChanged();
}

void QuickBoostViewModel::setCleanup(cleanup::CleanupCoordinator* cleanup)
{
    if (cleanup_ == cleanup)
        return;
    cleanup_ = cleanup;
    emit coordinatorChanged();
}

void QuickBoostViewModel::setPerformance(system::PerformanceCoordinator* performance)
{
    if (performance_ == performance)
        return;
    performance_ = performance;
    emit coordinatorChanged();
}

void QuickBoostViewModel::setClock(std::function<Clock::time_point()> clock)
{
    clock_ = std::move(clock);
    emit heroChanged();
}

QuickBoostHero QuickBoostViewModel::hero() const
{
    if (!coordinator_)
        return QuickBoostHero::of(QuickBoostState::idle(), std::nullopt, {}, clock_(), fileBytes);
    return QuickBoostHero::of(coordinator_->state(), coordinator_->lastScanAt(), coordinator_->findings(), clock_(),
                              fileBytes);
}

QString QuickBoostViewModel::phase() const
{
    return QString::fromLatin1(system::kindName(coordinator_ ? coordinator_->state().kind : Kind::idle));
}

bool QuickBoostViewModel::anyFindingCaring() const
{
    if (!coordinator_)
        return false;
    for (auto kind : system::allQuickBoostFindingKinds)
        if (coordinator_->isCaring(kind))
            return true;
    return false;
}

bool QuickBoostViewModel::primaryEnabled() const
{
    // While a finding's care runs, care-all would clean the same categories and a new check
    // would drop the findings that care is about to rebuild.
    return coordinator_ && !hero().busy && !anyFindingCaring();
}

QString QuickBoostViewModel::agentBrief() const
{
    if (!coordinator_)
        return quickBoostAgentBrief(QuickBoostState::idle(), {}, fileBytes);
    return quickBoostAgentBrief(coordinator_->state(), coordinator_->findings(), fileBytes);
}

QVariantList QuickBoostViewModel::tiles() const
{
    QVariantList list;
    for (const auto& tile : moduleTiles())
        list.append(QVariantMap{{QStringLiteral("title"), tile.title},
                                {QStringLiteral("symbol"), tile.symbol},
                                {QStringLiteral("tint"), tile.tint},
                                {QStringLiteral("delay"), tile.delay}});
    return list;
}

std::vector<SelectedCategory> QuickBoostViewModel::selectedCategories() const
{
    std::vector<SelectedCategory> selected;
    const auto* results = cleanup_ ? cleanup_->results() : nullptr;
    if (!results)
        return selected;
    for (const auto& [category, nodes] : *results)
        selected.push_back({category, cleanup::selectedBytes(nodes)});
    return selected;
}

void QuickBoostViewModel::askBeforeCleaning(CareScope scope, std::function<void()> action)
{
    const auto confirmation = careConfirmation(scope, selectedCategories(), fileBytes);
    prompt_->open(OverviewPrompt::Content{.title = confirmation.title,
                                          .message = confirmation.message,
                                          .lines = confirmation.lines,
                                          .confirmTitle = confirmation.confirmTitle,
                                          .destructive = confirmation.destructive},
                  std::move(action));
}

void QuickBoostViewModel::pressPrimary()
{
    if (!primaryEnabled())
        return;
    const auto action = hero().primaryAction;
    QPointer<system::QuickBoostCoordinator> coordinator = coordinator_;
    switch (action) {
    case HeroAction::none:
        return;
    case HeroAction::careAll:
        askBeforeCleaning(CareScope::all, [coordinator] {
            if (coordinator)
                coordinator->careAll();
        });
        return;
    case HeroAction::resetAndScan:
        coordinator->reset();
        coordinator->startScan();
        return;
    }
}

void QuickBoostViewModel::pressRescan()
{
    if (coordinator_ && secondaryEnabled())
        coordinator_->reset();
}

void QuickBoostViewModel::review(const QString& kind)
{
    if (const auto found = system::quickBoostFindingKindFromRawValue(kind.toStdString()))
        emit navigationRequested(reviewModule(*found));
}

void QuickBoostViewModel::act(const QString& kind)
{
    const auto found = system::quickBoostFindingKindFromRawValue(kind.toStdString());
    if (!found || !coordinator_)
        return;
    QPointer<system::QuickBoostCoordinator> coordinator = coordinator_;
    switch (findingAction(*found)) {
    case FindingAction::confirmClean:
        askBeforeCleaning(CareScope::junk, [coordinator] {
            if (coordinator)
                coordinator->care(QuickBoostFindingKind::junk);
        });
        return;
    case FindingAction::care:
        coordinator_->care(*found);
        return;
    case FindingAction::openLaunchAgents:
        if (performance_)
            performance_->setSelectedSection(system::PerformanceCoordinator::PerformanceSection::launchAgents);
        emit navigationRequested(QStringLiteral("Tune Up"));
        return;
    }
}

}  // namespace ormelin::screens::overview
