#include "app/health.h"

#include <algorithm>
#include <cmath>

namespace ormelin::app {

double healthFraction(std::int64_t used, std::int64_t total)
{
    if (total <= 0)
        return 0.5;
    double fraction = 1.0 - double(used) / double(total);
    fraction = std::min(fraction, 1.0);
    return fraction < 0 ? 0.0 : fraction;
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
