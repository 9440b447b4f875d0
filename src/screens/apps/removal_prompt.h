#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QCoroTask>

#include <string>
#include <vector>

#include "apps/applications_coordinator.h"
#include "screens/apps/removal_texts.h"

namespace ormelin::screens::apps {

using ormelin::apps::ApplicationsCoordinator;

// The confirmation before an uninstall or a move of leftovers to the Trash, the progress
// while it runs and the report of what it did. Both Apps pages show one; the report lives
// in the coordinator, so it survives a change of page and the rescan after an uninstall.
class RemovalPrompt : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::apps::ApplicationsCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY promptChanged)
    Q_PROPERTY(QString title READ title NOTIFY promptChanged)
    Q_PROPERTY(QString message READ message NOTIFY promptChanged)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY promptChanged)
    Q_PROPERTY(QString hiddenText READ hiddenText NOTIFY promptChanged)
    Q_PROPERTY(QString note READ note NOTIFY promptChanged)
    Q_PROPERTY(QString confirmText READ confirmTitle NOTIFY promptChanged)
    Q_PROPERTY(bool confirmable READ confirmable NOTIFY promptChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)
    Q_PROPERTY(bool reportVisible READ reportVisible NOTIFY reportChanged)
    Q_PROPERTY(QString reportTitle READ reportTitle NOTIFY reportChanged)
    Q_PROPERTY(QString reportFreedText READ reportFreedText NOTIFY reportChanged)
    Q_PROPERTY(QVariantList reportFailures READ reportFailures NOTIFY reportChanged)

public:
    enum class Action { none, uninstallOne, uninstallSelected, moveSelectedOrphans };

    explicit RemovalPrompt(QObject* parent = nullptr);

    ApplicationsCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(ApplicationsCoordinator* coordinator);

    Action action() const { return action_; }
    bool pending() const { return action_ != Action::none; }
    const Confirmation& confirmation() const { return confirmation_; }
    QString title() const { return confirmation_.title; }
    QString message() const { return confirmation_.message; }
    QVariantList lines() const;
    QString hiddenText() const { return confirmation_.hiddenText; }
    // Below the lines: the removal note, then the hidden text, each where there is one.
    QString note() const;
    QString confirmTitle() const { return confirmation_.confirmTitle; }
    // False while the removal's plans are worked out, and when every removal is refused.
    bool confirmable() const { return confirmation_.confirmable; }

    bool busy() const;
    QString busyText() const { return busyText_.isEmpty() ? QStringLiteral("Moving to the Trash…") : busyText_; }

    bool reportVisible() const;
    QString reportTitle() const;
    QString reportFreedText() const;
    QVariantList reportFailures() const;

    // Each asks first; nothing happens while a removal runs or when there is nothing to remove.
    Q_INVOKABLE void askUninstall(const QString& key);
    Q_INVOKABLE void askUninstallSelected(int hidden);
    Q_INVOKABLE void askMoveSelectedOrphans(int hidden);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismissReport();

signals:
    void coordinatorChanged();
    void promptChanged();
    void busyChanged();
    void reportChanged();

private:
    void ask(Action action, Confirmation confirmation, std::string id = {});
    // Asks about an uninstall at once; applications removed otherwise than to the Trash get
    // their plans worked out meanwhile, and the question is completed when they arrive.
    void askUninstallApps(Action action, const std::vector<InstalledApp>& apps, int hidden, std::string id = {});
    QCoro::Task<> completeWithPlans(quint64 question, std::vector<InstalledApp> apps, int hidden);

    QPointer<ApplicationsCoordinator> coordinator_;
    Action action_ = Action::none;
    Confirmation confirmation_;
    std::string appID_;  // the card's application
    QString busyText_;
    quint64 question_ = 0;  // counts the questions asked, so a late plan is dropped
};

}  // namespace ormelin::screens::apps
