#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <set>

#include "screens/storage/disk_map_contents_model.h"
#include "screens/storage/disk_map_texts.h"
#include "screens/storage/trash_move_outcome.h"
#include "storage/disk_map_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"
#include "ui/kit/file_manager_reveal.h"

namespace ormelin::screens::storage {

// What the Disk Map screen asks before it acts.
enum class DiskMapAction { moveMarked, moveRow };

// What the Disk Map screen shows and does, over the module's coordinator: which panel,
// the scanning figures, the crumbs, the contents list, the selection bar, the hover card,
// and the questions and reports around a move to the Trash. The screen's own state, the
// entry under the pointer, lives here and starts empty with every new screen. Names read
// from the disk reach the screen as ui::visibleText shows them.
class DiskMapViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(ormelin::storage::DiskMapCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::storage::DiskMapTexts texts READ texts CONSTANT)
    // The followed coordinator by its own type, for what the screen reads of it directly:
    // the chart's tree and the folder picker.
    Q_PROPERTY(ormelin::storage::DiskMapCoordinator* diskMap READ coordinator NOTIFY coordinatorChanged)
    // The panel on screen: exactly one of these holds.
    Q_PROPERTY(bool showsStart READ showsStart NOTIFY stateChanged)
    Q_PROPERTY(bool showsScanning READ showsScanning NOTIFY stateChanged)
    Q_PROPERTY(bool showsReady READ showsReady NOTIFY stateChanged)
    Q_PROPERTY(bool showsError READ showsError NOTIFY stateChanged)
    Q_PROPERTY(QString scannedText READ scannedText NOTIFY stateChanged)
    Q_PROPERTY(QString activePath READ activePath NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The cards of the start picker; the installed-software card names what the
    // coordinator's system holds.
    Q_PROPERTY(QList<ormelin::screens::storage::DiskMapStartChoice> startChoices READ startChoices NOTIFY coordinatorChanged)

    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY focusChanged)
    Q_PROPERTY(QString focusedId READ focusedId NOTIFY focusChanged)
    Q_PROPERTY(QList<ormelin::screens::storage::DiskMapCrumb> crumbs READ crumbs NOTIFY focusChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY focusChanged)
    Q_PROPERTY(int treeRevision READ treeRevision NOTIFY contentsChanged)
    Q_PROPERTY(QString centreSizeText READ centreSizeText NOTIFY contentsChanged)
    Q_PROPERTY(QString centreName READ centreName NOTIFY contentsChanged)
    Q_PROPERTY(QString itemCountText READ itemCountText NOTIFY contentsChanged)
    Q_PROPERTY(ormelin::screens::storage::DiskMapContentsModel* contents READ contents CONSTANT)
    // The row of the contents list the keyboard is on (-1 while the list is empty): the new
    // folder's first after a drill, the folder just left after Back or a crumb, else the row
    // it was on (the last one when fewer rows stay). Clicks and moveCurrentRow move it.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)

    Q_PROPERTY(bool hasMarks READ hasMarks NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionText READ selectionText NOTIFY selectionChanged)
    Q_PROPERTY(bool collectEnabled READ collectEnabled NOTIFY selectionChanged)
    // Why "Collect for deletion" cannot act on what is marked: the system items among it.
    Q_PROPERTY(QString collectReason READ collectReason NOTIFY selectionChanged)
    // The move to the Trash under way, or what the last one did.
    Q_PROPERTY(ormelin::screens::storage::TrashMoveOutcome outcome READ outcome NOTIFY outcomeChanged)

    Q_PROPERTY(QString hoveredId READ hoveredId NOTIFY hoverChanged)
    Q_PROPERTY(bool hoverVisible READ hoverVisible NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverName READ hoverName NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverSizeText READ hoverSizeText NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverItemsText READ hoverItemsText NOTIFY hoverChanged)

    // The question waiting for an answer, if any.
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)
    // "Show in File Manager", and why it failed when it did.
    Q_PROPERTY(ormelin::ui::FileManagerReveal* fileManager READ fileManager CONSTANT)

public:
    enum class Panel { start, scanning, ready, error };
    // The panel a coordinator state shows: idle the start picker, scanning and picking the
    // scanning panel, ready the explorer frame, error the error panel.
    static Panel panelFor(const ormelin::storage::DiskMapCoordinator::State& state);
    static QString panelName(Panel panel);

    explicit DiskMapViewModel(QObject* parent = nullptr);

    DiskMapTexts texts() const { return diskMapTexts(); }
    Panel panel() const;
    bool showsStart() const { return panel() == Panel::start; }
    bool showsScanning() const { return panel() == Panel::scanning; }
    bool showsReady() const { return panel() == Panel::ready; }
    bool showsError() const { return panel() == Panel::error; }
    QString scannedText() const;
    QString activePath() const;
    QString errorMessage() const;
    QList<DiskMapStartChoice> startChoices() const;

    bool hasFocus() const;
    QString focusedId() const;
    // One crumb for every drill-history entry.
    QList<DiskMapCrumb> crumbs() const;
    bool canGoBack() const;
    int treeRevision() const;
    QString centreSizeText() const;
    QString centreName() const;
    QString itemCountText() const;
    DiskMapContentsModel* contents() const { return contents_; }
    int currentRow() const { return currentRow_; }
    // Within the list: the first or last row for a row before or past it.
    void setCurrentRow(int row);
    // Up, Down, Home and End (without modifiers) move the current row; false for any other
    // key, which the list handles itself.
    Q_INVOKABLE bool moveCurrentRow(int key, int modifiers = 0);

    bool hasMarks() const;
    // "<n> selected · <bytes>" over what a move would take (the coordinator's
    // selectedEntities); the pointer's hint on marking and drilling while nothing is marked
    // (texts().markKeys is the keyboard's).
    QString selectionText() const;
    // Something is marked and nothing that would move is a system item.
    bool collectEnabled() const;
    // Empty unless system items are among what a move would take: the first one's
    // protectionText, how many more there are, and, when other items are marked too, that
    // unmarking the system items lets the others go.
    QString collectReason() const;
    // Why an entry is never moved to the Trash, in the coordinator's words ("“Library” is a
    // system folder. …"); empty for an entry that may be moved.
    Q_INVOKABLE QString protectionText(const QString& id) const;
    TrashMoveOutcome outcome() const;

    QString hoveredId() const { return hoveredId_; }
    // The card shows only an entry that is still in the tree.
    bool hoverVisible() const;
    QString hoverName() const;
    QString hoverSizeText() const;
    QString hoverItemsText() const;

    ui::ConfirmationPrompt* prompt() const { return prompt_; }
    ui::FileManagerReveal* fileManager() const { return fileManager_; }

    // Start picker, scanning and error panels.
    Q_INVOKABLE void chooseStart(ormelin::screens::storage::DiskMapStart place);
    Q_INVOKABLE void cancelScan();
    Q_INVOKABLE void tryAgain();
    // Explorer.
    Q_INVOKABLE void newScan();
    Q_INVOKABLE void back();
    Q_INVOKABLE void jump(int index);
    // A click on a slice or a row marks or unmarks it; a screen reader hears the entry with
    // its new state, and a system item just marked says it is never moved to the Trash.
    Q_INVOKABLE void tapped(const QString& id);
    // A double click drills into a folder with children; on anything else it leaves the
    // marks as they were before its first click.
    Q_INVOKABLE void doubleTapped(const QString& id);
    Q_INVOKABLE bool canDrill(const QString& id) const;
    // "Open in Disk Map": focuses a folder with children.
    Q_INVOKABLE void drill(const QString& id);
    // The chart and the rows each clear only a hover they set themselves: the pointer's
    // "left" for one may arrive after the other has taken the hover over.
    Q_INVOKABLE void chartHovered(const QString& id);
    Q_INVOKABLE void rowEntered(const QString& id);
    // Clears the hover only while it still names this row's entry.
    Q_INVOKABLE void rowExited(const QString& id);
    // Empties the marks; a screen reader hears how many went and how to mark by keyboard.
    Q_INVOKABLE void clearMarks();
    // Asks before a move: the marked entries, or one row's entry alone.
    Q_INVOKABLE void askToCollect();
    Q_INVOKABLE void askToTrashRow(const QString& id);
    // Shows the entry in the desktop's file manager (fileManager says why when it cannot).
    Q_INVOKABLE void reveal(const QString& id);

    // What a screen reader hears when a scan, a drill, Back or a crumb shows a folder ("Library,
    // 1.2 GB. 14 items"; a move's end: outcome().spokenText).
    QString folderText() const;
    // "2 marks cleared", what a screen reader hears after a drill, Back or a crumb emptied
    // the marks; empty for none.
    static QString marksClearedText(std::size_t marks);

signals:
    void stateChanged();
    void focusChanged();
    void contentsChanged();
    void currentRowChanged();
    void selectionChanged();
    void outcomeChanged();
    void hoverChanged();

private:
    void watch(ormelin::storage::DiskMapCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    void showFocusedFolder();
    ormelin::storage::FSEntity entity(const QString& id) const;
    QString protectionText(const ormelin::storage::FSEntity& node) const;
    enum class HoverSource { none, chart, row };
    void setHoveredId(const QString& id, HoverSource source);

    DiskMapContentsModel* contents_;
    ui::WorkFollower scan_;
    ui::WorkFollower move_;
    // Where the keyboard lands in the next folder shown: its first row (a drill), the row of
    // the folder left (Back or a crumb), or the row it is on.
    enum class Landing { stay, firstRow, folderLeft };
    // A drill, Back or a crumb asks for the folder now coming, and empties the marks: how
    // many there were, said with the folder.
    void navigating(std::size_t marks, Landing landing, ormelin::storage::FSEntityId folderLeft = {});
    bool navigated_ = false;
    std::size_t marksCleared_ = 0;
    Landing landing_ = Landing::stay;
    ormelin::storage::FSEntityId folderLeft_;
    int currentRow_ = -1;
    ui::ConfirmationPrompt* prompt_;
    ui::FileManagerReveal* fileManager_;
    QString hoveredId_;
    HoverSource hoverSource_ = HoverSource::none;
    // The marks before the last click, to put back when that click turns out to be the
    // first of a double click that does not drill.
    QString lastTapped_;
    std::set<ormelin::storage::FSEntityId> marksBeforeTap_;
};

}  // namespace ormelin::screens::storage
