#include "screens/storage/centre_label_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFont>
#include <QFontMetricsF>

namespace ormelin::screens::storage {

namespace {

QFont fontOf(const CentreLabelStyle& style, int pixels, QFont::Weight weight)
{
    QFont font(style.family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

struct Box {
    double width = 0;
    double height = 0;
};

Box measure(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

// How wide a circle of radius r is at distance y from its centre.
double chordAt(double r, double y)
{
    return y >= r ? 0.0 : 2.0 * std::sqrt(r * r - y * y);
}

// The largest size in [low, high] for which `fits` holds, given that it holds for every
// size below one for which it does; none when it fails at `low`.
template <typename Fits>
std::optional<int> largestFitting(int low, int high, Fits fits)
{
    if (high < low || !fits(low))
        return std::nullopt;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

}  // namespace

CentreLabel fitCentreLabel(double chartRadius, double holeRadius, const QString& sizeText, const QString& name,
                           const CentreLabelStyle& style)
{
    const double room = holeRadius - style.margin;
    if (room <= 0 || sizeText.isEmpty())
        return {};
    const double preferredSize = std::max(0.22 * chartRadius, 18.0);
    const double preferredName = std::max(0.1 * chartRadius, 10.0);
    const int largest = int(std::floor(preferredSize));
    const auto sizeBox = [&](int pixels) { return measure(fontOf(style, pixels, QFont::DemiBold), sizeText); };
    // The name keeps the chart's proportion to the size, but never drops below the minimum.
    const auto nameSize = [&](int pixels) {
        return std::max(int(std::floor(preferredName * pixels / preferredSize)), style.minimumPixels);
    };

    // With the name: both lines stacked, centred on the hole; the outer edges of the stack
    // are where the circle is narrowest for each line.
    struct Stack {
        double nameRoom = 0;
        bool fits = false;
    };
    const auto stack = [&](int pixels) -> Stack {
        const QFont nameFont = fontOf(style, nameSize(pixels), QFont::Normal);
        const Box top = sizeBox(pixels);
        const Box bottom = measure(nameFont, name);
        const double across = chordAt(room, (top.height + style.spacing + bottom.height) / 2);
        const double fewLetters = QFontMetricsF(nameFont).horizontalAdvance(QStringLiteral("Mmm\u2026"));
        return {across, top.width <= across && across >= std::min(bottom.width, fewLetters)};
    };
    if (!name.isEmpty()) {
        if (const auto pixels = largestFitting(style.minimumPixels, largest, [&](int p) { return stack(p).fits; })) {
            const int namePixels = nameSize(*pixels);
            const double nameRoom = stack(*pixels).nameRoom;
            const QFontMetricsF metrics(fontOf(style, namePixels, QFont::Normal));
            return {.sizePixels = *pixels,
                    .namePixels = namePixels,
                    .name = metrics.elidedText(name, Qt::ElideRight, nameRoom),
                    .nameWidth = nameRoom};
        }
    }
    const auto alone = largestFitting(style.minimumPixels, largest, [&](int p) {
        const Box box = sizeBox(p);
        return box.width <= chordAt(room, box.height / 2);
    });
    return alone ? CentreLabel{.sizePixels = *alone} : CentreLabel{};
}

}  // namespace ormelin::screens::storage
