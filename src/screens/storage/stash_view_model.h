#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "screens/storage/stash_visible_items_model.h"
#include "screens/storage/trash_move_outcome.h"
#include "storage/stash_coordinator.h"

namespace ormelin::screens::storage {

// What the Stash screen shows and does, over the module's coordinator: the home page or
// the category detail, the detail's header, stat strip, category bar, list, empty states
// and footer, and the question and report around a move to the Trash. The search text is
// the screen's own and starts empty with every new screen.
class StashViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::storage::StashCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY coordinatorChanged)
    Q_PROPERTY(QString face READ face NOTIFY stateChanged)          // home or detail
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)        // idle, scanning, ready, error
    Q_PROPERTY(QString stageText READ stageText NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)  // progress, error, idle, list, empty
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)

    Q_PROPERTY(QString tabTitle READ tabTitle NOTIFY tabChanged)
    Q_PROPERTY(QString tabSymbol READ tabSymbol NOTIFY tabChanged)
    Q_PROPERTY(QString tabTint READ tabTint NOTIFY tabChanged)
    Q_PROPERTY(QString tabBlurb READ tabBlurb NOTIFY tabChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(ormelin::screens::storage::StashVisibleItemsModel* items READ items CONSTANT)
    Q_PROPERTY(QString idleText READ idleText NOTIFY tabChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged)
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY contentChanged)

    Q_PROPERTY(QString summaryText READ summaryText NOTIFY statsChanged)
    Q_PROPERTY(bool showsSmartSelect READ showsSmartSelect NOTIFY tabChanged)
    Q_PROPERTY(QString moveTitle READ moveTitle NOTIFY statsChanged)
    Q_PROPERTY(bool moveEnabled READ moveEnabled NOTIFY statsChanged)
    // The move to the Trash under way, or what the last one did.
    Q_PROPERTY(ormelin::screens::storage::TrashMoveOutcome outcome READ outcome NOTIFY outcomeChanged)

    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY confirmationChanged)

public:
    explicit StashViewModel(QObject* parent = nullptr);

    ormelin::storage::StashCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(ormelin::storage::StashCoordinator* coordinator);

    // The home page while idle, the detail in every other state.
    QString face() const;
    QString phase() const;
    QString stageText() const;
    QString errorMessage() const;
    // The content area of the detail: progress (scanning), error, idle, list (ready with
    // visible items) or empty (ready without).
    QString content() const;
    // {title, symbol, tint, blurb} of the four categories, in order.
    static QVariantList categories();

    QString tabTitle() const;
    QString tabSymbol() const;
    QString tabTint() const;
    QString tabBlurb() const;
    // {title, symbol, isCurrent, badge}: badge is the number found, empty while none is.
    QVariantList chips() const;
    // {label, value} of ITEMS, SIZE, SELECTED and RECLAIM.
    QVariantList stats() const;
    QString search() const { return search_; }
    void setSearch(const QString& search);
    StashVisibleItemsModel* items() const { return items_; }
    QString idleText() const;
    QString emptyTitle() const;
    QString emptyLine() const;

    QString summaryText() const;
    bool showsSmartSelect() const;
    QString moveTitle() const;
    bool moveEnabled() const;
    TrashMoveOutcome outcome() const;

    bool confirming() const { return confirming_; }
    QString confirmTitle() const;
    QString confirmText() const;

    // Home page: open a category (choose it, then scan) or scan keeping the category.
    Q_INVOKABLE void open(const QString& categoryTitle);
    Q_INVOKABLE void runFullScan();
    // Detail header.
    Q_INVOKABLE void scanNow();
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void cancelScan();
    // Chooses the category on screen and empties the selection; no scan.
    Q_INVOKABLE void selectCategory(const QString& categoryTitle);
    Q_INVOKABLE void toggle(const QString& itemId);
    Q_INVOKABLE void smartSelect();
    Q_INVOKABLE void reveal(const QString& itemId) const;
    // Asks before moving the selection, then moves it.
    Q_INVOKABLE void askToMove();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void dismissConfirmation();

signals:
    void coordinatorChanged();
    void stateChanged();
    void contentChanged();
    void tabChanged();
    void chipsChanged();
    void statsChanged();
    void searchChanged();
    void outcomeChanged();
    void confirmationChanged();

private:
    ormelin::storage::ClutterCategory tab() const;
    QString selectedBytesText() const;

    QPointer<ormelin::storage::StashCoordinator> coordinator_;
    StashVisibleItemsModel* items_;
    QString search_;
    bool confirming_ = false;
};

}  // namespace ormelin::screens::storage
