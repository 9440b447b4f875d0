#include "app/health.h"

#include <algorithm>
#include <cmath>

#include "platform/volume_capacity.h"

namespace ormelin::app {

double healthFraction(std::int64_t used, std::int64_t total, std::int64_t available)
{
    if (total <= 0)
        return 0.5;
    const auto inUse = std::uint64_t(std::max<std::int64_t>(used, 0));
    const auto free = std::uint64_t(std::max<std::int64_t>(available, 0));
    return std::clamp(1.0 - platform::usedFraction(inUse, free), 0.0, 1.0);
}

double healthFraction(std::int64_t used, std::int64_t total)
{
    return healthFraction(used, total, total - used);
}

QString healthColourName(double health)
{
    if (health >= 0.75)
        return QStringLiteral("green");
    if (health >= 0.4)
        return QStringLiteral("orange");
    return QStringLiteral("red");
}

QString healthPercentText(double health)
{
    // The small allowance keeps binary rounding from showing 10% free as "9%"
    // (1 − 0.9 is 0.0999… in double precision).
    return QString::number(static_cast<long long>(std::trunc(health * 100.0 + 1e-9))) + QLatin1Char('%');
}

}  // namespace ormelin::app
