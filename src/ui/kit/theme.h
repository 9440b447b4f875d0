#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace ormelin::ui {

// The colours every screen shares: the platform's named system colours and the
// application's own "TextPrimary", "TextSecondary" and "Warning". Light appearance.
struct Palette {
    QColor green{0x34, 0xC7, 0x59};
    QColor orange{0xFF, 0x95, 0x00};
    QColor red{0xFF, 0x3B, 0x30};
    QColor yellow{0xFF, 0xCC, 0x00};
    QColor mint{0x00, 0xC7, 0xBE};
    QColor teal{0x30, 0xB0, 0xC7};
    QColor cyan{0x32, 0xAD, 0xE6};
    QColor blue{0x00, 0x7A, 0xFF};
    QColor indigo{0x58, 0x56, 0xD6};
    QColor purple{0xAF, 0x52, 0xDE};
    QColor pink{0xFF, 0x2D, 0x55};
    QColor brown{0xA2, 0x84, 0x5E};
    QColor gray{0x8E, 0x8E, 0x93};
    QColor accent{0x00, 0x7A, 0xFF};
    QColor primaryText{0x1D, 0x1D, 0x1F};
    QColor secondaryText{0x6E, 0x6E, 0x73};
    QColor tertiaryText{0xA1, 0xA1, 0xA6};
    QColor windowBackground{0xEC, 0xEC, 0xEC};
    QColor controlBackground{0xFF, 0xFF, 0xFF};
    QColor sidebarBackground{0xE3, 0xE3, 0xE6};
    QColor separator{0xD1, 0xD1, 0xD6};
    QColor warning{0xE8, 0x8A, 0x00};
    // The keyboard's focus ring: at least 3:1 against the window's light surfaces and the
    // Disk Map's dark frame. Over coloured cards it is white edged with `focusRingEdge`: one of
    // the two stands out 3:1 from any colour, light (yellow, cyan) or dark (indigo).
    QColor focusRing{0x00, 0x66, 0xDD};
    QColor focusRingEdge{0x1D, 0x1D, 0x1F};

    // A colour by its design name ("green", "mint", "TextPrimary", "Warning", …); gray for
    // a name it does not know.
    QColor named(const QString& name) const;
};

const Palette& palette();

// The contrast ratio of two opaque colours as WCAG 2 measures it: 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace ormelin::ui
