#pragma once

#include <chrono>
#include <functional>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include "screens/overview/dashboard_presentation.h"
#include "screens/overview/screen_texts.h"
#include "system/dashboard_coordinator.h"
#include "ui/kit/coordinator_view_model.h"

namespace ormelin::screens::overview {

// The Dashboard screen over its own DashboardCoordinator: the greeting, the health card,
// the weekly tiles, the live gauges and the recent activity, as texts, colours and
// fractions.
class DashboardViewModel : public ORMELIN_COORDINATOR_VIEW_MODEL(system::DashboardCoordinator) {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::overview::DashboardTexts texts READ texts CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(int score READ score NOTIFY changed)
    Q_PROPERTY(double ringFraction READ ringFraction NOTIFY changed)
    Q_PROPERTY(QString scoreColor READ scoreColor NOTIFY changed)
    Q_PROPERTY(QColor gradientFirst READ gradientFirst NOTIFY changed)
    Q_PROPERTY(QColor gradientSecond READ gradientSecond NOTIFY changed)
    Q_PROPERTY(QString verdict READ verdict NOTIFY changed)
    Q_PROPERTY(QString advice READ advice NOTIFY changed)
    // The health card as a screen reader hears it, the page's one Tab stop: "Health 82 of 100.
    // Looking good. A Quick Boost would tidy things up further."
    Q_PROPERTY(QString healthSummary READ healthSummary NOTIFY changed)
    Q_PROPERTY(QList<int> history READ history NOTIFY changed)
    // The history line in unit coordinates, for the line chart.
    Q_PROPERTY(QList<QPointF> historyPoints READ historyPoints NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::overview::WeeklyTile> weeklyTiles READ weeklyTiles NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::overview::DashboardGauge> gauges READ gauges NOTIFY changed)
    Q_PROPERTY(QList<ormelin::screens::overview::ActivityRow> activityRows READ activityRows NOTIFY changed)
    Q_PROPERTY(bool hasActivity READ hasActivity NOTIFY changed)
    Q_PROPERTY(QString activityCount READ activityCount NOTIFY changed)
    // Set while the shell could not write something done into the record; `recordNotice`
    // then says so (empty otherwise).
    Q_PROPERTY(bool recordNotSaved READ recordNotSaved WRITE setRecordNotSaved NOTIFY changed)
    Q_PROPERTY(QString recordNotice READ recordNotice NOTIFY changed)

public:
    using Clock = std::chrono::system_clock;

    explicit DashboardViewModel(QObject* parent = nullptr);
    ~DashboardViewModel() override;

    void setClock(std::function<Clock::time_point()> clock);

    // The screen came up / went away: the 5-second refresh runs only in between.
    Q_INVOKABLE void startRefreshing();
    Q_INVOKABLE void stopRefreshing();

    DashboardTexts texts() const { return dashboardTexts(); }
    QString title() const;
    QString greeting() const;
    int score() const;
    double ringFraction() const { return double(score()) / 100.0; }
    QString scoreColor() const;
    QColor gradientFirst() const;
    QColor gradientSecond() const;
    QString verdict() const;
    QString advice() const;
    QString healthSummary() const;
    QList<int> history() const;
    QList<QPointF> historyPoints() const;
    QList<WeeklyTile> weeklyTiles() const;
    QList<DashboardGauge> gauges() const;
    QList<ActivityRow> activityRows() const;
    bool hasActivity() const { return coordinator() && !coordinator()->activity().empty(); }
    QString activityCount() const;
    // Set when the window's activity record could not be saved, or when the coordinator could
    // not save its health history.
    bool recordNotSaved() const { return recordNotSaved_ || (coordinator() && coordinator()->historyNotSaved()); }
    void setRecordNotSaved(bool notSaved);
    QString recordNotice() const { return recordNotSaved() ? dashboardTexts().notSaved : QString(); }

signals:
    void changed();

private:
    void watch(system::DashboardCoordinator& coordinator) override;
    void coordinatorReplaced() override { emit changed(); }

    std::function<Clock::time_point()> clock_;
    bool recordNotSaved_ = false;
};

}  // namespace ormelin::screens::overview
