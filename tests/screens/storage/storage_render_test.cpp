// Every panel and state of the Stash and Disk Map screens renders offscreen in the real
// window without a QML warning, with every control named for assistive tools; and the
// layouts that must hold: the Stash detail in the smallest window, its category bar in one
// place, the Disk Map's menu and toolbar in the explorer's dark look.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include <QColor>
#include <QLineF>
#include <QQmlProperty>
#include <QTest>

#include "screens/storage/bubble_chart_view.h"
#include "support/accessibility_walk.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using ormelin::storage::DiskMapCoordinator;
using ormelin::storage::StashCoordinator;
using namespace std::chrono_literals;
using Timeout = app::UiDriver::Timeout;

// The controls of the screen shown, and of the popups over it, that lack a role or a name.
QStringList unnamedControls(ScreenHarness& harness)
{
    QStringList found = interactiveItemsWithoutRoleOrName(harness.screen());
    for (QQuickItem* layer : harness.window()->contentItem()->childItems()) {
        if (layer->inherits("QQuickOverlay"))
            found += interactiveItemsWithoutRoleOrName(layer);
    }
    return found;
}

// Resizes the window and waits until its content has taken the new size and come to rest.
::testing::AssertionResult resizeTo(ScreenHarness& harness, QSize size)
{
    harness.window()->resize(size);
    auto& driver = harness.driver();
    if (!driver.waitUntil([&] { return harness.window()->contentItem()->size() == QSizeF(size); }))
        return ::testing::AssertionFailure() << "the window did not take the new size";
    if (!driver.waitSettled())
        return ::testing::AssertionFailure() << driver.lastError().toStdString();
    return ::testing::AssertionSuccess();
}

// Renders the window and expects the named item on screen, no warning so far, and a role
// and a name on every control shown.
void expectRendered(ScreenHarness& harness, const char* state, const QString& item)
{
    SCOPED_TRACE(state);
    EXPECT_TRUE(harness.driver().waitFor(item)) << harness.driver().lastError().toStdString();
    EXPECT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    EXPECT_FALSE(harness.grab(QStringLiteral("storage-") + QString::fromLatin1(state)).isNull());
    const QStringList warnings = harness.takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    const QStringList unnamed = unnamedControls(harness);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();
}

// The item's rectangle in the window.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

TEST(StorageScreens, EveryDiskMapPanelRendersWithoutWarnings)
{
    TestEnvironment env;
    env.addHome({"projects/app/main.bin", 64 * KiB});
    env.addHome({"projects/app/assets/logo.bin", 32 * KiB});
    env.addHome({"projects/notes.txt", 8 * KiB});
    env.addHome({"music/song.bin", 48 * KiB});
    env.addHome({"empty", Folder{}});
    env.addSystem({"usr/lib/x.so", 16 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& diskMap = *harness.root().diskMap();
    auto& driver = harness.driver();
    harness.show("Disk Map");
    expectRendered(harness, "start", "diskMapStartPicker");

    diskMap.setState(DiskMapCoordinator::Picking{});
    expectRendered(harness, "picking", "diskMapScanningPanel");
    EXPECT_FALSE(driver.find("diskMapActivePath"));
    diskMap.setState(DiskMapCoordinator::Scanning{{.scannedBytes = 123'456'789,
                                                   .activePath = env.home() / std::string(300, 'x')}});
    expectRendered(harness, "scanning", "diskMapActivePath");
    diskMap.setState(DiskMapCoordinator::Error{"“gone” could not be found."});
    expectRendered(harness, "error", "diskMapErrorPanel");
    diskMap.setState(DiskMapCoordinator::Ready{});  // ready with nothing in focus: an empty frame
    expectRendered(harness, "ready-without-focus", "diskMapReadyFrame");
    EXPECT_FALSE(driver.find("diskMapExplorer"));
    diskMap.reset();

    ASSERT_TRUE(driver.press("diskMapChoice:Home"));
    expectRendered(harness, "explorer", "diskMapExplorer");
    EXPECT_TRUE(driver.find("diskMapRow:projects"));
    ASSERT_TRUE(driver.hover("diskMapRow:projects"));
    expectRendered(harness, "hover-card", "diskMapHoverCard");
    ASSERT_TRUE(driver.press("diskMapRow:music"));
    expectRendered(harness, "marked", "diskMapClear");
    ASSERT_TRUE(driver.rightClick("diskMapRow:projects"));
    expectRendered(harness, "row-menu", "diskMapMenuTrash");
    ASSERT_TRUE(driver.press("diskMapMenuTrash"));
    expectRendered(harness, "confirm", "diskMapConfirmDialog");
    ASSERT_TRUE(driver.press("diskMapConfirmCancel"));
    EXPECT_TRUE(driver.waitGone("diskMapConfirmDialog"));

    // A move that takes a while, then fails: progress, then the report.
    std::atomic<bool> release{false};
    diskMap.setTrashMover([&](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        release.wait(false);
        return platform::TrashMove{path, {}, "The Trash is not available."};
    });
    ASSERT_TRUE(driver.press("diskMapCollect"));
    ASSERT_TRUE(driver.press("diskMapConfirmMove"));
    expectRendered(harness, "moving", "diskMapTrashProgress");
    release = true;
    release.notify_all();
    expectRendered(harness, "failures", "diskMapFailures");

    // A folder too small for a ring: nothing drawn, no warning.
    auto* chart = qobject_cast<BubbleChartView*>(driver.find("diskMapChart"));
    ASSERT_TRUE(chart);
    QQmlProperty::write(chart, QStringLiteral("anchors.fill"), QVariant::fromValue<QQuickItem*>(nullptr));
    chart->setSize({20, 20});
    expectRendered(harness, "tiny-chart", "diskMapExplorer");
    EXPECT_FALSE(chart->canDraw());
    EXPECT_EQ(chart->sliceCount(), 0);
}

// The ring chart's centre label lies inside the hole, as Qt Quick lays its texts out, at
// every window size from the smallest the window allows (and, run again with
// QT_SCALE_FACTOR=2, at twice the scale).
TEST(StorageScreens, TheCentreLabelStaysInsideTheHoleAtEveryWindowSize)
{
    TestEnvironment env;
    const std::string folder = "Quarterly reports and everything that came with them";
    env.addHome({folder + "/q1.bin", 900 * KiB});
    env.addHome({folder + "/q2.bin", 300 * KiB});
    env.addHome({folder + "/old/q0.bin", 200 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Disk Map");
    ASSERT_TRUE(driver.press("diskMapChoice:Home"));
    ASSERT_TRUE(driver.waitFor("diskMapExplorer", Timeout{20'000}));
    ASSERT_TRUE(driver.doubleClick("diskMapRow:" + QString::fromStdString(folder)));
    ASSERT_TRUE(driver.waitFor("diskMapCrumb:1"));
    auto* chart = qobject_cast<BubbleChartView*>(driver.find("diskMapChart"));
    ASSERT_TRUE(chart);

    for (const QSize size : {QSize(980, 640), QSize(1180, 760), QSize(1600, 1000), QSize(2560, 1600)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        ASSERT_TRUE(resizeTo(harness, size));
        ASSERT_TRUE(chart->canDraw());
        const QPointF centre(chart->width() / 2, chart->height() / 2);
        for (const char* name : {"diskMapCentreSize", "diskMapCentreName"}) {
            SCOPED_TRACE(name);
            auto* text = driver.find(QString::fromLatin1(name));
            ASSERT_TRUE(text) << "not shown";
            const QRectF box = text->mapRectToItem(chart, QRectF(0, 0, text->width(), text->height()));
            for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                EXPECT_LE(QLineF(centre, corner).length(), chart->holeRadius()) << box.width() << "x" << box.height();
        }
        EXPECT_EQ(driver.find("diskMapCentreSize")->property("text").toString(), chart->centreText());
        // The whole name, or its start and an ellipsis.
        const QString whole = QString::fromStdString(folder);
        const QString shown = driver.find("diskMapCentreName")->property("text").toString();
        EXPECT_TRUE(shown == whole || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))))
            << shown.toStdString();
        harness.grab(QStringLiteral("storage-centre-%1x%2").arg(size.width()).arg(size.height()));
    }
    const QStringList warnings = harness.takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(StorageScreens, EveryStashStateRendersWithoutWarnings)
{
    TestEnvironment env;
    const auto now = std::chrono::system_clock::now();
    const std::string copy(80 * 1024, 'c');
    env.addHome({"Documents/a.bin", Text{copy}, now - 24h * 300});
    env.addHome({"Desktop/a copy.bin", Text{copy}, now - 24h});
    env.addHome({"Downloads/setup.bin", 8 * KiB});
    env.addHome({"Downloads/Project/notes.txt", 4 * KiB});  // a folder: its row shows a folder
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& stash = *harness.root().stash();
    auto& driver = harness.driver();
    harness.show("Stash");
    expectRendered(harness, "stash-home", "stashHome");

    ASSERT_TRUE(driver.press("stashFeatured:Find duplicate files"));
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{20'000}));
    expectRendered(harness, "stash-duplicates", "stashList");
    EXPECT_TRUE(driver.find("stashSmartSelect"));
    ASSERT_TRUE(driver.press("stashSmartSelect"));
    ASSERT_TRUE(driver.press("stashMove"));
    expectRendered(harness, "stash-confirm", "stashConfirmDialog");
    ASSERT_TRUE(driver.press("stashConfirmCancel"));

    ASSERT_TRUE(driver.type("stashSearch", "nothing like it"));
    expectRendered(harness, "stash-no-match", "stashEmptyView");
    ASSERT_TRUE(driver.type("stashSearch", ""));
    ASSERT_TRUE(driver.press("stashChip:Large Files"));
    expectRendered(harness, "stash-empty", "stashEmptyView");
    ASSERT_TRUE(driver.press("stashChip:Downloads"));
    expectRendered(harness, "stash-downloads", "stashList");

    // A move that takes a while, then fails: progress, then the report under the list.
    std::atomic<bool> release{false};
    stash.setTrashMover([&](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        release.wait(false);
        return platform::TrashMove{path, {}, "The Trash is not available."};
    });
    ASSERT_TRUE(driver.press("stashRow:" + QString::fromStdString((env.home() / "Downloads").native()) + "/setup.bin"));
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    expectRendered(harness, "stash-moving", "stashTrashProgress");
    release = true;
    release.notify_all();
    expectRendered(harness, "stash-failures", "stashFailures");

    stash.setState(StashCoordinator::Error{"The finders could not run."});
    expectRendered(harness, "stash-error", "stashErrorView");
    EXPECT_TRUE(driver.find("stashHeaderError"));
    EXPECT_FALSE(driver.find("stashSearch"));
    stash.reset();
    expectRendered(harness, "stash-home-again", "stashHome");

    // A scan held at a stage (the fixture's finders end too soon to catch one running):
    // the stage in the header and in the content, no search and no footer; "Cancel" ends it.
    stash.setTab(ormelin::storage::ClutterCategory::similarImages);
    stash.setState(StashCoordinator::Scanning{"Grouping similar images\u2026"});
    expectRendered(harness, "stash-scanning", "stashProgressView");
    EXPECT_TRUE(driver.find("stashStage"));
    // The scan button stays for the keyboard, busy, saying what runs, undimmed.
    ASSERT_TRUE(driver.find("stashScanNow"));
    EXPECT_EQ(driver.find("stashScanNow")->property("text").toString(), QString::fromUtf8("Scanning\u2026"));
    EXPECT_TRUE(driver.find("stashScanNow")->property("busy").toBool());
    EXPECT_EQ(driver.find("stashScanNow")->opacity(), 1.0);
    EXPECT_FALSE(driver.find("stashMove"));
    ASSERT_TRUE(driver.press("stashCancel"));
    expectRendered(harness, "stash-cancelled", "stashHome");
}

TEST(StorageScreens, TheStashDetailFitsTheSmallestWindowAndKeepsItsCategoryBarInPlace)
{
    TestEnvironment env;
    const std::string copy(120 * 1024, 'c');
    env.addHome({"Documents/a.bin", Text{copy}});
    env.addHome({"Desktop/a copy.bin", Text{copy}});
    env.addHome({"Downloads/setup with a long name to show.bin", 8 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Stash");
    ASSERT_TRUE(driver.press("stashFeatured:Find duplicate files"));
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{20'000}));
    ASSERT_TRUE(driver.press("stashSmartSelect"));
    // The stat strip's card holds its figures, and keeps its full width while there is room,
    // also when the detail was first laid out while it was still hidden.
    auto checkStatStrip = [&](qreal fullWidthFrom) {
        const QRectF strip = sceneRect(driver.find("stashStat"));
        for (const char* figure : {"stashStat:ITEMS", "stashStat:RECLAIM"}) {
            SCOPED_TRACE(figure);
            EXPECT_TRUE(strip.contains(sceneRect(driver.find(QString::fromLatin1(figure)))))
                << "figure at " << sceneRect(driver.find(QString::fromLatin1(figure))).bottom() << ", card ends at "
                << strip.bottom();
        }
        if (harness.window()->width() >= fullWidthFrom) {
            EXPECT_EQ(strip.width(), 460);
        }
    };
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    {
        SCOPED_TRACE("as first opened");
        checkStatStrip(1180);
    }

    for (const QSize size : {QSize(980, 640), QSize(1180, 760)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(resizeTo(harness, size));
        checkStatStrip(1180);
        // Every part of the detail a person needs lies inside the window.
        const QRectF window(QPointF(0, 0), QSizeF(harness.window()->size()));
        for (const char* name : {"stashStat:RECLAIM", "stashSearch", "stashMove", "stashSmartSelect", "stashTitle",
                                 "stashChip:Downloads"}) {
            SCOPED_TRACE(name);
            auto* item = driver.find(QString::fromLatin1(name));
            ASSERT_TRUE(item);
            EXPECT_TRUE(window.contains(sceneRect(item))) << sceneRect(item).right() << " > " << window.right();
        }
        // Switching category leaves the bar where it was.
        std::optional<qreal> barTop;
        // (ending on Duplicates, the category the next size checks again)
        for (const char* chip : {"stashChip:Large Files", "stashChip:Similar Images", "stashChip:Downloads",
                                 "stashChip:Duplicates"}) {
            SCOPED_TRACE(chip);
            ASSERT_TRUE(driver.press(QString::fromLatin1(chip)));
            ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            const qreal top = sceneRect(driver.find("stashCategoryBar")).top();
            if (!barTop)
                barTop = top;
            EXPECT_EQ(top, *barTop);
        }
        harness.grab(QStringLiteral("storage-stash-%1x%2").arg(size.width()).arg(size.height()));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(StorageScreens, TheDiskMapMenuAndToolbarTakeTheExplorersDarkLook)
{
    TestEnvironment env;
    env.addHome({"projects/main.bin", 64 * KiB});
    env.addHome({"notes.txt", 8 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Disk Map");
    auto bandColour = [&] { return driver.find("windowToolbarBand")->property("color").value<QColor>(); };
    EXPECT_EQ(bandColour().alpha(), 0);  // the start picker lies on the window's own background

    ASSERT_TRUE(driver.press("diskMapChoice:Home"));
    ASSERT_TRUE(driver.waitFor("diskMapExplorer", Timeout{20'000}));
    EXPECT_EQ(bandColour(), QColor::fromRgbF(0.07f, 0.07f, 0.10f));  // the frame's top colour

    ASSERT_TRUE(driver.rightClick("diskMapRow:projects"));
    ASSERT_TRUE(driver.waitFor("diskMapMenuTrash"));
    auto* trash = driver.find("diskMapMenuTrash");
    auto* reveal = driver.find("diskMapMenuReveal");
    QQuickItem* panel = trash;
    while (panel && !panel->inherits("QQuickPopupItem"))
        panel = panel->parentItem();
    ASSERT_TRUE(panel);
    const QColor face = panel->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    const auto ink = [](QQuickItem* item) {
        return item->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
    };
    EXPECT_LT(face.lightnessF(), 0.25);                   // a dark panel
    EXPECT_GT(ink(reveal).lightnessF(), 0.9);              // with white words
    EXPECT_EQ(ink(trash), ui::palette().red);             // and the move to the Trash in red
    harness.grab("storage-row-menu-dark");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::storage
