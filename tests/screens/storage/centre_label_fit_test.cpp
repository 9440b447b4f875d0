// The ring chart's centre label fitted inside the hole: at every chart size both lines lie
// within the hole, the sizes never grow past the chart's own, a name that has no room is
// shortened or left out, and a hole too small for the size shows no label.
#include <gtest/gtest.h>

#include <cmath>

#include <QFont>
#include <QFontMetricsF>

#include "screens/storage/centre_label_fit.h"
#include "support/qt_print.h"

namespace ormelin::screens::storage {
namespace {

struct Measured {
    double width = 0;
    double height = 0;
};

Measured measured(int pixels, QFont::Weight weight, const QString& text)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

// True when a box of that size, whose outer edge lies `edge` from the centre, is inside a
// circle of radius r.
bool inside(double width, double edge, double r)
{
    return (width / 2) * (width / 2) + edge * edge <= r * r + 1e-9;
}

TEST(CentreLabelFit, BothLinesStayInsideTheHoleAtEveryChartSize)
{
    const QString longName = QStringLiteral("A folder whose name is far too long for any hole");
    struct Case {
        double chartRadius;
        const char* sizeText;
        QString name;
        bool shown;      // any label at all
        bool withName;   // the name line too
    };
    // The explorer's hole is 0.18 of the chart's radius.
    const Case cases[] = {
        {12, "1 KB", "Home", false, false},              // a sliver of a hole: nothing fits
        {80, "999.99 GB", "Home", false, false},         // not even the size at the smallest type
        {120, "1 KB", "Home", true, true},
        {150, "64.83 GB", "Documents", true, false},     // room for the size alone
        {150, "64.83 GB", "", true, false},              // no name: the size alone
        {180, "Zero KB", longName, true, true},          // the name shortened
        {180, "1,000 TB", "x", true, true},
        {240, "270.55 GB", "Documents", true, true},     // about the smallest window's chart
        {400, "64.83 GB", longName, true, true},
        {900, "1 KB", "Home", true, true},               // a very large window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chartRadius) + " " + c.sizeText + " / " + c.name.toStdString());
        const double hole = 0.18 * c.chartRadius;
        const CentreLabelStyle style;
        const auto label = fitCentreLabel(c.chartRadius, hole, QString::fromUtf8(c.sizeText), c.name, style);
        EXPECT_EQ(label.sizePixels > 0, c.shown);
        EXPECT_EQ(label.namePixels > 0, c.withName);
        if (!c.shown)
            continue;
        const double room = hole - style.margin;
        EXPECT_LE(label.sizePixels, std::max(0.22 * c.chartRadius, 18.0));
        EXPECT_GE(label.sizePixels, style.minimumPixels);
        const auto size = measured(label.sizePixels, QFont::DemiBold, QString::fromUtf8(c.sizeText));
        if (!c.withName) {
            EXPECT_TRUE(inside(size.width, size.height / 2, room));
            EXPECT_TRUE(label.name.isEmpty());
            continue;
        }
        EXPECT_LE(label.namePixels, std::max(0.1 * c.chartRadius, 10.0));
        EXPECT_GE(label.namePixels, style.minimumPixels);
        const auto name = measured(label.namePixels, QFont::Normal, label.name);
        const double edge = (size.height + style.spacing + name.height) / 2;
        EXPECT_TRUE(inside(size.width, edge, room)) << size.width << " at " << edge << " in " << room;
        EXPECT_TRUE(inside(name.width, edge, room)) << name.width << " at " << edge << " in " << room;
        EXPECT_LE(name.width, label.nameWidth + 1e-9);
        // Shortened only when the whole name has no room.
        const auto whole = measured(label.namePixels, QFont::Normal, c.name);
        EXPECT_EQ(label.name == c.name, whole.width <= label.nameWidth);
        if (label.name != c.name) {
            EXPECT_TRUE(label.name.endsWith(QChar(0x2026)));
        }
    }
}

TEST(CentreLabelFit, ALargerChartNeverGetsASmallerLabel)
{
    // Within one arrangement (the size alone, or the size over the name) the label only grows.
    for (const QString& name : {QString(), QStringLiteral("Home")}) {
        int previous = 0;
        bool previousWithName = false;
        for (double radius = 20; radius <= 1200; radius += 7) {
            const auto label = fitCentreLabel(radius, 0.18 * radius, QStringLiteral("123.45 GB"), name);
            SCOPED_TRACE(std::to_string(radius) + " " + name.toStdString());
            if ((label.namePixels > 0) == previousWithName) {
                EXPECT_GE(label.sizePixels, previous);
            }
            previous = label.sizePixels;
            previousWithName = label.namePixels > 0;
        }
        EXPECT_GT(previous, 18);
    }
}

}  // namespace
}  // namespace ormelin::screens::storage
