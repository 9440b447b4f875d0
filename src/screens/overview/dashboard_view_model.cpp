/*
 * Turns the DashboardCoordinator's health, history, weekly figures, probe readings and activity
 * into the texts, colours, fractions and lists the Dashboard's QML reads, by passing them through
 * the functions of dashboard_presentation. Each getter reads the coordinator afresh, and the one
 * changed signal tells QML to re-read them all; it is relayed from the coordinator or raised when
 * the clock or the record flag changes. Without a coordinator the getters fall back to zero, an
 * empty list or an empty string. The stored clock sets both the greeting's hour and the "now" that
 * activity dates are phrased against.
 */
#include "screens/overview/dashboard_view_model.h"

#include <QDateTime>

#include <utility>

#include "platform/date_time.h"
#include "screens/overview/dashboard_presentation.h"

namespace ormelin::screens::overview {

DashboardViewModel::DashboardViewModel(QObject* parent)
    : CoordinatorViewModelOf(parent), clock_([] { return Clock::now(); })
{
}

DashboardViewModel::~DashboardViewModel()
{
    // Stops any refresh started through this view model, so it does not keep running on the
    // coordinator after the view model is gone.
    stopRefreshing();
}

void DashboardViewModel::watch(system::DashboardCoordinator& coordinator)
{
    // Relaying the coordinator's signal is enough because every changing property notifies on
    // changed, so any coordinator update makes QML re-read the whole screen.
    connect(&coordinator, &system::DashboardCoordinator::changed, this, &DashboardViewModel::changed);
}

void DashboardViewModel::setClock(std::function<Clock::time_point()> clock)
{
    clock_ = std::move(clock);
    // The greeting and the activity dates depend on the clock, so a new clock must refresh them.
    emit changed();
}

void DashboardViewModel::setRecordNotSaved(bool notSaved)
{
    // std::exchange returns the old value, so changed fires only on a real change: setting true
    // twice emits once.
    if (std::exchange(recordNotSaved_, notSaved) != notSaved)
        emit changed();
}

void DashboardViewModel::startRefreshing()
{
    if (coordinator())
        coordinator()->startRefreshing();
}

void DashboardViewModel::stopRefreshing()
{
    if (coordinator())
        coordinator()->stopRefreshing();
}

QString DashboardViewModel::title() const
{
    return dashboardTitle();
}

QString DashboardViewModel::greeting() const
{
    // Converted to local time, so the greeting follows the user's hour of the day (0 … 23).
    const auto local = platform::toDateTime(clock_());
    return dashboardGreeting(local.time().hour());
}

int DashboardViewModel::score() const
{
    // Without a coordinator the score is 0, which falls in the red band below 40.
    return coordinator() ? coordinator()->health().score : 0;
}

QString DashboardViewModel::scoreColor() const
{
    return healthScoreColor(score());
}

QColor DashboardViewModel::gradientFirst() const
{
    return healthGradient(score()).first;
}

QColor DashboardViewModel::gradientSecond() const
{
    return healthGradient(score()).second;
}

QString DashboardViewModel::verdict() const
{
    return healthVerdict(score());
}

QString DashboardViewModel::advice() const
{
    return healthAdvice(score());
}

QString DashboardViewModel::healthSummary() const
{
    // The two-argument arg fills %3 and %4 in one pass, so a "%" inside the verdict is not
    // substituted again; e.g. "Health 82 of 100. Looking good. …".
    return QStringLiteral("%1 %2 of 100. %3. %4").arg(dashboardTexts().scoreCaption).arg(score()).arg(verdict(), advice());
}

QList<int> DashboardViewModel::history() const
{
    if (!coordinator())
        return {};
    const auto& history = coordinator()->healthHistory();
    return QList<int>(history.begin(), history.end());
}

QList<QPointF> DashboardViewModel::historyPoints() const
{
    const auto values = history();
    // A 1 × 1 region gives points in unit coordinates for QML to scale; an empty history yields
    // the current score as a single point.
    const auto points = historyLinePoints(std::vector<int>(values.begin(), values.end()), score(), 1, 1);
    return QList<QPointF>(points.begin(), points.end());
}

QList<WeeklyTile> DashboardViewModel::weeklyTiles() const
{
    if (!coordinator())
        return {};
    const auto tiles = overview::weeklyTiles(coordinator()->weekly(), coordinator()->uptime());
    return QList<WeeklyTile>(tiles.begin(), tiles.end());
}

QList<DashboardGauge> DashboardViewModel::gauges() const
{
    if (!coordinator())
        return {};
    const auto gauges = dashboardGauges(coordinator()->storage(), coordinator()->memory(), coordinator()->battery());
    return QList<DashboardGauge>(gauges.begin(), gauges.end());
}

QList<ActivityRow> DashboardViewModel::activityRows() const
{
    if (!coordinator())
        return {};
    // Dates are relative to the stored clock, not the system time, so a replaced clock governs
    // them as well.
    const auto rows = overview::activityRows(coordinator()->activity(), clock_());
    return QList<ActivityRow>(rows.begin(), rows.end());
}

QString DashboardViewModel::activityCount() const
{
    // Empty text rather than "0 events" while there is no coordinator.
    return coordinator() ? activityCountText(coordinator()->activity().size()) : QString();
}

}  // namespace ormelin::screens::overview
