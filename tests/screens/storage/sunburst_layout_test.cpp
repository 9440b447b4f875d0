// The ring chart's geometry, slices, colours and hit test, by tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>

#include "memory_tree.h"
#include "screens/storage/sunburst_layout.h"
#include "screens/storage/sunburst_renderer.h"

namespace ormelin::screens::storage {
namespace {

using test::at;
using test::memoryTree;
using test::Node;
// Angles in these tests are in radians with y growing downward, so -pi/2 is 12 o'clock and angles
// grow clockwise on screen.
constexpr double pi = std::numbers::pi;

// Maps each slice to its node's name through the slice's entity index, keeping slice order, so a
// case can compare what was drawn as a plain list of strings.
std::vector<std::string> names(const std::vector<SunburstSlice>& slices, const ormelin::storage::DiskMapTree& tree)
{
    std::vector<std::string> result;
    for (const auto& s : slices)
        result.emplace_back(tree.name(s.entity.index()));
    return result;
}

TEST(RingGeometry, TheFourHundredByThreeHundredExample)
{
    // R is half the shorter side less 8: 300 / 2 - 8 = 142. The hole is 0.18 R = 25.56, and each
    // of the 5 rings gets 0.82 R / 5 = 23.288.
    const auto g = RingGeometry::of({400, 300}, 5, 0.18);
    EXPECT_DOUBLE_EQ(g.R, 142);
    EXPECT_NEAR(g.hole, 25.56, 1e-9);
    EXPECT_NEAR(g.ringWidth, 23.288, 1e-9);

    auto tree = memoryTree({"root", {{"a", {{"x", 10}}}}});
    // Folder "a" fills ring 0 and its file "x" fills ring 1, both as full circles.
    const auto slices = buildSlices(tree->root(), g, 5, 2);
    ASSERT_EQ(slices.size(), 2u);
    // Ring 0 runs from the hole to hole + width - gap, so 25.56 + 23.288 - 2 = 46.848. Ring 1 runs
    // from hole + width + gap = 50.848 to hole + 2 width = 72.136.
    EXPECT_NEAR(slices[0].innerR, 25.56, 1e-9);
    EXPECT_NEAR(slices[0].outerR, 46.848, 1e-9);
    EXPECT_NEAR(slices[1].innerR, 50.848, 1e-9);
    EXPECT_NEAR(slices[1].outerR, 72.136, 1e-9);
    // A single child takes the whole turn: it starts at 12 o'clock and ends a full 2 pi later.
    EXPECT_DOUBLE_EQ(slices[0].startAngle, -pi / 2);
    EXPECT_DOUBLE_EQ(slices[0].endAngle, 3 * pi / 2);
}

TEST(RingGeometry, AnAreaTooSmallForARingDrawsNothing)
{
    auto tree = memoryTree({"root", {{"a", 10}}});
    struct Case {
        double side;
        bool draws;
    };
    // R = side / 2 - 8; ring width = 0.82 R / 5, which must exceed the gap of 2.
    for (const auto& c : std::vector<Case>{{10, false}, {16, false}, {30, false}, {40, false}, {44, true}, {400, true}}) {
        SCOPED_TRACE(c.side);
        const auto g = RingGeometry::of({c.side, c.side}, 5, 0.18);
        EXPECT_EQ(g.canDraw(2), c.draws);
        // Every case checks that buildSlices and canDraw agree, so a ring too thin for the gap
        // yields no slices at all.
        EXPECT_EQ(buildSlices(tree->root(), g, 5, 2).empty(), !c.draws);
    }
}

TEST(BuildSlices, SharesBelowHalfAPercentGetNoSegment)
{
    struct Case {
        const char* what;
        Node root;
        std::vector<std::string> drawn;          // depth first
        std::vector<int> siblings;               // siblingIndex of each
        double emptyArcFraction;                 // of the innermost ring, at the clockwise end
    };
    const std::vector<Case> cases = {
        {"50 %, 49.6 % and 0.4 %", {"r", {{"a", 500}, {"b", 496}, {"c", 4}}}, {"a", "b"}, {0, 1}, 0.004},
        {"exactly 0.5 % gets a segment", {"r", {{"a", 995}, {"b", 5}}}, {"a", "b"}, {0, 1}, 0},
        {"listed out of size order", {"r", {{"small", 4}, {"big", 700}, {"mid", 296}}}, {"big", "mid"}, {0, 1}, 0.004},
        {"a skipped folder hides its children",
         {"r", {{"big", 996}, {"tiny", {{"inside", 4}}}}}, {"big"}, {0}, 0.004},
        {"equal sizes keep listing order", {"r", {{"x", 50}, {"y", 50}}}, {"x", "y"}, {0, 1}, 0},
        {"no children", {"r", std::vector<Node>{}}, {}, {}, 1},
        {"size 0", {"r", {{"empty", 0}, {"also", 0}}}, {}, {}, 1},
    };
    const auto g = RingGeometry::of({400, 400}, 5, 0.18);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = memoryTree(c.root);
        // The same 400 by 400 geometry serves all cases, so only the tree decides which segments
        // are drawn.
        const auto slices = buildSlices(tree->root(), g, 5, 2);
        EXPECT_EQ(names(slices, *tree), c.drawn);
        std::vector<int> siblings;
        // End starts at 12 o'clock, so when nothing is drawn on ring 0 the whole turn, 1, counts
        // as empty.
        double end = -pi / 2;
        for (const auto& s : slices) {
            siblings.push_back(s.siblingIndex);
            EXPECT_GE(s.endAngle, s.startAngle);
            if (s.ringIndex == 0)
                end = s.endAngle;
        }
        EXPECT_EQ(siblings, c.siblings);
        // The empty fraction is the arc from the last innermost slice's end to 3 pi / 2, divided
        // by the full turn.
        EXPECT_NEAR((3 * pi / 2 - end) / (2 * pi), c.emptyArcFraction, 1e-9);
    }
}

TEST(BuildSlices, RingsFollowFoldersDepthFirstUpToTheDepth)
{
    auto tree = memoryTree({"r",
                            {{"file", 100},
                             {"docs", {{"b", 60}, {"a", 40}}},
                             {"deep", {{"l1", {{"l2", {{"l3", {{"l4", {{"l5", 10}}}}}}}}}}}}});
    const auto g = RingGeometry::of({400, 400}, 5, 0.18);
    const auto slices = buildSlices(tree->root(), g, 5, 2);
    // Files are never descended into; a folder on the last ring (l4) shows no children.
    EXPECT_EQ(names(slices, *tree),
              (std::vector<std::string>{"file", "docs", "b", "a", "deep", "l1", "l2", "l3", "l4"}));
    std::vector<int> rings;
    for (const auto& s : slices)
        rings.push_back(s.ringIndex);
    // The order is depth first: a folder's children follow it directly, one ring further out,
    // before its next sibling.
    EXPECT_EQ(rings, (std::vector<int>{0, 0, 1, 1, 0, 1, 2, 3, 4}));

    // Children share their parent's arc, starting where it starts.
    const auto& docs = slices[1];
    EXPECT_DOUBLE_EQ(slices[2].startAngle, docs.startAngle);
    EXPECT_NEAR(slices[3].endAngle, docs.endAngle, 1e-12);
    // "b" holds 60 of docs' 100 bytes, so it spans 0.6 of docs' arc.
    EXPECT_NEAR(slices[2].endAngle - slices[2].startAngle, 0.6 * (docs.endAngle - docs.startAngle), 1e-12);
    // Ring k > 0 begins a gap past ring k - 1's room.
    EXPECT_NEAR(slices[2].innerR, g.hole + g.ringWidth + 2, 1e-9);
    // slices[7] is "l3" on ring 3, whose outer edge is hole + 4 widths, with no gap taken off.
    EXPECT_NEAR(slices[7].outerR, g.hole + 4 * g.ringWidth, 1e-9);
    // hole + 5 widths = 0.18 R + 0.82 R = R.
    EXPECT_NEAR(slices[8].outerR, g.R, 1e-9);  // the outermost ring ends at R

    // Another focus: its children make the innermost ring.
    const auto fromDocs = buildSlices(at(tree, {"docs"}), g, 5, 2);
    EXPECT_EQ(names(fromDocs, *tree), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(fromDocs[0].ringIndex, 0);
}

TEST(SortedBySize, LargestFirstAndStable)
{
    auto tree = memoryTree({"r", {{"a", 3'000'000}, {"b", 5'000'000}, {"c", 3'000'000}}});
    auto list = tree->root().children();
    sortedBySize(list);
    std::vector<std::string> order;
    for (const auto& e : list)
        order.emplace_back(e.name());
    // "a" and "c" are equal in size and stay in their listed order behind the larger "b".
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    // Sorting an empty list must leave it empty.
    std::vector<FSEntity> empty;
    sortedBySize(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(SliceColor, PaletteEntryByRingAndPositionAndFilesAreFainter)
{
    struct Case {
        bool folder;
        int ring, sibling, entry;
        float alpha;
    };
    const std::vector<Case> cases = {
        {true, 0, 0, 0, 1.0f}, {true, 0, 1, 1, 1.0f}, {true, 0, 2, 2, 1.0f},
        {true, 2, 1, 7, 1.0f}, {false, 2, 1, 7, 0.88f}, {true, 4, 3, 3, 1.0f}, {true, 0, 13, 1, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ring << "/" << c.sibling);
        const QColor colour = sliceColor(c.folder, c.ring, c.sibling);
        // Alpha is set back to 1 before comparing, so the palette entry and the file fading at
        // 0.88 are checked apart.
        QColor opaque = colour;
        opaque.setAlphaF(1);
        EXPECT_EQ(opaque, ringPalette()[std::size_t(c.entry)]);
        EXPECT_NEAR(colour.alphaF(), c.alpha, 1e-3);
    }
    EXPECT_EQ(ringPalette().size(), 12u);
    // The first entry is pinned exactly, so a reordered or retinted palette fails here.
    EXPECT_EQ(ringPalette()[0], QColor::fromRgbF(1.00f, 0.45f, 0.20f));
}

TEST(HitTest, PointsOnRingsBordersGapsAndTheHole)
{
    // Two halves: "first" from 12 o'clock clockwise to 6 o'clock, "second" on to 12 again.
    auto tree = memoryTree({"r", {{"first", 50}, {"second", 50}}});
    const QSizeF size(400, 400);
    const auto g = RingGeometry::of(size, 5, 0.18);
    const auto slices = buildSlices(tree->root(), g, 5, 2);
    ASSERT_EQ(slices.size(), 2u);
    const auto& first = slices[0];
    const auto& second = slices[1];
    // The centre of the 400 by 400 area.
    const QPointF c(200, 200);
    // Turns degrees and a radius into a point with y growing downward: 0 degrees is 3 o'clock, 90
    // is 6 o'clock and 270 is 12 o'clock.
    auto polar = [&](double degrees, double radius) {
        const double a = degrees * pi / 180;
        return QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    };
    // Points are placed halfway across ring 0, so only the angle decides between the two halves.
    const double mid = (first.innerR + first.outerR) / 2;
    struct Case {
        const char* what;
        QPointF point;
        const SunburstSlice* expected;
    };
    const std::vector<Case> cases = {
        {"straight above the centre: the slice that starts at 12 o'clock", {200, 200 - mid}, &first},
        {"straight right", {200 + mid, 200}, &first},
        {"straight below: the border belongs to the slice that starts there", {200, 200 + mid}, &second},
        {"just before that border", polar(89.5, mid), &first},
        {"straight left", {200 - mid, 200}, &second},
        {"just before 12 o'clock", polar(269.5, mid), &second},
        {"at exactly the inner radius", {200 + first.innerR, 200}, &first},
        {"at exactly the outer radius", {200 + first.outerR, 200}, &first},
        {"in the centre hole", polar(30, g.hole / 2), nullptr},
        {"at the centre", c, nullptr},
        {"beyond R", polar(10, g.R + 1), nullptr},
        {"in the gap past the innermost ring", polar(10, first.outerR + 1), nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(hitTest(slices, k.point, size), k.expected);
    }

    // Rings further out: the gap between rings 1 and 2, and ring 2 itself.
    auto deep = memoryTree({"r", {{"a", {{"b", {{"c", 10}}}}}}});
    const auto rings = buildSlices(deep->root(), g, 5, 2);
    ASSERT_EQ(rings.size(), 3u);
    // Halfway between ring 1's outer edge and ring 2's inner edge is in the gap between them.
    EXPECT_EQ(hitTest(rings, polar(45, (rings[1].outerR + rings[2].innerR) / 2), size), nullptr);
    EXPECT_EQ(hitTest(rings, polar(45, (rings[2].outerR + rings[2].innerR) / 2), size), &rings[2]);
}

TEST(SunburstRenderer, SlicesAreKeptUntilNodeTreeOrSizeChangeAndHoverRedrawsOnlyItsSlice)
{
    auto tree = memoryTree({"r", {{"a", 600}, {"b", 400}}});
    SunburstRenderer renderer;
    const SunburstRenderer::Settings settings;
    // layout returns true only when it recomputes the slices. The same node, second argument and
    // size return false.
    EXPECT_TRUE(renderer.layout(tree->root(), 0, {300, 300}, settings));
    EXPECT_FALSE(renderer.layout(tree->root(), 0, {300, 300}, settings));
    // A changed second argument (0 to 1) forces a new layout, and so does a width of 320.
    EXPECT_TRUE(renderer.layout(tree->root(), 1, {300, 300}, settings));
    EXPECT_TRUE(renderer.layout(tree->root(), 1, {320, 300}, settings));
    EXPECT_TRUE(renderer.layout(at(tree, {"a"}), 1, {320, 300}, settings));
    EXPECT_TRUE(renderer.slices().empty());  // a file has no rings
    // This returns to 300 by 300 so the slices match the 300 by 300 image drawn below.
    EXPECT_TRUE(renderer.layout(tree->root(), 1, {300, 300}, settings));

    auto draw = [&] {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.paint(painter, 1.0);
        return image;
    };
    const auto& a = renderer.slices()[0];
    const double angle = (a.startAngle + a.endAngle) / 2, radius = (a.innerR + a.outerR) / 2;
    // The centre is (150, 150) in the 300 by 300 image. The point sits halfway across "a" in both
    // angle and radius.
    const QPoint inA(int(150 + radius * std::cos(angle)), int(150 + radius * std::sin(angle)));
    const QPoint hole(150, 150);
    const QImage plain = draw();
    EXPECT_GT(qAlpha(plain.pixel(inA)), 0);
    EXPECT_EQ(qAlpha(plain.pixel(hole)), 0);

    // setHover, like setSelection below, returns true only when the value changes.
    EXPECT_TRUE(renderer.setHover(a.entity));
    EXPECT_FALSE(renderer.setHover(a.entity));
    const QImage hovered = draw();
    EXPECT_GT(qAlpha(hovered.pixel(inA)), qAlpha(plain.pixel(inA)));  // the hovered gradient is stronger
    const auto& b = renderer.slices()[1];
    const double angleB = (b.startAngle + b.endAngle) / 2;
    // The same radius works for "b" because both children lie on ring 0.
    const QPoint inB(int(150 + radius * std::cos(angleB)), int(150 + radius * std::sin(angleB)));
    // Hovering "a" must leave the pixels of "b" unchanged.
    EXPECT_EQ(hovered.pixel(inB), plain.pixel(inB));

    EXPECT_TRUE(renderer.setSelection({b.entity}));
    EXPECT_FALSE(renderer.setSelection({b.entity}));
}

TEST(SunburstRenderer, EverySliceShowsItsGradientFromTheInnerToTheOuterEdge)
{
    // Folders and files on three rings, in several colours.
    auto tree = memoryTree({"r",
                            {{"a", {{"a1", 300}, {"a2", {{"x", 120}, {"y", 80}}}}},
                             {"b", 250},
                             {"c", {{"c1", 90}, {"c2", 60}}}}});
    SunburstRenderer renderer;
    const QSize size(360, 360);
    renderer.layout(tree->root(), 0, QSizeF(size), {});
    // The nine slices are a, a1, a2, x, y, b, c, c1 and c2, on rings 0 to 2.
    ASSERT_EQ(renderer.slices().size(), 9u);
    QImage kept(size, QImage::Format_ARGB32_Premultiplied);
    kept.fill(Qt::transparent);
    {
        QPainter painter(&kept);
        renderer.paint(painter, 1.0);
    }
    const QPointF centre(180, 180);
    for (const auto& slice : renderer.slices()) {
        // Each slice drawn alone with its own gradient is what the chart must show.
        QImage alone(size, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            painter.setRenderHint(QPainter::Antialiasing);
            // The slice is drawn on its own, with antialiasing and both flags false, to give the
            // reference pixels.
            SunburstRenderer::drawSlice(painter, slice, centre, false, false);
        }
        const double angle = (slice.startAngle + slice.endAngle) / 2;
        // Sampling at 20 %, 50 % and 80 % of the ring's width checks the gradient across the slice
        // from its inner to its outer edge.
        for (double along : {0.2, 0.5, 0.8}) {
            const double radius = slice.innerR + along * (slice.outerR - slice.innerR);
            const QPoint point(int(centre.x() + radius * std::cos(angle)), int(centre.y() + radius * std::sin(angle)));
            const QRgb want = alone.pixel(point), got = kept.pixel(point);
            SCOPED_TRACE(testing::Message() << "ring " << slice.ringIndex << " sibling " << slice.siblingIndex
                                            << " at " << along);
            EXPECT_GT(qAlpha(want), 0);
            // Each channel may differ from the reference by at most 3.
            EXPECT_NEAR(qAlpha(got), qAlpha(want), 3);
            EXPECT_NEAR(qRed(got), qRed(want), 3);
            EXPECT_NEAR(qGreen(got), qGreen(want), 3);
            EXPECT_NEAR(qBlue(got), qBlue(want), 3);
        }
    }
}

}  // namespace
}  // namespace ormelin::screens::storage
