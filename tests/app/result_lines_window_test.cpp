// Every module's result, reached through the window on a demo home as a person reaches it,
// at the window's smallest width and at its first width: no text of the window breaks a
// figure from its unit ("20.2 / MB freed", "44 / items addressed"). Each text is laid out
// as the window lays it out (its font, its width, its wrapping), and every line of it is
// looked at.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextLayout>
#include <QThreadPool>

#include <functional>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "support/inode_flag.h"
#include "support/screen_harness.h"
#include "support/window_states.h"
#include "system/quick_boost_coordinator.h"

namespace ormelin::app {
namespace {

using namespace std::chrono_literals;
using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;

// Walks up through every ancestor: any invisible one, or one with opacity at or below zero, hides
// the item. A null argument skips the loop and returns true, so callers test for null first.
bool isShown(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() <= 0)
            return false;
    return true;
}

// The lines of a shown plain text as the window draws them.
QStringList laidOutLines(const QQuickItem* text)
{
    const QString shown = text->property("text").toString();
    // Qt Quick breaks a line at each newline, and QTextLayout does so at QChar::LineSeparator. One
    // character replaces another, so textStart and textLength still index into shown.
    QTextLayout layout(QString(shown).replace(QLatin1Char('\n'), QChar::LineSeparator),
                       text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(text->property("wrapMode").toInt()));
    option.setUseDesignMetrics(text->property("renderType").toInt() == 0);  // Text.QtRendering
    layout.setTextOption(option);
    // The wrapping width is the item's width less its left and right padding, the room the text is
    // actually drawn in.
    const qreal width =
        text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // An item not yet given a width (zero or less) is laid out as if unbounded, so only its
        // explicit line breaks split it.
        line.setLineWidth(width > 0 ? width : 1e9);
        lines << shown.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Whether a line ends with a figure: a number, or the byte formatter's "Zero".
bool endsWithFigure(const QString& line)
{
    const QString text = line.trimmed();
    // Trimming first means trailing spaces left by wrapping do not hide the figure: "Freed 20.2 "
    // counts, and so do "zero" and "Zero" in any case.
    return !text.isEmpty() && (text.back().isDigit() || text.endsWith(QLatin1String("Zero"), Qt::CaseInsensitive));
}

// Each shown text that wraps a figure away from its unit, as "first line | next line", and
// each one whose lines could not be told as the window tells them.
QStringList figuresPartedFromUnits(QQuickItem* item)
{
    QStringList found;
    if (!item)
        return found;
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    // Only plain text is checked, because laidOutLines lays out the raw string and would measure
    // rich text's markup as characters. AutoText counts as plain when Qt::mightBeRichText finds no
    // markup.
    const bool plain = format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text));
    // Only shown QQuickText items that wrap and hold some text are measured; a NoWrap item never
    // splits a figure from its unit.
    if (item->inherits("QQuickText") && plain && isShown(item) &&
        item->property("wrapMode").toInt() != QTextOption::NoWrap && !text.isEmpty()) {
        const QStringList lines = laidOutLines(item);
        const int shownLines = item->property("lineCount").toInt();
        // A truncated item shows fewer lines than the full layout on purpose, so only an
        // untruncated mismatch is reported; it means the layout here differs from the window's.
        if (lines.size() != shownLines && !item->property("truncated").toBool())
            found << QStringLiteral("%1: laid out in %2 lines, shown in %3")
                         .arg(item->objectName(), QString::number(lines.size()), QString::number(shownLines));
        // Each adjacent pair is checked: lines "Freed 20.2" and "MB in total" give "Freed 20.2 |
        // MB in total". A next line starting with a digit or punctuation is not reported.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString next = lines[i + 1].trimmed();
            if (endsWithFigure(lines[i]) && !next.isEmpty() && next.front().isLetter())
                found << lines[i] + QStringLiteral(" | ") + lines[i + 1];
        }
    }
    // Children are searched whether or not this item was checked, so one call on the content item
    // covers every text in the window.
    for (QQuickItem* child : item->childItems())
        found << figuresPartedFromUnits(child);
    return found;
}

// One module's path to its result, and the object name that must be shown once that result is
// reached.
struct ResultCase {
    const char* name;
    QString module;
    QStringList steps;           // up to the result
    QString resultLine;          // the object shown with the result
    std::function<void(ScreenHarness&)> before = {};  // set up before the steps
    std::function<void(ScreenHarness&)> after = {};   // after them, to reach the result
};

// Lets gtest print a case by its name alone, since the std::function members have nothing to
// print.
void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultLines : public ::testing::TestWithParam<ResultCase> {
protected:
    // Waits for work left on the global thread pool, so it finishes before the env member is
    // destroyed along with the fixture.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
    ormelin::test::TestEnvironment env;
};

// Shared by "Stash move" and "Dashboard after a move", which both start from the same Stash move.
const QStringList stashMove{QStringLiteral("press:stashFeatured:Find duplicate files"), QStringLiteral("wait:stashRescan"),
                            QStringLiteral("press:stashSmartSelect"), QStringLiteral("press:stashMove"),
                            QStringLiteral("press:stashConfirmMove"), QStringLiteral("wait:stashFreed")};

// Deep Clean sets a 60 second cleaned pause before its steps run. The Dashboard case repeats the
// Stash move and then leaves for the Dashboard in its after hook.
const ResultCase resultCases[] = {
    {"Quick Boost care", QStringLiteral("Quick Boost"),
     {QStringLiteral("press:quickBoostPrimaryButton"), QStringLiteral("wait:quickBoostHero:ready"),
      QStringLiteral("press:quickBoostPrimaryButton"), QStringLiteral("press:overviewConfirmProceed"),
      QStringLiteral("wait:quickBoostHero:cared")},
     QStringLiteral("quickBoostHeadline")},
    {"Deep Clean Clean All", QStringLiteral("Deep Clean"),
     {QStringLiteral("press:heroButton:Scan"), QStringLiteral("wait:heroCard:ready"),
      QStringLiteral("press:heroButton:Clean All"), QStringLiteral("press:cleanConfirmProceed"),
      QStringLiteral("wait:heroCard:cleaned")},
     QStringLiteral("heroSubtitle"), [](ScreenHarness& h) { h.root().cleanup()->setCleanedPause(60s); }},
    {"Stash move", QStringLiteral("Stash"), stashMove, QStringLiteral("stashFreed")},
    {"Disk Map move", QStringLiteral("Disk Map"),
     {QStringLiteral("press:diskMapChoice:Home"), QStringLiteral("wait:diskMapExplorer"),
      QStringLiteral("press:diskMapRow:Library"), QStringLiteral("press:diskMapCollect"),
      QStringLiteral("press:diskMapConfirmMove"), QStringLiteral("wait:diskMapFreed")},
     QStringLiteral("diskMapFreed")},
    {"Apps uninstall", QStringLiteral("Apps"),
     {QStringLiteral("press:appsHeroPrimaryPill"), QStringLiteral("wait:appsLeftoversSection"),
      QStringLiteral("press:appsHeroPrimaryPill"), QStringLiteral("wait:appsListView"),
      QStringLiteral("press:appRowCheck:Editor"), QStringLiteral("press:appsFooterButton"),
      QStringLiteral("wait:appsRemovalConfirm"), QStringLiteral("press:appsRemovalConfirm"),
      QStringLiteral("wait:appsRemovalReport")},
     QStringLiteral("appsRemovalReport")},
    {"Toolkit run", QStringLiteral("Toolkit"),
     {QStringLiteral("press:toolRun:clearQuickLookCache"), QStringLiteral("wait:toolStatusText:clearQuickLookCache")},
     QStringLiteral("toolStatusText:clearQuickLookCache")},
    {"Tune Up maintenance", QStringLiteral("Tune Up"),
     {QStringLiteral("press:tuneUpInspect"), QStringLiteral("wait:tuneUpMemoryRing"),
      QStringLiteral("press:tuneUpSectionOpen:Maintenance tasks"), QStringLiteral("wait:maintenanceTasksView"),
      QStringLiteral("press:maintenanceRun:freeUpRAM"), QStringLiteral("wait:maintenanceStatus:freeUpRAM")},
     QStringLiteral("maintenanceStatus:freeUpRAM")},
    {"Dashboard after a move", QStringLiteral("Stash"), stashMove, QStringLiteral("activityDetail:0"), {},
     [](ScreenHarness& h) {
         // The activity row only appears on the Dashboard, so the after hook switches to it and
         // waits for the first row.
         h.show(QStringLiteral("Dashboard"));
         h.driver().waitFor(QStringLiteral("activityDetail:0"));
     }},
};

TEST_P(ResultLines, NoFigureIsPartedFromItsUnit)
{
    const ResultCase& c = GetParam();
    // Every case runs on the demo home, with the steps that lead to its result.
    const WindowState state{.name = QString::fromUtf8(c.name), .module = c.module, .demo = true, .steps = c.steps};
    ScreenHarness harness(ormelin::test::windowStateEnvironment(state, env));
    ASSERT_TRUE(harness.loaded());
    QQuickWindow* window = harness.window();
    // The window is shrunk to its minimum size before the steps run, so each state is entered at
    // the smallest width.
    window->resize(window->minimumWidth(), window->minimumHeight());
    if (c.before)
        c.before(harness);
    const auto entered = ormelin::test::enterWindowState(harness, state);
    ASSERT_TRUE(entered) << entered.message();
    if (c.after)
        c.after(harness);
    auto& ui = harness.driver();
    // 980 by 640 is the minimum size the render test checks; 1180 by 760 is the second size looked
    // at.
    for (const int width : {980, 1180}) {
        SCOPED_TRACE(width);
        window->resize(width, width == 980 ? 640 : 760);
        ASSERT_TRUE(ui.waitSettled());
        // A window that refuses the width would be measured at the wrong wrapping width.
        ASSERT_EQ(window->width(), width);
        QQuickItem* line = ui.find(c.resultLine);
        // Guards the scan: the result object must exist and be shown, so an empty window cannot
        // pass by having nothing to part.
        ASSERT_TRUE(line && isShown(line)) << "no result shown: " << c.resultLine.toStdString();
        const QStringList parted = figuresPartedFromUnits(window->contentItem());
        EXPECT_TRUE(parted.isEmpty()) << "a figure parted from its unit:\n  "
                                      << parted.join(QStringLiteral("\n  ")).toStdString();
    }
    // Warnings are gathered over the whole run, the steps and both widths.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// gtest needs instance names made of letters, digits and underscores: each other character becomes
// '_', so "Stash move" becomes "Stash_move".
std::string caseName(const ::testing::TestParamInfo<ResultCase>& info)
{
    std::string name;
    for (const char* at = info.param.name; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ResultLines, ::testing::ValuesIn(resultCases), caseName);

// A care that leaves both an item it could not move and a Trash entry it could not delete:
// at the window's first width the headline keeps to its figures in at most two lines of its
// large type, and what stayed is counted beneath it, as Deep Clean's subtitle counts it.
class QuickBoostLines : public ::testing::Test {
protected:
    // As in ResultLines, background work from the care must end before env goes away.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
    ormelin::test::TestEnvironment env;
};

TEST_F(QuickBoostLines, PartlyDoneHeadlineKeepsToItsFigures)
{
    const WindowState state{.name = QStringLiteral("Quick Boost"),
                            .module = QStringLiteral("Quick Boost"),
                            .demo = true,
                            .steps = {QStringLiteral("press:quickBoostPrimaryButton"),
                                      QStringLiteral("wait:quickBoostHero:ready")}};
    ScreenHarness harness(ormelin::test::windowStateEnvironment(state, env));
    ASSERT_TRUE(harness.loaded());
    const auto entered = ormelin::test::enterWindowState(harness, state);
    ASSERT_TRUE(entered) << entered.message();
    // One item of junk that cannot be moved, one Trash entry that cannot be deleted.
    const cleanup::JunkNode* junk = nullptr;
    // Looks for the first selected leaf, not excluded by a rule, in a category that does not
    // delete for good, that is, an item the care would move.
    for (const auto& [category, nodes] : *harness.root().cleanup()->results()) {
        if (cleanup::describe(category).deletesForGood())
            continue;
        for (const auto& node : nodes)
            node.forEachLeaf([&](const cleanup::JunkNode& leaf) {
                if (!junk && leaf.isSelected && !leaf.isExcludedByRule)
                    junk = &leaf;
            });
    }
    ASSERT_TRUE(junk) << "the demo home holds junk to move";
    // An immutable flag makes the move of that item fail, and the same flag on the Trash file
    // makes its deletion fail.
    const ormelin::test::InodeFlag stuck(junk->url, FS_IMMUTABLE_FL);
    const ormelin::test::InodeFlag kept(harness.root().environment().dataHome / "Trash/files/screenshot.png",
                                        FS_IMMUTABLE_FL);
    // Setting the flag can fail without the capability named in the skip message, so the test is
    // skipped instead of failing.
    if (!stuck.set() || !kept.set())
        GTEST_SKIP() << "cannot mark a file immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    auto& ui = harness.driver();
    ASSERT_TRUE(ui.press(QStringLiteral("quickBoostPrimaryButton")));
    ASSERT_TRUE(ui.press(QStringLiteral("overviewConfirmProceed")));
    ASSERT_TRUE(ui.waitFor(QStringLiteral("quickBoostHero:cared"), 60s)) << ui.lastError().toStdString();
    const auto cared = harness.root().quickBoost()->state();
    // fixedItems above deletedItems shows some items were moved as well as deleted, so the
    // headline has both figures to report.
    ASSERT_GT(cared.fixedItems, cared.deletedItems) << "something was moved";
    ASSERT_GT(cared.deletedItems, 0) << "something was deleted";

    QQuickWindow* window = harness.window();
    // Resized after the care, so the headline is checked at 980 wide in its final text.
    window->resize(980, 640);
    ASSERT_TRUE(ui.waitSettled());
    ASSERT_EQ(window->width(), 980);
    QQuickItem* headline = ui.find(QStringLiteral("quickBoostHeadline"));
    ASSERT_TRUE(headline && isShown(headline));
    const QString text = headline->property("text").toString();
    EXPECT_FALSE(text.contains(QStringLiteral("could not"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("moved to the Trash")) && text.contains(QStringLiteral("freed")))
        << text.toStdString();
    // The headline must fit in two laid-out lines; on failure those lines are printed joined by "
    // | ".
    EXPECT_LE(laidOutLines(headline).size(), 2) << laidOutLines(headline).join(QStringLiteral(" | ")).toStdString();
    const QString subtitle = ui.find(QStringLiteral("quickBoostSubtitle"))->property("text").toString();
    EXPECT_TRUE(subtitle.startsWith(QString::fromUtf8("1\u00A0item could not be moved and 1\u00A0item could not be "
                                                      "deleted. ")))
        << subtitle.toStdString();
    // The whole window is also scanned, as in the parameterized cases.
    const QStringList parted = figuresPartedFromUnits(window->contentItem());
    EXPECT_TRUE(parted.isEmpty()) << parted.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
