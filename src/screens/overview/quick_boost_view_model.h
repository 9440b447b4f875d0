#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "screens/cleanup/left_items_notice.h"
#include "screens/overview/quick_boost_presentation.h"
#include "screens/overview/screen_texts.h"
#include "system/quick_boost_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::overview {

// The rows of the findings list, one per finding of the coordinator, keyed by kind. Its
// view model tells it when the findings or the care around them change.
class QuickBoostFindingsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Role {
        kind = Qt::UserRole + 1,  // the QuickBoostFindingKind, handed back to the view model
        name,                     // its raw value ("junk"), for object names
        label,
        symbol,
        severityColor,
        hasBadge,
        badge,  // empty for ok
        primaryMetric,
        detail,  // as the user must read it: a process or file name in it is shown literally
        actionable,
        actionLabel,
        openEnabled,    // false while the finding's care runs
        actionEnabled,  // false while its care, care-all or a check runs
        caring,         // the finding's care runs
        divider,        // a divider follows the row
    };

    explicit QuickBoostFindingsModel(QObject* parent = nullptr);

    // Shows the findings of `coordinator` (none without one).
    void show(system::QuickBoostCoordinator* coordinator);
    // The findings changed: rows come and go, or change in place when the kinds stay.
    void reload();
    // The care around the findings changed: only the buttons follow.
    void refreshButtons();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<system::QuickBoostCoordinator> coordinator_;
    std::vector<QuickBoostFinding> rows_;
};

// The Quick Boost screen: the hero card's texts, colours and buttons for the coordinator's
// state, the findings rows, the module tiles, the advisor's context, the question asked
// before a clean, and where a finding's buttons and the tiles lead. The Deep Clean and Tune
// Up coordinators it needs are the ones the Quick Boost coordinator holds.
class QuickBoostViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(system::QuickBoostCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::overview::QuickBoostViewModel::Phase phase READ phase NOTIFY heroChanged)
    // The phase's name, for object names ("quickBoostHero:ready") only.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY heroChanged)
    Q_PROPERTY(ormelin::screens::overview::QuickBoostTexts texts READ texts CONSTANT)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY heroChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY heroChanged)
    Q_PROPERTY(bool hasSubtitle READ hasSubtitle NOTIFY heroChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY heroChanged)
    Q_PROPERTY(QString iconSymbol READ iconSymbol NOTIFY heroChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY heroChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY heroChanged)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY heroChanged)
    Q_PROPERTY(QString tint READ tint NOTIFY heroChanged)
    Q_PROPERTY(QString gradientStart READ gradientStart NOTIFY heroChanged)
    Q_PROPERTY(QString gradientEnd READ gradientEnd NOTIFY heroChanged)
    Q_PROPERTY(bool showsSecondaryRescan READ showsSecondaryRescan NOTIFY heroChanged)
    Q_PROPERTY(bool secondaryEnabled READ secondaryEnabled NOTIFY heroChanged)
    Q_PROPERTY(bool hasFindings READ hasFindings NOTIFY heroChanged)
    // After care-all: what its cleans could not take ("3 items could not be moved", empty
    // when nothing stayed) and each item with its reason.
    Q_PROPERTY(QString leftTitle READ leftTitle NOTIFY heroChanged)
    Q_PROPERTY(QList<ormelin::ui::BannerDetail> leftDetails READ leftDetails NOTIFY heroChanged)
    Q_PROPERTY(ormelin::screens::overview::QuickBoostFindingsModel* findings READ findings CONSTANT)
    Q_PROPERTY(QList<ormelin::screens::overview::ModuleTile> tiles READ tiles CONSTANT)
    Q_PROPERTY(QString agentTitle READ agentTitle CONSTANT)
    Q_PROPERTY(QString agentBrief READ agentBrief NOTIFY heroChanged)
    Q_PROPERTY(ormelin::ui::ConfirmationPrompt* prompt READ prompt CONSTANT)

public:
    // The coordinator's state, as the screen tells its looks apart.
    enum class Phase { Idle, Scanning, Ready, Caring, Cared, Error };
    Q_ENUM(Phase)
    // The questions the screen asks.
    enum class Question { careAll, cleanJunk };

    explicit QuickBoostViewModel(QObject* parent = nullptr);

    // The clock the "Scanned …" text counts from.
    void setClock(std::function<Clock::time_point()> clock);

    // The hero's primary button: asks before care-all, or resets and starts a check.
    Q_INVOKABLE void pressPrimary();
    // The hero's "Rescan" beside "Care": back to idle.
    Q_INVOKABLE void pressRescan();
    // A finding's "Open".
    Q_INVOKABLE void review(ormelin::system::QuickBoostFindingKind kind);
    // A finding's action button: the junk care asks first; hygiene opens Tune Up's launch agents.
    Q_INVOKABLE void act(ormelin::system::QuickBoostFindingKind kind);
    // The module tile at this place of the grid.
    Q_INVOKABLE void openTile(int index);

    QuickBoostHero hero() const;
    Phase phase() const;
    QString phaseName() const;
    QuickBoostTexts texts() const { return quickBoostTexts(); }
    QString eyebrow() const { return hero().eyebrow; }
    QString headline() const { return hero().headline; }
    bool hasSubtitle() const { return !hero().subtitle.isEmpty(); }
    QString subtitle() const { return hero().subtitle; }
    QString iconSymbol() const { return hero().iconSymbol; }
    QString primaryTitle() const { return hero().primaryTitle; }
    bool busy() const { return hero().busy; }
    bool primaryEnabled() const;
    QString tint() const { return hero().tint; }
    QString gradientStart() const { return hero().gradientStart; }
    QString gradientEnd() const { return hero().gradientEnd; }
    bool showsSecondaryRescan() const { return hero().showsSecondaryRescan; }
    bool secondaryEnabled() const { return !anyFindingCaring(); }
    bool hasFindings() const { return coordinator() && !coordinator()->findings().empty(); }
    screens::cleanup::LeftItemsNotice leftItems() const;
    QString leftTitle() const { return leftItems().title; }
    QList<ui::BannerDetail> leftDetails() const { return leftItems().details; }
    QuickBoostFindingsModel* findings() const { return findings_; }
    QList<ModuleTile> tiles() const;
    QString agentTitle() const { return quickBoostAgentTitle; }
    QString agentBrief() const;
    ui::ConfirmationPrompt* prompt() const { return prompt_; }

    // Each category of the Deep Clean result with its selected bytes.
    std::vector<SelectedCategory> selectedCategories() const;

signals:
    void heroChanged();
    // The screen asks the window to show a module ("Deep Clean", "Tune Up", …).
    void navigationRequested(const QString& title);

private:
    void watch(system::QuickBoostCoordinator& coordinator) override;
    void coordinatorReplaced() override;
    bool anyFindingCaring() const;
    void askBeforeCleaning(CareScope scope, std::function<void()> action);
    // Says the outcome of a check, of care-all or of a finding's care once it ends.
    void followWork();

    ui::WorkFollower work_;
    std::array<bool, system::allQuickBoostFindingKinds.size()> caring_{};

    QuickBoostFindingsModel* findings_;
    ui::ConfirmationPrompt* prompt_;
    std::function<Clock::time_point()> clock_;
};

}  // namespace ormelin::screens::overview
