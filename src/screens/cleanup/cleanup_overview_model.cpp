#include "screens/cleanup/cleanup_overview_model.h"

#include "screens/cleanup/category_presentation.h"
#include "screens/cleanup/clean_actions.h"
#include "screens/cleanup/junk_results.h"
#include "screens/cleanup/overview_texts.h"

namespace ormelin::screens::cleanup {

using ormelin::cleanup::allCleanupCategories;
using ormelin::cleanup::cleanupCategoryFromTitle;

CleanupOverviewModel::CleanupOverviewModel(QObject* parent)
    : QObject(parent), hero_(heroContent(CleanupState{}, 0)), prompt_(new CleanPrompt(this))
{
    refresh();
}

void CleanupOverviewModel::setCoordinator(CleanupCoordinator* coordinator)
{
    if (coordinator_ == coordinator)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_)
        connect(coordinator_, &CleanupCoordinator::stateChanged, this, &CleanupOverviewModel::refresh);
    emit coordinatorChanged();
    refresh();
}

void CleanupOverviewModel::refresh()
{
    const bool scanning = coordinator_ && coordinator_->state().is<CleanupState::Scanning>();
    const bool progressOnly = scanning && showsScan_;
    showsScan_ = scanning;
    hero_ = coordinator_ ? heroContent(coordinator_->state(), coordinator_->totalFoundBytes())
                         : heroContent(CleanupState{}, 0);
    if (progressOnly) {
        emit progressChanged();
        return;
    }
    statItems_.clear();
    for (const auto& item : cleanup::statItems(results()))
        statItems_.append(QVariantMap{{"label", item.label}, {"value", item.value}});
    const auto groups = categoryGroups(foundCategories(results()));
    safeCards_ = cards(groups.safe);
    reviewFirstCards_ = cards(groups.reviewFirst);
    emit changed();
    emit progressChanged();
}

const ormelin::cleanup::ScanResult* CleanupOverviewModel::results() const
{
    return coordinator_ ? readyResults(coordinator_->state()) : nullptr;
}

QString CleanupOverviewModel::phase() const
{
    return QString::fromLatin1(ormelin::cleanup::phaseName(
        coordinator_ ? coordinator_->state().phase() : CleanupState::Phase::idle));
}

bool CleanupOverviewModel::primaryEnabled() const
{
    if (!coordinator_ || !coordinator_->state().is<CleanupState::Ready>())
        return true;
    return !cleanAllPlan(results()).empty();
}

bool CleanupOverviewModel::cleaned() const
{
    return coordinator_ && coordinator_->state().is<CleanupState::Cleaned>();
}

double CleanupOverviewModel::scanFraction() const
{
    auto scanning = coordinator_ ? coordinator_->state().as<CleanupState::Scanning>() : nullptr;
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
    return !coordinator_ || coordinator_->state().is<CleanupState::Idle>();
}

QVariantList CleanupOverviewModel::cards(const std::vector<CleanupCategory>& categories) const
{
    QVariantList list;
    const auto* found = results();
    for (auto category : categories) {
        const auto look = presentation(category);
        list.append(QVariantMap{
            {"title", look.title},
            {"subtitle", cardSubtitle(found, category)},
            {"symbol", look.symbol},
            {"tint", Tint{look.colour, 1.0}.color()},
            {"action", look.cardButton},
            {"share", categoryShare(found, category)},
        });
    }
    return list;
}

QVariantList CleanupOverviewModel::previewChips() const
{
    QVariantList list;
    for (auto category : allCleanupCategories) {
        const auto look = presentation(category);
        list.append(QVariantMap{{"title", look.title}, {"symbol", look.symbol}, {"tint", Tint{look.colour, 1.0}.color()}});
    }
    return list;
}

qint64 CleanupOverviewModel::totalFound() const
{
    return coordinator_ ? coordinator_->totalFoundBytes() : 0;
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
    if (!coordinator_ || !hero_.primaryButton)
        return;
    if (*hero_.primaryButton != QLatin1String("Clean All")) {
        coordinator_->startScan();
        return;
    }
    auto plan = cleanAllPlan(results());
    if (plan.empty())
        return;
    std::vector<CleanupCategory> categories;
    for (const auto& entry : plan)
        categories.push_back(entry.category);
    prompt_->ask(cleanAllConfirmation(plan), [coordinator = coordinator_, categories] {
        cleanCategoriesInTurn(coordinator, categories);
    });
}

void CleanupOverviewModel::openFirstReview()
{
    if (!coordinator_)
        return;
    const auto found = foundCategories(results());
    if (!found.empty())
        coordinator_->setReviewCategory(found.front());
}

void CleanupOverviewModel::pressCard(const QString& categoryTitle)
{
    const auto category = cleanupCategoryFromTitle(categoryTitle.toStdString());
    if (!coordinator_ || !category)
        return;
    if (presentation(*category).cardButton == QLatin1String("Review")) {
        coordinator_->setReviewCategory(*category);
        return;
    }
    cleanCategory(coordinator_, *category, *prompt_);
}

}  // namespace ormelin::screens::cleanup
