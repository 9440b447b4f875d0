#pragma once

#include <QString>

namespace ormelin::screens::storage {

// The ring chart's centre label: the focused folder's size over its name, fitted inside the
// empty centre. Each line's box (its advance wide, ascent plus descent high) lies within a
// circle `margin` inside the hole's edge, so no text covers a ring at any chart size.
struct CentreLabel {
    int sizePixels = 0;   // the size line's font size; 0 when the hole has no room for it
    int namePixels = 0;   // the name line's; 0 for no name line
    QString name = {};    // the name, elided at its end to the room its line has
    double nameWidth = 0; // that room

    bool operator==(const CentreLabel&) const = default;
};

struct CentreLabelStyle {
    QString family = QStringLiteral("Inter");
    double spacing = 2;        // between the two lines
    double margin = 4;         // kept free inside the hole's edge
    int minimumPixels = 9;     // below this a line is left out rather than shrunk
};

// The sizes start from the chart's own (max(0.22 × R, 18) semibold for the size, max(0.1 × R,
// 10) for the name, in the same proportion, the name never below the minimum) and shrink
// together until both lines fit; when the size would have to go below the minimum or the
// name line has no room even for a few letters, the size stands alone, shrunk on its own.
// Needs a font database (a GUI application).
CentreLabel fitCentreLabel(double chartRadius, double holeRadius, const QString& sizeText, const QString& name,
                           const CentreLabelStyle& style = {});

}  // namespace ormelin::screens::storage
