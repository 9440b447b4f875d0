// The focus ring is seen on every surface it is drawn over: at least 3:1 against the window's
// light surfaces and the Disk Map's dark frame; over a coloured card it is white.
#include <gtest/gtest.h>

#include "ui/kit/theme.h"

using ormelin::ui::contrastRatio;
using ormelin::ui::palette;

TEST(FocusRing, StandsOutAtLeastThreeToOneFromWhatItIsDrawnOver)
{
    struct Surface {
        const char* what;
        QColor colour;
        bool coloured;  // a hero card: the ring is white there
    };
    const Surface surfaces[] = {
        {"the window", palette().windowBackground, false},
        {"a control or card", palette().controlBackground, false},
        {"the module list", palette().sidebarBackground, false},
        {"the Disk Map's dark frame", QColor::fromRgbF(0.07f, 0.07f, 0.10f), false},
        {"the Disk Map's frame at its foot", QColor::fromRgbF(0.10f, 0.08f, 0.14f), false},
        {"the Stash hero card", QColor::fromRgbF(0.16f, 0.2f, 0.4f), true},
        {"the Disk Map hero card", QColor::fromRgbF(0.18f, 0.06f, 0.32f), true},
        {"an accent card", palette().accent, true},
        {"a red card", palette().red.darker(120), true},
    };
    for (const auto& surface : surfaces) {
        const QColor ring = surface.coloured ? QColor(Qt::white) : palette().focusRing;
        EXPECT_GE(contrastRatio(ring, surface.colour), 3.0) << surface.what;
    }
}

TEST(FocusRing, ContrastIsMeasuredAsWcagDoes)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    // The old ring, the accent at 65 % over the window: below what a ring needs.
    EXPECT_LT(contrastRatio(QColor(0x53, 0xA2, 0xF8), palette().windowBackground), 3.0);
}
