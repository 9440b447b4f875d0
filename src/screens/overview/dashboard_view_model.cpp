#include "screens/overview/dashboard_view_model.h"

#include <QDateTime>
#include <QVariantMap>

#include "screens/overview/dashboard_presentation.h"

namespace ormelin::screens::overview {

DashboardViewModel::DashboardViewModel(QObject* parent) : QObject(parent), clock_([] { return Clock::now(); }) {}

DashboardViewModel::~DashboardViewModel()
{
    stopRefreshing();
}

void DashboardViewModel::setCoordinator(system::DashboardCoordinator* coordinator)
{
    if (coordinator_ == coordinator)
        return;
    if (coordinator_)
        disconnect(coordinator_, nullptr, this, nullptr);
    coordinator_ = coordinator;
    if (coordinator_)
        connect(coordinator_, &system::DashboardCoordinator::changed, this, &DashboardViewModel::changed);
    emit coordinatorChanged();
    emit changed();
}

void DashboardViewModel::setClock(std::function<Clock::time_point()> clock)
{
    clock_ = std::move(clock);
    emit changed();
}

void DashboardViewModel::startRefreshing()
{
    if (coordinator_)
        coordinator_->startRefreshing();
}

void DashboardViewModel::stopRefreshing()
{
    if (coordinator_)
        coordinator_->stopRefreshing();
}

QString DashboardViewModel::title() const
{
    return dashboardTitle();
}

QString DashboardViewModel::greeting() const
{
    using namespace std::chrono;
    const auto local = QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(clock_().time_since_epoch()).count());
    return dashboardGreeting(local.time().hour());
}

int DashboardViewModel::score() const
{
    return coordinator_ ? coordinator_->health().score : 0;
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

QList<int> DashboardViewModel::history() const
{
    if (!coordinator_)
        return {};
    const auto& history = coordinator_->healthHistory();
    return QList<int>(history.begin(), history.end());
}

QList<QPointF> DashboardViewModel::historyPoints() const
{
    const auto values = history();
    const auto points = historyLinePoints(std::vector<int>(values.begin(), values.end()), score(), 1, 1);
    return QList<QPointF>(points.begin(), points.end());
}

QVariantList DashboardViewModel::weeklyTiles() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    for (const auto& tile : overview::weeklyTiles(coordinator_->weekly(), coordinator_->uptime()))
        list.append(QVariantMap{{QStringLiteral("label"), tile.label},
                                {QStringLiteral("tint"), tile.tint},
                                {QStringLiteral("symbol"), tile.symbol},
                                {QStringLiteral("value"), tile.value}});
    return list;
}

QVariantList DashboardViewModel::gauges() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    for (const auto& gauge : dashboardGauges(coordinator_->storage(), coordinator_->memory(), coordinator_->battery()))
        list.append(QVariantMap{{QStringLiteral("title"), gauge.title},
                                {QStringLiteral("fraction"), gauge.fraction},
                                {QStringLiteral("tint"), gauge.tint},
                                {QStringLiteral("valueText"), gauge.valueText},
                                {QStringLiteral("caption"), gauge.caption},
                                {QStringLiteral("detail"), gauge.detail}});
    return list;
}

QVariantList DashboardViewModel::activityRows() const
{
    QVariantList list;
    if (!coordinator_)
        return list;
    for (const auto& row : overview::activityRows(coordinator_->activity(), clock_()))
        list.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("symbol"), row.symbol},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("detail"), row.detail},
                                {QStringLiteral("date"), row.date},
                                {QStringLiteral("divider"), row.divider}});
    return list;
}

QString DashboardViewModel::activityCount() const
{
    return coordinator_ ? activityCountText(coordinator_->activity().size()) : QString();
}

}  // namespace ormelin::screens::overview
