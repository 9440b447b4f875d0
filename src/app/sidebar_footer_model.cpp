#include "app/sidebar_footer_model.h"

#include <algorithm>

#include "app/health.h"
#include "platform/platform_words.h"
#include "platform/volume_capacity.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::app {

SidebarFooterModel::SidebarFooterModel(StorageReader reader, QString version, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), version_(version.isEmpty() ? QStringLiteral("0.1") : version)
{
    // As often as the Dashboard reads it.
    timer_.setInterval(std::chrono::milliseconds(5000));
    connect(&timer_, &QTimer::timeout, this, &SidebarFooterModel::refresh);
    refresh();
}

void SidebarFooterModel::refresh()
{
    const Reading reading = reader_ ? reader_() : Reading{};
    const double health = healthFraction(reading.used, reading.total, reading.available);
    // The free share is what df's Use% leaves, so the sidebar and every other disk figure of
    // the window agree to the percent.
    const int freePercent =
        reading.total <= 0 ? 50
                           : 100 - platform::usedPercent(std::uint64_t(std::max<std::int64_t>(reading.used, 0)),
                                                         std::uint64_t(std::max<std::int64_t>(reading.available, 0)));
    // Of what an ordinary user can fill, as the percentage counts it.
    const std::int64_t usable = std::max<std::int64_t>(reading.used, 0) + std::max<std::int64_t>(reading.available, 0);
    QString usageText = ui::formatByteCount(reading.used) + QStringLiteral(" used of ") + ui::formatByteCount(usable);
    if (health == health_ && freePercent == freePercent_ && usageText == usageText_)
        return;
    health_ = health;
    freePercent_ = freePercent;
    usageText_ = std::move(usageText);
    emit changed();
}

void SidebarFooterModel::startRefreshing()
{
    refresh();
    timer_.start();
}

void SidebarFooterModel::stopRefreshing()
{
    timer_.stop();
}

void SidebarFooterModel::setRefreshInterval(std::chrono::milliseconds interval)
{
    timer_.setInterval(interval);
}

QString SidebarFooterModel::title()
{
    return platform::platformWords().computerTitle + QStringLiteral(" Health");
}

QString SidebarFooterModel::percentText() const
{
    return QString::number(freePercent_) + QLatin1Char('%');
}

QString SidebarFooterModel::colourName() const
{
    return healthColourName(health_);
}

}  // namespace ormelin::app
