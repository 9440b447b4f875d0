/*
 * Holds one pending question at a time. The ask methods store an Action with a Confirmation built
 * by removal_texts; confirm() clears the question and then starts the matching removal on the
 * coordinator, while cancel() only clears it. An uninstall of apps that are not all moved to the
 * Trash is shown at once and completed when the coordinator's removal plans arrive, and question_
 * lets a plan that arrives after the question changed be dropped. Busy state and the report are
 * read live from the coordinator, whose signals this object forwards.
 */
#include "screens/apps/removal_prompt.h"

#include <QStringList>
#include <QVariantMap>

#include <algorithm>

#include "apps/record_key.h"

namespace ormelin::screens::apps {

RemovalPrompt::RemovalPrompt(QObject* parent) : QObject(parent) {}

void RemovalPrompt::setCoordinator(ApplicationsCoordinator* coordinator)
{
    // Without this check, setting the same coordinator again would connect its signals a second
    // time.
    if (coordinator == coordinator_)
        return;
    // Stops a previous coordinator's signals from reaching this prompt.
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_) {
        connect(coordinator_, &ApplicationsCoordinator::isRemovingChanged, this, &RemovalPrompt::busyChanged);
        connect(coordinator_, &ApplicationsCoordinator::lastOutcomeChanged, this, &RemovalPrompt::reportChanged);
    }
    // All three are emitted because busy and the report are derived from whichever coordinator is
    // set.
    emit coordinatorChanged();
    emit busyChanged();
    emit reportChanged();
}

QVariantList RemovalPrompt::lines() const
{
    QVariantList list;
    for (const auto& line : confirmation_.lines)
        list.append(QVariantMap{{QStringLiteral("name"), line.name},
                                {QStringLiteral("sizeText"), line.sizeText},
                                {QStringLiteral("isItem"), line.isItem}});
    return list;
}

QString RemovalPrompt::note() const
{
    QStringList parts;
    for (const auto& part : {confirmation_.removalNote, confirmation_.hiddenText})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('\n'));
}

bool RemovalPrompt::busy() const
{
    return coordinator_ && coordinator_->isRemoving();
}

bool RemovalPrompt::reportVisible() const
{
    return coordinator_ && coordinator_->lastOutcome().kind != RemovalOutcome::Kind::none;
}

QString RemovalPrompt::reportTitle() const
{
    return coordinator_ ? reportTexts(coordinator_->lastOutcome()).title : QString();
}

QString RemovalPrompt::reportFreedText() const
{
    return coordinator_ ? reportTexts(coordinator_->lastOutcome()).freedText : QString();
}

QVariantList RemovalPrompt::reportFailures() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    for (const auto& failure : coordinator_->lastOutcome().failures)
        list.append(QVariantMap{{QStringLiteral("name"), failure.name}, {QStringLiteral("reason"), failure.reason}});
    return list;
}

void RemovalPrompt::ask(Action action, Confirmation confirmation, std::string id)
{
    // Every question bumps the counter, including the empty one cancel() sets, so a plan still in
    // flight for an earlier question no longer matches.
    ++question_;
    action_ = action;
    confirmation_ = std::move(confirmation);
    appID_ = std::move(id);
    emit promptChanged();
}

void RemovalPrompt::askUninstallApps(Action action, const std::vector<InstalledApp>& apps, int hidden, std::string id)
{
    ask(action, uninstallConfirmation(apps, hidden), std::move(id));
    // When every app goes to the Trash the first confirmation is already final; otherwise the
    // plans are fetched in the background and the returned task is not awaited.
    if (!std::all_of(apps.begin(), apps.end(), [](const InstalledApp& app) { return app.movesToTrash(); }))
        completeWithPlans(question_, apps, hidden);
}

QCoro::Task<> RemovalPrompt::completeWithPlans(quint64 question, std::vector<InstalledApp> apps, int hidden)
{
    // The prompt can be destroyed while planning runs; the QPointer shows that once the coroutine
    // resumes.
    QPointer<RemovalPrompt> self(this);
    // Both callers of askUninstallApps return early when no coordinator is set, so coordinator_ is
    // set here.
    auto planning = coordinator_->planRemovals(apps);
    auto plans = co_await planning;
    if (!self || question != question_)
        co_return;  // answered or withdrawn meanwhile
    // Rebuilt with the plans, so the lines, note and confirmable state now reflect them.
    confirmation_ = uninstallConfirmation(apps, hidden, plans);
    emit promptChanged();
}

void RemovalPrompt::askUninstall(const QString& key)
{
    if (!coordinator_ || busy())
        return;
    const auto id = ormelin::apps::recordId(key);
    const auto& apps = coordinator_->apps();
    auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& app) { return app.id == id; });
    // A key naming no listed application asks nothing.
    if (it == apps.end())
        return;
    askUninstallApps(Action::uninstallOne, {*it}, 0, id);
}

void RemovalPrompt::askUninstallSelected(int hidden)
{
    if (!coordinator_ || busy())
        return;
    const auto chosen = coordinator_->selectedApps();
    if (chosen.empty())
        return;
    askUninstallApps(Action::uninstallSelected, chosen, hidden);
}

void RemovalPrompt::askMoveSelectedOrphans(int hidden)
{
    if (!coordinator_ || busy())
        return;
    std::vector<OrphanLeftover> chosen;
    // Kept in the coordinator's list order, not in the order the orphans were selected.
    for (const auto& orphan : coordinator_->orphans())
        if (coordinator_->selectedOrphanIDs().contains(orphan.id))
            chosen.push_back(orphan);
    if (chosen.empty())
        return;
    ask(Action::moveSelectedOrphans, moveConfirmation(chosen, hidden));
}

void RemovalPrompt::confirm()
{
    // Also covers a question whose plans are still pending or whose removals are all refused; it
    // is withdrawn instead.
    if (!confirmable()) {
        cancel();  // nothing of it may go ahead
        return;
    }
    // Copied first because cancel() resets action_ and appID_ through ask().
    const Action action = action_;
    const std::string id = appID_;
    cancel();
    // Checked after the question is cleared, so it is withdrawn even when a removal is already
    // running.
    if (!coordinator_ || busy())
        return;
    switch (action) {
    case Action::none: return;
    case Action::uninstallOne:
        // busyText_ is set before the signal so readers of busyText see the new label; the
        // coordinator's isRemovingChanged emits busyChanged again once removal starts.
        busyText_ = QStringLiteral("Uninstalling…");
        emit busyChanged();
        coordinator_->uninstallAndRescan(id);
        return;
    case Action::uninstallSelected:
        busyText_ = QStringLiteral("Uninstalling…");
        emit busyChanged();
        coordinator_->uninstallSelected();
        return;
    case Action::moveSelectedOrphans:
        busyText_ = QStringLiteral("Moving to the Trash…");
        emit busyChanged();
        coordinator_->trashSelectedOrphans();
        return;
    }
}

void RemovalPrompt::cancel()
{
    if (action_ == Action::none)
        return;
    // Clears the action, the confirmation and the app id, and bumps question_ so pending plans are
    // dropped.
    ask(Action::none, {});
}

void RemovalPrompt::dismissReport()
{
    if (coordinator_)
        coordinator_->dismissOutcome();
}

}  // namespace ormelin::screens::apps
