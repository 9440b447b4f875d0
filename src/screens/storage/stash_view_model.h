#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "screens/storage/stash_category_table.h"
#include "screens/storage/stash_texts.h"
#include "screens/storage/stash_visible_items_model.h"
#include "screens/storage/trash_move_outcome.h"
#include "storage/stash_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"
#include "ui/kit/file_manager_reveal.h"
#include "ui/kit/list_selection.h"
#include "ui/kit/stat_item.h"

namespace ormelin::screens::storage {

// What the Stash screen asks before it acts.
enum class StashAction { moveToTrash };

// What the Stash screen shows and does, over the module's coordinator: the home page or
// the category detail, the detail's header, stat strip, category bar, list, empty states
// and footer, the list's own selection gestures, and the question and report around a move
// to the Trash. The search text is the screen's own and starts empty with every new screen.
class StashViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ormelin::storage::StashCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::storage::StashTexts texts READ texts CONSTANT)
    Q_PROPERTY(QList<ormelin::screens::storage::StashFeaturedCard> featuredCards READ featuredCards CONSTANT)
    Q_PROPERTY(QList<ormelin::screens::storage::StashCategoryInfo> categories READ categories CONSTANT)
    // The face, and the coordinator's state the detail follows.
    Q_PROPERTY(bool showsHome READ showsHome NOTIFY stateChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString stageText READ stageText NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The detail's content area: exactly one of these holds.
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY contentChanged)
    Q_PROPERTY(bool showsError READ showsError NOTIFY contentChanged)
    Q_PROPERTY(bool showsIdle READ showsIdle NOTIFY contentChanged)
    Q_PROPERTY(bool showsList READ showsList NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmpty READ showsEmpty NOTIFY contentChanged)

    Q_PROPERTY(ormelin::screens::storage::StashCategoryInfo tab READ tabInfo NOTIFY tabChanged)
    Q_PROPERTY(QList<ormelin::screens::storage::StashChip> chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QList<ormelin::ui::StatItem> stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(ormelin::screens::storage::StashVisibleItemsModel* items READ items CONSTANT)
    // The list row the keyboard is on (-1 for none).
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(QString idleText READ idleText NOTIFY tabChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged)
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY contentChanged)

    Q_PROPERTY(QString summaryText READ summaryText NOTIFY statsChanged)
    Q_PROPERTY(bool showsSmartSelect READ showsSmartSelect NOTIFY tabChanged)
    Q_PROPERTY(QString moveTitle READ moveTitle NOTIFY statsChanged)
    Q_PROPERTY(bool moveEnabled READ moveEnabled NOTIFY statsChanged)
    // The move to the Trash under way, or what the last one did.
    Q_PROPERTY(ormelin::screens::storage::TrashMoveOutcome outcome READ outcome NOTIFY outcomeChanged)
    // The question waiting for an answer, if any.
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)
    // "Show in File Manager", and why it failed when it did.
    Q_PROPERTY(ormelin::ui::FileManagerReveal* fileManager READ fileManager CONSTANT)

public:
    enum class Face { home, detail };
    enum class Phase { idle, scanning, ready, error };
    enum class Content { progress, error, idle, list, empty };

    explicit StashViewModel(QObject* parent = nullptr);

    StashTexts texts() const { return stashTexts(); }
    static QList<StashFeaturedCard> featuredCards() { return stashFeaturedCards(); }
    // The four categories, in order.
    static QList<StashCategoryInfo> categories();

    // The home page while idle, the detail in every other state.
    Face face() const;
    Phase phase() const;
    // The content area of the detail: progress (scanning), error, idle, list (ready with
    // visible items) or empty (ready without).
    Content content() const;
    bool showsHome() const { return face() == Face::home; }
    bool scanning() const { return phase() == Phase::scanning; }
    bool ready() const { return phase() == Phase::ready; }
    bool failed() const { return phase() == Phase::error; }
    bool showsProgress() const { return content() == Content::progress; }
    bool showsError() const { return content() == Content::error; }
    bool showsIdle() const { return content() == Content::idle; }
    bool showsList() const { return content() == Content::list; }
    bool showsEmpty() const { return content() == Content::empty; }
    QString stageText() const;
    QString errorMessage() const;

    StashCategoryInfo tabInfo() const;
    QString tabTitle() const { return tabInfo().title; }
    QList<StashChip> chips() const;
    // ITEMS, SIZE, SELECTED and RECLAIM.
    QList<ui::StatItem> stats() const;
    QString search() const { return search_; }
    void setSearch(const QString& search);
    StashVisibleItemsModel* items() const { return items_; }
    int currentRow() const { return currentRow_; }
    QString idleText() const;
    QString emptyTitle() const;
    QString emptyLine() const;

    QString summaryText() const;
    bool showsSmartSelect() const;
    QString moveTitle() const;
    bool moveEnabled() const;
    TrashMoveOutcome outcome() const;

    ui::ConfirmationPrompt* prompt() const { return prompt_; }
    ui::FileManagerReveal* fileManager() const { return fileManager_; }
    // What a screen reader hears when a scan ends: the category's figures, what is empty, or
    // the error (a move's end: outcome().spokenText); after "Run a full scan", what every
    // category found (fullScanText).
    QString scanText() const;
    // What the last scan found in each category, in order (fullScanText), or the error.
    QString fullScanFoundText() const;

    // Home page: open a category (choose it, then scan) or scan keeping the category. Both
    // run all four finders; the end of a full scan is said for every category, the end of
    // any other for the category on screen.
    Q_INVOKABLE void open(ormelin::storage::ClutterCategory category);
    Q_INVOKABLE void runFullScan();
    // Detail header.
    Q_INVOKABLE void scanNow();
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void cancelScan();
    // Chooses the category on screen and empties the selection; no scan.
    Q_INVOKABLE void selectCategory(ormelin::storage::ClutterCategory category);
    Q_INVOKABLE void toggle(const QString& itemId);
    Q_INVOKABLE void smartSelect();
    // Shows the item in the desktop's file manager (fileManager says why when it cannot).
    Q_INVOKABLE void reveal(const QString& itemId);

    // The list's own selection, over the rows of `items` (a group's header row is not one
    // to select), as every list of checkboxes selects (ListSelection::Style::checkList): a
    // click on a row ticks or unticks it, as its checkbox does; with Ctrl it does the same,
    // with Shift it ticks the range from the last row clicked. Ctrl+A ticks every row shown;
    // the arrow keys, Home and End move the current row, with Shift tick the rows they pass;
    // Space ticks or unticks the row the keyboard is on. Items the search hides keep their
    // selection whatever the list does. `modifiers` are Qt's.
    Q_INVOKABLE void pressRow(int row, int modifiers);
    Q_INVOKABLE void toggleRow(int row);
    Q_INVOKABLE void selectAllRows();
    // True when the key was one of the list's.
    Q_INVOKABLE bool keyPressed(int key, int modifiers);

    // Asks before moving the selection, then moves it.
    Q_INVOKABLE void askToMove();

signals:
    void stateChanged();
    void contentChanged();
    void tabChanged();
    void chipsChanged();
    void statsChanged();
    void searchChanged();
    void currentRowChanged();
    void outcomeChanged();

private:
    void watch(ormelin::storage::StashCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    ormelin::storage::ClutterCategory tab() const;
    QString selectedBytesText() const;
    // The list's rows that are selected, as positions among its item rows.
    QList<int> selectedPositions() const;
    // Selects exactly these positions among the shown items; hidden items keep theirs.
    void selectPositions(const QList<int>& positions);
    void setCurrentPosition(int position);

    StashVisibleItemsModel* items_;
    ui::WorkFollower scan_;
    ui::WorkFollower move_;
    ui::ConfirmationPrompt* prompt_;
    ui::FileManagerReveal* fileManager_;
    ui::ListSelection listSelection_{ui::ListSelection::Style::checkList};
    QString search_;
    int currentRow_ = -1;
    // The scan under way was started by "Run a full scan".
    bool fullScan_ = false;
};

}  // namespace ormelin::screens::storage
