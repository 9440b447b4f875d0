/*
 * Provides the colours the screens share: a lookup of palette colours by design name, one palette
 * instance for all callers, and the WCAG 2 contrast ratio used to check colour pairs such as the
 * focus ring against its backgrounds.
 */
#include "ui/kit/theme.h"

#include <algorithm>
#include <cmath>

namespace ormelin::ui {

// The comparison is exact and case-sensitive and runs in order down the list. Some colours take
// two spellings ("accent" or "accentColor", "TextPrimary" or "primary"). "gray" has no test of its
// own: it and every unknown name, such as "Green", fall through to gray.
QColor Palette::named(const QString& name) const
{
    if (name == QLatin1String("green")) return green;
    if (name == QLatin1String("orange")) return orange;
    if (name == QLatin1String("red")) return red;
    if (name == QLatin1String("yellow")) return yellow;
    if (name == QLatin1String("mint")) return mint;
    if (name == QLatin1String("teal")) return teal;
    if (name == QLatin1String("cyan")) return cyan;
    if (name == QLatin1String("blue")) return blue;
    if (name == QLatin1String("indigo")) return indigo;
    if (name == QLatin1String("purple")) return purple;
    if (name == QLatin1String("pink")) return pink;
    if (name == QLatin1String("brown")) return brown;
    if (name == QLatin1String("accent") || name == QLatin1String("accentColor")) return accent;
    if (name == QLatin1String("TextPrimary") || name == QLatin1String("primary")) return primaryText;
    if (name == QLatin1String("TextSecondary") || name == QLatin1String("secondary")) return secondaryText;
    if (name == QLatin1String("tertiary")) return tertiaryText;
    if (name == QLatin1String("Warning")) return warning;
    if (name == QLatin1String("controlBackground")) return controlBackground;
    if (name == QLatin1String("windowBackground")) return windowBackground;
    if (name == QLatin1String("sidebar")) return sidebarBackground;
    if (name == QLatin1String("separator")) return separator;
    if (name == QLatin1String("focusRing")) return focusRing;
    if (name == QLatin1String("focusRingEdge")) return focusRingEdge;
    return gray;
}

// One default-constructed Palette, created on the first call and shared by reference with every
// caller, so all screens read the same colour values.
const Palette& palette()
{
    static const Palette p;
    return p;
}

// Linearises each 0 … 1 channel with the sRGB curve, weights the channels into a relative
// luminance and divides the lighter luminance plus 0.05 by the darker plus 0.05. Alpha is ignored.
// Black against white gives 1.05 / 0.05 = 21, and a colour against itself gives 1. Because of max
// and min, the order of the two arguments does not matter.
double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace ormelin::ui
