/*
 * Turns the coordinator's published state into the overview's properties and routes its buttons.
 * refresh rebuilds the hero on every publication; when a running scan publishes again it emits
 * only progressChanged, otherwise it rebuilds the statistics strip, both card groups and the
 * left-items notice and emits both signals. The outcome is announced when work_ reports that a
 * scan or clean has ended. Clean All and card presses go through the shared clean actions and the
 * model's own prompt.
 */
#include "screens/cleanup/cleanup_overview_model.h"

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_actions.h"
#include "screens/cleanup/clean_confirmation.h"
#include "screens/cleanup/junk_results.h"
#include "screens/cleanup/overview_texts.h"

namespace ormelin::screens::cleanup {

CleanupOverviewModel::CleanupOverviewModel(QObject* parent)
    : CoordinatorViewModelOf(parent), hero_(heroContent(CleanupState{}, 0)), prompt_(new ui::ConfirmationPrompt(this))
{
    refresh();
}

void CleanupOverviewModel::watch(CleanupCoordinator& coordinator)
{
    connect(&coordinator, &CleanupCoordinator::stateChanged, this, &CleanupOverviewModel::refresh);
}

void CleanupOverviewModel::refresh()
{
    const bool scanning = coordinator() && coordinator()->state().is<CleanupState::Scanning>();
    // True only for the second and later publications of one running scan: idle then scanning
    // rebuilds everything, scanning then scanning only moves the progress.
    const bool progressOnly = scanning && showsScan_;
    showsScan_ = scanning;
    hero_ = coordinator() ? heroContent(coordinator()->state(), coordinator()->totalFoundBytes())
                          : heroContent(CleanupState{}, 0);
    if (progressOnly) {
        emit progressChanged();
        return;
    }
    const auto* found = results();
    const auto items = cleanup::statItems(found);
    statItems_ = QList<StatItem>(items.begin(), items.end());
    const auto groups = categoryGroups(foundCategories(found));
    safeCards_ = categoryCards(found, groups.safe);
    reviewFirstCards_ = categoryCards(found, groups.reviewFirst);
    left_ = coordinator() ? leftItemsNotice(coordinator()->leftSinceScan()) : LeftItemsNotice{};
    emit changed();
    emit progressChanged();
    // The scan's or the clean's outcome, once, as the card shows it, with the reason of what
    // the clean left.
    if (work_.ended(working())) {
        const auto* cleaned = coordinator() ? coordinator()->state().as<CleanupState::Cleaned>() : nullptr;
        // After a clean the spoken outcome is followed by what it left; after a scan an empty
        // second sentence is passed.
        announce(ui::spokenSentences({spokenOutcome(hero_), cleaned ? spokenLeftItems(cleaned->report.left) : QString()}));
    }
}

bool CleanupOverviewModel::working() const
{
    using Engine = CleanupState::Phase;
    const auto phase = coordinator() ? coordinator()->state().phase() : Engine::idle;
    return phase == Engine::scanning || phase == Engine::cleaning;
}

const ormelin::cleanup::ScanResult* CleanupOverviewModel::results() const
{
    return coordinator() ? readyResults(coordinator()->state()) : nullptr;
}

CleanupOverviewModel::Phase CleanupOverviewModel::phase() const
{
    using Engine = CleanupState::Phase;
    // Maps the engine's phases one to one; without a coordinator the phase reads as idle.
    switch (coordinator() ? coordinator()->state().phase() : Engine::idle) {
    case Engine::idle: return Phase::Idle;
    case Engine::scanning: return Phase::Scanning;
    case Engine::ready: return Phase::Ready;
    case Engine::cleaning: return Phase::Cleaning;
    case Engine::cleaned: return Phase::Cleaned;
    case Engine::error: return Phase::Error;
    }
    return Phase::Idle;
}

QString CleanupOverviewModel::phaseName() const
{
    return QString::fromLatin1(
        ormelin::cleanup::phaseName(coordinator() ? coordinator()->state().phase() : CleanupState::Phase::idle));
}

bool CleanupOverviewModel::primaryEnabled() const
{
    // "Scan" and "Scan again" always scan; only "Clean All" can have nothing to do.
    if (hero_.primaryAction != HeroContent::PrimaryAction::cleanAll)
        return true;
    return !cleanAllPlan(results()).empty();
}

bool CleanupOverviewModel::cleaned() const
{
    return coordinator() && coordinator()->state().is<CleanupState::Cleaned>();
}

double CleanupOverviewModel::scanFraction() const
{
    auto scanning = coordinator() ? coordinator()->state().as<CleanupState::Scanning>() : nullptr;
    // 0.0 whenever the state is not Scanning, so scanPercent then shows the text for zero.
    return scanning ? cleanup::scanFraction(scanning->progress) : 0.0;
}

QString CleanupOverviewModel::scanPercent() const
{
    return percentText(scanFraction());
}

bool CleanupOverviewModel::showsFound() const
{
    auto found = results();
    return found && !found->empty();
}

bool CleanupOverviewModel::showsPreview() const
{
    // The preview shows with no coordinator or an idle one, before any scan has run.
    return !coordinator() || coordinator()->state().is<CleanupState::Idle>();
}

double CleanupOverviewModel::totalFound() const
{
    return coordinator() ? static_cast<double>(coordinator()->totalFoundBytes()) : 0;
}

QString CleanupOverviewModel::headerAskTitle() const
{
    return overviewHeaderContext().title;
}

QString CleanupOverviewModel::headerAskBrief() const
{
    return overviewHeaderContext().systemBrief;
}

QString CleanupOverviewModel::headerAskPrompt() const
{
    return overviewHeaderPrompt();
}

QVariantMap CleanupOverviewModel::agentContext() const
{
    const auto context = overviewContext(results());
    return {{"title", context.title}, {"systemBrief", context.systemBrief}};
}

void CleanupOverviewModel::pressPrimary()
{
    if (!coordinator())
        return;
    // Only Clean All falls through to the planning below; none does nothing and scan starts at
    // once.
    switch (hero_.primaryAction) {
    case HeroContent::PrimaryAction::none:
        return;
    case HeroContent::PrimaryAction::scan:
        coordinator()->startScan();
        return;
    case HeroContent::PrimaryAction::cleanAll:
        break;
    }
    // The plan is rebuilt from the current results, so the press covers what is selected now, and
    // an empty plan asks nothing.
    auto plan = cleanAllPlan(results());
    if (plan.empty())
        return;
    std::vector<CleanupCategory> categories;
    for (const auto& entry : plan)
        categories.push_back(entry.category);
    prompt_->ask(CleanAction::cleanAll, cleanAllConfirmation(plan),
                 [coordinator = QPointer<CleanupCoordinator>(coordinator()), categories] {
                     cleanCategories(coordinator, categories);
                 });
}

void CleanupOverviewModel::openFirstReview()
{
    if (!coordinator())
        return;
    // Opens the first of foundCategories; with nothing found the review category is left as it is.
    const auto found = foundCategories(results());
    if (!found.empty())
        coordinator()->setReviewCategory(found.front());
}

void CleanupOverviewModel::pressCard(CleanupCategory category)
{
    if (!coordinator())
        return;
    // A category cleaned from its review only opens that review instead of cleaning; any other
    // goes through cleanCategory, which may ask first.
    if (ormelin::cleanup::describe(category).cleanedFromReviewOnly)
        coordinator()->setReviewCategory(category);
    else
        cleanCategory(coordinator(), category, *prompt_);
}

}  // namespace ormelin::screens::cleanup
