#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "cleanup/engine/cleanup_coordinator.h"
#include "screens/overview/overview_prompt.h"
#include "screens/overview/quick_boost_presentation.h"
#include "system/performance_coordinator.h"
#include "system/quick_boost_coordinator.h"

namespace ormelin::screens::overview {

// The rows of the findings list, one per finding of the coordinator, keyed by kind.
class QuickBoostFindingsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Role {
        kind = Qt::UserRole + 1,  // "junk", "performance", "hygiene"
        label,
        symbol,
        severityColor,
        badge,  // empty for ok
        primaryMetric,
        detail,
        actionable,
        actionLabel,
        openEnabled,    // false while the finding's care runs
        actionEnabled,  // false while its care, care-all or a check runs
        caring,         // the finding's care runs
        divider,        // a divider follows the row
    };

    explicit QuickBoostFindingsModel(QObject* parent = nullptr);

    void setCoordinator(system::QuickBoostCoordinator* coordinator);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void reload();
    void refreshEnabled();

    QPointer<system::QuickBoostCoordinator> coordinator_;
    std::vector<QuickBoostFinding> rows_;
};

// The Quick Boost screen: the hero card's texts, colours and buttons for the coordinator's
// state, the findings rows, the module tiles, the advisor's context, the question asked
// before a clean, and where a finding's buttons and the tiles lead.
class QuickBoostViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ormelin::system::QuickBoostCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(ormelin::cleanup::CleanupCoordinator* cleanup READ cleanup WRITE setCleanup NOTIFY coordinatorChanged)
    Q_PROPERTY(ormelin::system::PerformanceCoordinator* performance READ performance WRITE setPerformance NOTIFY
                   coordinatorChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY heroChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY heroChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY heroChanged)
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
    Q_PROPERTY(QuickBoostFindingsModel* findings READ findings CONSTANT)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
    Q_PROPERTY(QString agentTitle READ agentTitle CONSTANT)
    Q_PROPERTY(QString agentBrief READ agentBrief NOTIFY heroChanged)
    Q_PROPERTY(OverviewPrompt* prompt READ prompt CONSTANT)

public:
    explicit QuickBoostViewModel(QObject* parent = nullptr);

    system::QuickBoostCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(system::QuickBoostCoordinator* coordinator);
    cleanup::CleanupCoordinator* cleanup() const { return cleanup_; }
    void setCleanup(cleanup::CleanupCoordinator* cleanup);
    system::PerformanceCoordinator* performance() const { return performance_; }
    void setPerformance(system::PerformanceCoordinator* performance);
    // The clock the "Scanned …" text counts from.
    void setClock(std::function<Clock::time_point()> clock);

    // The hero's primary button: asks before care-all, or resets and starts a check.
    Q_INVOKABLE void pressPrimary();
    // The hero's "Rescan" beside "Care": back to idle.
    Q_INVOKABLE void pressRescan();
    // A finding's "Open".
    Q_INVOKABLE void review(const QString& kind);
    // A finding's action button: the junk care asks first; hygiene opens Tune Up's launch agents.
    Q_INVOKABLE void act(const QString& kind);
    // A module tile.
    Q_INVOKABLE void openModule(const QString& title) { emit navigationRequested(title); }

    QuickBoostHero hero() const;
    QString phase() const;
    QString eyebrow() const { return hero().eyebrow; }
    QString headline() const { return hero().headline; }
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
    bool hasFindings() const { return coordinator_ && !coordinator_->findings().empty(); }
    QuickBoostFindingsModel* findings() const { return findings_; }
    QVariantList tiles() const;
    QString agentTitle() const { return quickBoostAgentTitle; }
    QString agentBrief() const;
    OverviewPrompt* prompt() const { return prompt_; }

    // Each category of the Deep Clean result with its selected bytes.
    std::vector<SelectedCategory> selectedCategories() const;

signals:
    void coordinatorChanged();
    void heroChanged();
    // The screen asks the window to show a module ("Deep Clean", "Tune Up", …).
    void navigationRequested(const QString& title);

private:
    bool anyFindingCaring() const;
    void askBeforeCleaning(CareScope scope, std::function<void()> action);

    QPointer<system::QuickBoostCoordinator> coordinator_;
    QPointer<cleanup::CleanupCoordinator> cleanup_;
    QPointer<system::PerformanceCoordinator> performance_;
    QuickBoostFindingsModel* findings_;
    OverviewPrompt* prompt_;
    std::function<Clock::time_point()> clock_;
};

}  // namespace ormelin::screens::overview
