#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <string>
#include <vector>

#include "apps/applications_coordinator.h"
#include "screens/apps/apps_screen_texts.h"
#include "screens/apps/removal_texts.h"
#include "ui/kit/banner_detail.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The question before an uninstall or a move of leftovers to the Trash, the progress while
// it runs and the report of what it did. Both Apps pages show it; the report lives in the
// coordinator, so it survives a change of page and the rescan after an uninstall.
class AppRemovalModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ApplicationsCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)
    Q_PROPERTY(ormelin::screens::apps::AppsScreenTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)
    Q_PROPERTY(bool reportVisible READ reportVisible NOTIFY reportChanged)
    Q_PROPERTY(bool reportFailed READ reportFailed NOTIFY reportChanged)
    Q_PROPERTY(QString reportTitle READ reportTitle NOTIFY reportChanged)
    Q_PROPERTY(QString reportFreedText READ reportFreedText NOTIFY reportChanged)
    Q_PROPERTY(QList<ormelin::ui::BannerDetail> reportFailures READ reportFailures NOTIFY reportChanged)

public:
    enum class Action { uninstallOne, uninstallSelected, moveSelectedOrphans };

    explicit AppRemovalModel(QObject* parent = nullptr);

    ui::ConfirmationPrompt* prompt() const { return prompt_; }
    AppsScreenTexts texts() const { return appsScreenTexts(); }

    bool busy() const;
    QString busyText() const;

    // The report: shown from the end of a removal until dismissed, never while one runs.
    bool reportVisible() const;
    bool reportFailed() const;
    QString reportTitle() const;
    QString reportFreedText() const;
    // Each application or item the removal left where it was, with the reason.
    QList<ui::BannerDetail> reportFailures() const;

    // Each asks first; nothing happens while a removal runs or when there is nothing to remove.
    Q_INVOKABLE void askUninstall(const QString& key);
    Q_INVOKABLE void askUninstallSelected(int hidden);
    Q_INVOKABLE void askMoveSelectedOrphans(int hidden);
    // Answers the open question: goes ahead when it may; one of which nothing may go ahead
    // (every removal refused) is withdrawn.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismissReport();

signals:
    void busyChanged();
    void reportChanged();

private:
    void watch(ApplicationsCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    // Asks about an uninstall at once; applications removed otherwise than to the Trash get
    // their plans worked out meanwhile, and the question is completed when they arrive.
    // What the question shows of them is what an answer confirms.
    void askUninstallApps(Action action, const std::vector<InstalledApp>& apps, int hidden, std::string id = {});
    QCoro::Task<> completeWithPlans(quint64 question, std::vector<InstalledApp> apps, int hidden);
    void start(Action action, const std::string& id, const ormelin::apps::ConfirmedPlans& confirmed);

    ui::ConfirmationPrompt* prompt_;
    QString busyText_;
    quint64 question_ = 0;  // counts the questions asked, so a late plan is dropped
    ormelin::apps::ConfirmedPlans shownPlans_;  // the plans the open question shows, by application id
    // Says the report once the removal has ended and its outcome is in.
    void sayReport();
    ui::WorkFollower work_;
    bool outcomeArrived_ = false;
};

}  // namespace ormelin::screens::apps
