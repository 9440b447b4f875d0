// The focus ring is seen on every surface it is drawn over: at least 3:1 against the window's
// light surfaces and the Disk Map's dark frame; over a coloured card it is white with a dark
// edge, one of which stands out 3:1 from any card's colour.
#include <gtest/gtest.h>

#include "ui/kit/theme.h"

#include <algorithm>

using ormelin::ui::contrastRatio;
using ormelin::ui::palette;

TEST(FocusRing, StandsOutAtLeastThreeToOneFromWhatItIsDrawnOver)
{
    const struct {
        const char* what;
        QColor colour;
    } surfaces[] = {
        {"the window", palette().windowBackground},
        {"a control or card", palette().controlBackground},
        {"the module list", palette().sidebarBackground},
        {"the Disk Map's dark frame", QColor::fromRgbF(0.07f, 0.07f, 0.10f)},
        {"the Disk Map's frame at its foot", QColor::fromRgbF(0.10f, 0.08f, 0.14f)},
    };
    for (const auto& surface : surfaces)
        EXPECT_GE(contrastRatio(palette().focusRing, surface.colour), 3.0) << surface.what;
}

// Over a coloured card the ring is white with a dark edge: one of the two stands out from
// every colour a card is made of, whole or washed over the window (the hero cards' 85 %).
TEST(FocusRing, OverEveryCardColourOneOfItsTwoEdgesStandsOut)
{
    const QColor window = palette().windowBackground;
    const auto over = [&](const QColor& colour, double alpha) {
        return QColor::fromRgbF(float(colour.redF() * alpha + window.redF() * (1 - alpha)),
                                float(colour.greenF() * alpha + window.greenF() * (1 - alpha)),
                                float(colour.blueF() * alpha + window.blueF() * (1 - alpha)));
    };
    const char* names[] = {"green", "orange", "red",    "yellow", "mint",  "teal", "cyan",
                           "blue",  "indigo", "purple", "pink",   "brown", "gray"};
    for (const char* name : names) {
        for (const double alpha : {1.0, 0.85}) {
            const QColor card = over(palette().named(QString::fromLatin1(name)), alpha);
            const double best = std::max(contrastRatio(Qt::white, card), contrastRatio(palette().focusRingEdge, card));
            EXPECT_GE(best, 3.0) << name << " at " << alpha;
        }
    }
    // The hero cards' own colours, both ends.
    for (const QColor& card : {QColor::fromRgbF(0.16f, 0.2f, 0.4f), QColor::fromRgbF(0.48f, 0.18f, 0.55f),
                               QColor::fromRgbF(0.18f, 0.06f, 0.32f), QColor::fromRgbF(0.82f, 0.32f, 0.30f),
                               QColor::fromRgbF(0.98f, 0.55f, 0.20f), QColor::fromRgbF(0.95f, 0.32f, 0.32f)})
        EXPECT_GE(std::max(contrastRatio(Qt::white, card), contrastRatio(palette().focusRingEdge, card)), 3.0)
            << card.name().toStdString();
    // White alone would not do on the light ones.
    EXPECT_LT(contrastRatio(Qt::white, palette().yellow), 3.0);
}

TEST(FocusRing, ContrastIsMeasuredAsWcagDoes)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // The old ring, the accent at 65 % over the window: below what a ring needs.
    EXPECT_LT(contrastRatio(QColor(0x53, 0xA2, 0xF8), palette().windowBackground), 3.0);
}
