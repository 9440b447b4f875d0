/*
 * Drives the question, the progress and the report of a removal from the state of an
 * ApplicationsCoordinator. Each ask method bumps question_, clears shownPlans_ and opens the
 * prompt with a callback that calls start(), which sets the busy text and hands the action to the
 * coordinator. When some applications do not simply move to the Trash, completeWithPlans fetches
 * their plans asynchronously and fills shownPlans_; the callback reads that member only when the
 * answer comes, so the plans confirmed are those the prompt last showed. The report properties
 * read the coordinator's last outcome, and sayReport announces it once both the removal's end and
 * its outcome are in.
 */
#include "screens/apps/app_removal_model.h"

#include <QPointer>

#include <algorithm>
#include <utility>

#include "apps/record_key.h"
#include "platform/counted_text.h"
#include "ui/kit/announcer.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {

AppRemovalModel::AppRemovalModel(QObject* parent)
    : CoordinatorViewModelOf(parent), prompt_(new ui::ConfirmationPrompt(this))
{
}

void AppRemovalModel::watch(ApplicationsCoordinator& coordinator)
{
    // isRemovingChanged feeds reportChanged as well, because reportVisible hides the report while
    // busy; lastOutcomeChanged alters every report property.
    connect(&coordinator, &ApplicationsCoordinator::isRemovingChanged, this, &AppRemovalModel::busyChanged);
    connect(&coordinator, &ApplicationsCoordinator::isRemovingChanged, this, &AppRemovalModel::reportChanged);
    connect(&coordinator, &ApplicationsCoordinator::lastOutcomeChanged, this, &AppRemovalModel::reportChanged);
    // The report is said once, whichever of the two comes last: the removal's end or its
    // outcome.
    connect(&coordinator, &ApplicationsCoordinator::lastOutcomeChanged, this, [this] {
        // An outcome that arrives while the removal still runs is only noted; the
        // isRemovingChanged handler below says it when the work ends.
        if (busy())
            outcomeArrived_ = true;
        else
            sayReport();
    });
    connect(&coordinator, &ApplicationsCoordinator::isRemovingChanged, this, [this] {
        // The && short-circuits: the flag is read and cleared only when work_ reports an end, and
        // std::exchange clears it so a later end without a new outcome says nothing.
        if (work_.ended(busy()) && std::exchange(outcomeArrived_, false))
            sayReport();
    });
}

void AppRemovalModel::sayReport()
{
    // Nothing is said without a coordinator, while busy, or when the outcome's kind is none.
    if (!reportVisible())
        return;
    const auto failures = coordinator()->lastOutcome().failures.size();
    // With failures the last sentence reads, for example, "2 items stayed: the report says why.";
    // without any an empty QString stands in its place.
    announce(ui::spokenSentences(
        {reportTitle(), reportFreedText(),
         failures == 0 ? QString() : platform::countedText(std::int64_t(failures), "item", "items") +
                                         QStringLiteral(" stayed: the report says why.")}));
}

void AppRemovalModel::coordinatorReplaced()
{
    // With a new coordinator the open question is withdrawn, work_ restarts from the new one's
    // busy state and a pending outcome flag is dropped, so nothing of the old coordinator is said;
    // both signals fire because every property reads the coordinator.
    prompt_->cancel();
    work_.reset(busy());
    outcomeArrived_ = false;
    emit busyChanged();
    emit reportChanged();
}

bool AppRemovalModel::busy() const
{
    return coordinator() && coordinator()->isRemoving();
}

QString AppRemovalModel::busyText() const
{
    // Until start() first sets busyText_, the Trash text is shown.
    return busyText_.isEmpty() ? QStringLiteral("Moving to the Trash…") : busyText_;
}

bool AppRemovalModel::reportVisible() const
{
    return coordinator() && !busy() && coordinator()->lastOutcome().kind != RemovalOutcome::Kind::none;
}

bool AppRemovalModel::reportFailed() const
{
    return coordinator() && !coordinator()->lastOutcome().failures.empty();
}

QString AppRemovalModel::reportTitle() const
{
    return coordinator() ? reportTexts(coordinator()->lastOutcome()).title : QString();
}

QString AppRemovalModel::reportFreedText() const
{
    return coordinator() ? reportTexts(coordinator()->lastOutcome()).freedText : QString();
}

QList<ui::BannerDetail> AppRemovalModel::reportFailures() const
{
    QList<ui::BannerDetail> list;
    if (!coordinator())
        return list;
    // The applications that stay installed under a heading of their own, first: they were
    // never to go to the Trash (a package, a Flatpak), or did not go at all. Then the items
    // that could not be moved.
    const auto texts = appsScreenTexts();
    // Two passes over the failures: first those marked notUninstalled, then the rest, each keeping
    // outcome order. Failures [item A, app B] are listed as B under couldNotUninstall, then A
    // under couldNotMove.
    for (bool notUninstalled : {true, false})
        for (const auto& failure : coordinator()->lastOutcome().failures)
            if (failure.notUninstalled == notUninstalled)
                list.append({.title = ui::visibleName(failure.name),
                             .text = ui::visibleMessage(failure.reason),
                             .heading = notUninstalled ? texts.couldNotUninstall : texts.couldNotMove});
    return list;
}

void AppRemovalModel::askUninstallApps(Action action, const std::vector<InstalledApp>& apps, int hidden, std::string id)
{
    // coordinator() is not checked here: every caller returns first when it is null or busy.
    // Bumping question_ makes any plan task of an earlier question drop its result.
    ++question_;
    shownPlans_.clear();
    const auto home = coordinator()->environment().home;
    prompt_->ask(action, uninstallConfirmation(apps, hidden, std::nullopt, home),
                 [this, action, id = std::move(id)] { start(action, id, shownPlans_); });
    // Plans are fetched only when at least one application is not moved to the Trash; the returned
    // task is not kept, and the prompt is completed in its continuation.
    if (!std::all_of(apps.begin(), apps.end(), [](const InstalledApp& app) { return app.movesToTrash(); }))
        completeWithPlans(question_, apps, hidden);
}

QCoro::Task<> AppRemovalModel::completeWithPlans(quint64 question, std::vector<InstalledApp> apps, int hidden)
{
    // The QPointer catches the model being destroyed during the await, and the question number
    // catches a newer question; either way the plans are dropped.
    QPointer<AppRemovalModel> self(this);
    auto planning = coordinator()->planRemovals(apps);
    auto plans = co_await planning;
    if (!self || question != question_ || !coordinator())
        co_return;  // another question was asked meanwhile
    // Plans pair with applications by index, stored under each application's id; surplus entries
    // on either side are ignored.
    for (std::size_t i = 0; i < apps.size() && i < plans.size(); ++i)
        shownPlans_[apps[i].id] = plans[i];
    // The same confirmation text rebuilt, now with the plans, so the open prompt shows what an
    // answer confirms.
    prompt_->update(uninstallConfirmation(apps, hidden, plans, coordinator()->environment().home));
}

void AppRemovalModel::askUninstall(const QString& key)
{
    if (!coordinator() || busy())
        return;
    // A key whose id matches no listed application does nothing.
    const auto id = ormelin::apps::recordId(key);
    const auto& apps = coordinator()->apps();
    auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& app) { return app.id == id; });
    if (it == apps.end())
        return;
    // One application, none hidden, with its id so start() can call uninstallAndRescan.
    askUninstallApps(Action::uninstallOne, {*it}, 0, id);
}

void AppRemovalModel::askUninstallSelected(int hidden)
{
    if (!coordinator() || busy())
        return;
    const auto chosen = coordinator()->selectedApps();
    if (chosen.empty())
        return;
    askUninstallApps(Action::uninstallSelected, chosen, hidden);
}

void AppRemovalModel::askMoveSelectedOrphans(int hidden)
{
    if (!coordinator() || busy())
        return;
    std::vector<OrphanLeftover> chosen;
    for (const auto& orphan : coordinator()->orphans())
        if (coordinator()->selectedOrphanIDs().contains(orphan.id))
            chosen.push_back(orphan);
    if (chosen.empty())
        return;
    // Moving orphans needs no plans: the callback passes an empty id and empty plans, but the
    // count still bumps so a pending plan task is dropped.
    ++question_;
    shownPlans_.clear();
    prompt_->ask(Action::moveSelectedOrphans, moveConfirmation(chosen, hidden, coordinator()->environment().home),
                 [this] { start(Action::moveSelectedOrphans, {}, {}); });
}

void AppRemovalModel::confirm()
{
    if (prompt_->confirmEnabled())
        prompt_->confirm();
    else
        prompt_->cancel();
}

void AppRemovalModel::cancel()
{
    prompt_->cancel();
}

void AppRemovalModel::start(Action action, const std::string& id, const ormelin::apps::ConfirmedPlans& confirmed)
{
    // Checked again because the answer may come after another removal has begun or the coordinator
    // has gone.
    if (!coordinator() || busy())
        return;
    // The text and busyChanged come before the coordinator call, so the progress never shows the
    // previous action's text.
    busyText_ = action == Action::moveSelectedOrphans ? QStringLiteral("Moving to the Trash…")
                                                     : QStringLiteral("Uninstalling…");
    emit busyChanged();
    switch (action) {
    case Action::uninstallOne: coordinator()->uninstallAndRescan(id, confirmed); return;
    case Action::uninstallSelected: coordinator()->uninstallSelected(confirmed); return;
    case Action::moveSelectedOrphans: coordinator()->trashSelectedOrphans(); return;
    }
}

void AppRemovalModel::dismissReport()
{
    // Without a coordinator there is no report to dismiss.
    if (coordinator())
        coordinator()->dismissOutcome();
}

}  // namespace ormelin::screens::apps
