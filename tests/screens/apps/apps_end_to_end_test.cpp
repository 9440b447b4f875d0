// The Apps screens driven as a person would: scan, open the list, filter, select, uninstall,
// confirm, and find the application in the test Trash and the report on the screen.
#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "apps/item_allocated_size.h"
#include "support/fixture_tree.h"
#include "support/qt_print.h"
#include "apps_screen_fixture.h"
#include "platform/file_system.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {
namespace {

namespace fs = std::filesystem;
using ormelin::apps::ApplicationsCoordinator;
using ormelin::apps::itemAllocatedSize;
using ormelin::app::UiDriver;
using ormelin::test::ScreenHarness;
using test::AppsScreenFixture;
using test::textOf;
using test::waitForText;
using namespace std::chrono_literals;

// Shows the Apps module and scans from its start page, as a person would.
void scanFromTheStartPage(ScreenHarness& harness)
{
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    harness.show("Apps");
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "Scan"
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
}

// Scans from the start page and opens the list.
void scanAndOpenTheList(ScreenHarness& harness)
{
    ASSERT_NO_FATAL_FAILURE(scanFromTheStartPage(harness));
    auto& driver = harness.driver();
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "See All"
    ASSERT_TRUE(driver.waitFor("appsListView"));
}

TEST(AppsEndToEnd, UninstallingAnAppWithLeftoversMovesItAndThemToTheTrash)
{
    AppsScreenFixture f;
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();

    ASSERT_TRUE(driver.press("appsFilterChip:Has leftovers"));
    ASSERT_TRUE(driver.waitGone("appRow:Store"));
    EXPECT_TRUE(driver.find("appRow:Paint"));
    ASSERT_TRUE(driver.press("appRowCheck:Notes"));
    ASSERT_TRUE(driver.waitUntil([&] { return textOf(driver, "appsFooterSummary").startsWith("1 selected · "); }));

    const auto cache = f.env.home() / "Library/Caches/com.example.Notes";
    const auto preferences = f.env.home() / "Library/Preferences/com.example.Notes.plist";
    const std::int64_t expectedBytes = itemAllocatedSize(f.notes) + itemAllocatedSize(cache) + itemAllocatedSize(preferences);

    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    // The confirmation names the application and each leftover with its size.
    EXPECT_TRUE(driver.find("appsRemovalLine:Notes"));
    EXPECT_TRUE(driver.find("appsRemovalLine:" + QString::fromStdString(cache.string())));
    EXPECT_TRUE(driver.find("appsRemovalLine:" + QString::fromStdString(preferences.string())));
    EXPECT_FALSE(driver.find("appsRemovalNote"));
    EXPECT_TRUE(platform::exists(f.notes));  // nothing happens before the confirmation
    // The rows that stay are not made anew (a screen reader would hear the whole list again).
    const QPointer<QQuickItem> paintRow = driver.find("appRow:Paint");
    ASSERT_TRUE(paintRow);
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));

    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    const QString movedText = ui::keptTogether(ui::formatByteCount(expectedBytes)) + " moved to the Trash";
    EXPECT_TRUE(driver.waitUntil(
        [&] { return textOf(driver, "appsRemovalReportFreed") == movedText; }))
        << textOf(driver, "appsRemovalReportFreed").toStdString();
    EXPECT_EQ(textOf(driver, "appsRemovalReportTitle"), "Uninstalled 1\u00A0app");
    EXPECT_FALSE(driver.find("appsRemovalFailure:Notes"));
    EXPECT_TRUE(driver.waitFor("appsFreedLabel"));
    // The statistics strip says it in the report's words: in the Trash, not freed.
    QStringList label;
    for (auto* child : driver.find("appsFreedLabel")->childItems())
        if (child->property("text").isValid() && !child->property("symbol").isValid())
            label << child->property("text").toString();
    EXPECT_EQ(label, QStringList{movedText});
    // The list lets the row go when it lays itself out next, after the report.
    EXPECT_TRUE(driver.waitGone("appRow:Notes"));
    EXPECT_TRUE(paintRow && driver.find("appRow:Paint") == paintRow);

    for (const auto& moved : {f.notes, cache, preferences}) {
        EXPECT_FALSE(platform::exists(moved)) << moved;
        EXPECT_TRUE(platform::exists(f.trashed(moved))) << moved;
    }
    // The other applications and their leftovers are where they were.
    for (const auto& kept : {f.paint, f.store, f.bare, fs::path(f.env.home() / "Library/Application Support/Paint"),
                             fs::path(f.env.home() / "Library/Caches/com.example.Old")})
        EXPECT_TRUE(platform::exists(kept)) << kept;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A sort chosen from the menu closes the menu, as every menu does, and the button names it.
TEST(AppsEndToEnd, ChoosingASortClosesTheMenu)
{
    AppsScreenFixture f;
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();
    for (const QString sort : {"Name", "Last opened", "Largest first"}) {
        SCOPED_TRACE(sort.toStdString());
        ASSERT_TRUE(driver.press("appsSortMenu"));
        ASSERT_TRUE(driver.press("appsSortItem:" + sort)) << driver.lastError().toStdString();
        EXPECT_TRUE(driver.waitGone("appsSortItem:" + sort)) << "the menu is still open";
        EXPECT_FALSE(driver.find("appsSortItem:Vendor"));
        EXPECT_EQ(driver.find("appsSortMenu")->property("text").toString(), sort);
    }
}

TEST(AppsEndToEnd, AnAppThatIgnoresTheQuitRequestStaysAndTheReportNamesIt)
{
    AppsScreenFixture f;
    ormelin::apps::test::FakeApplication running(f.env, f.notes, /*quitsOnRequest=*/false);
    ASSERT_TRUE(running.ready());
    ScreenHarness harness(f.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    apps.setQuitTiming({.quitTimeout = 500ms, .pollInterval = 20ms});
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    ASSERT_TRUE(driver.waitFor("appRowTag:Notes:Running"));

    ASSERT_TRUE(driver.press("appRowCheck:Notes"));
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsRemovalFailure:Notes"));
    EXPECT_TRUE(driver.waitUntil([&] { return textOf(driver, "appsRemovalReportTitle") == "Nothing was uninstalled"; }));
    EXPECT_EQ(textOf(driver, "appsRemovalReportFreed"), "Nothing was moved or freed");

    EXPECT_TRUE(running.alive());  // asked, never forced
    for (const auto& kept : {f.notes, fs::path(f.env.home() / "Library/Caches/com.example.Notes"),
                             fs::path(f.env.home() / "Library/Preferences/com.example.Notes.plist")}) {
        EXPECT_TRUE(platform::exists(kept)) << kept;
        EXPECT_FALSE(platform::exists(f.trashed(kept))) << kept;
    }
    EXPECT_TRUE(driver.find("appRow:Notes"));  // still listed, still selected
    EXPECT_EQ(apps.selectedAppIDs(), (std::set<std::string>{"com.example.Notes"}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(AppsEndToEnd, UninstallFromACardAsksFirstAndItsReportOutlivesTheRescan)
{
    AppsScreenFixture f;
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanFromTheStartPage(harness));
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();

    ASSERT_TRUE(driver.press("appCardUninstall:Paint"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    ASSERT_TRUE(driver.find("appsRemovalLine:Paint"));
    ASSERT_TRUE(driver.press("appsRemovalCancel"));  // a change of mind leaves everything
    ASSERT_TRUE(driver.waitGone("appsRemovalDialog"));
    EXPECT_TRUE(platform::exists(f.paint));

    ASSERT_TRUE(driver.press("appCardUninstall:Paint"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    // The rescan that follows ends ready without Paint, with the report still shown.
    ASSERT_TRUE(driver.waitUntil([&] {
        return apps.stateKind() == ApplicationsCoordinator::StateKind::ready && apps.apps().size() == 3;
    }));
    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    EXPECT_EQ(textOf(driver, "appsRemovalReportTitle"), "Uninstalled 1\u00A0app");
    EXPECT_FALSE(driver.find("appCard:Paint"));
    EXPECT_TRUE(platform::exists(f.trashed(f.paint)));
    EXPECT_TRUE(platform::exists(f.trashed(f.env.home() / "Library/Application Support/Paint")));
    ASSERT_TRUE(driver.press("appsRemovalReportDismiss"));
    EXPECT_TRUE(driver.waitGone("appsRemovalReport"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// An AppImage with its desktop entry: both land in the test Trash. A folder merely named
// like it is not its own and stays.
TEST(AppsEndToEnd, UninstallingAnAppImageMovesItAndItsLeftoverToTheTrash)
{
    ormelin::test::TestEnvironment env;
    const auto sketch = env.addHome({"Applications/Sketch-2.0-x86_64.AppImage", 512 * ormelin::test::KiB});
    const auto settings = env.addHome({".local/share/applications/appimagekit_1-Sketch.desktop",
                                       ormelin::test::Text{"[Desktop Entry]\nType=Application\nName=Sketch\nExec=\"" +
                                                           sketch.native() + "\" %U\n"}});
    const auto named = env.addHome({".config/sketch/settings.json", 24 * ormelin::test::KiB}).parent_path();
    env.addHome({".config/other/settings.json", 4 * ormelin::test::KiB});
    ScreenHarness harness(env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();

    ASSERT_TRUE(driver.press("appRowCheck:Sketch")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    EXPECT_TRUE(driver.find("appsRemovalLine:Sketch"));
    EXPECT_TRUE(driver.find("appsRemovalLine:" + QString::fromStdString(settings.string())));
    EXPECT_TRUE(platform::exists(sketch));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));

    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    EXPECT_EQ(waitForText(driver, "appsRemovalReportTitle", "Uninstalled 1\u00A0app"), "Uninstalled 1\u00A0app");
    const auto trash = env.home() / ".local/share/Trash/files";
    for (const auto& moved : {sketch, settings}) {
        EXPECT_FALSE(platform::exists(moved)) << moved;
        EXPECT_TRUE(platform::exists(trash / moved.filename())) << moved;
    }
    EXPECT_TRUE(platform::exists(env.home() / ".config/other"));
    EXPECT_TRUE(platform::exists(named));
    EXPECT_TRUE(driver.waitGone("appRow:Sketch"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Applications last opened a year ago still read so after the scan and a rescan: the scan
// neither changes the bundles' access times nor reads back its own.
TEST(AppsEndToEnd, ApplicationsOpenedAYearAgoStillReadSoAfterTwoScans)
{
    AppsScreenFixture f;
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 366);
    for (const auto& bundle : {f.notes, f.paint, f.store, f.bare})
        for (const auto& folder : {bundle, bundle / "Contents", bundle / "Contents/MacOS"})
            ormelin::test::setModifiedTime(folder, yearAgo);
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    for (const char* name : {"Notes", "Paint", "Store", "Bare"})
        EXPECT_EQ(waitForText(driver, QString("appRowLastUse:") + name, "· opened 1 yr. ago"), "· opened 1 yr. ago") << name;

    QSignalSpy states(&apps, &ApplicationsCoordinator::stateChanged);
    ASSERT_TRUE(driver.press("appsRescanButton"));
    // Idle, scanning, searching for leftovers, ready: a whole second scan.
    ASSERT_TRUE(driver.waitUntil(
        [&] { return states.count() >= 4 && apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    for (const char* name : {"Notes", "Paint", "Store", "Bare"})
        EXPECT_EQ(waitForText(driver, QString("appRowLastUse:") + name, "· opened 1 yr. ago"), "· opened 1 yr. ago") << name;
    ASSERT_TRUE(driver.press("appsFilterChip:Unused"));
    EXPECT_TRUE(driver.waitFor("appRow:Notes"));  // a year unused
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A click with keys held, where a person clicks: the middle of the item.
void clickWith(ScreenHarness& harness, const QString& name, Qt::KeyboardModifiers modifiers)
{
    auto& driver = harness.driver();
    QQuickItem* item = driver.find(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPoint point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(harness.window(), Qt::LeftButton, modifiers, point);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
}

// Leftovers chosen with the list's gestures (a click, Shift-click for a range, Ctrl-click to
// take one off), the confirmation naming each by its place in the home, and the chosen ones
// in the test Trash.
TEST(AppsEndToEnd, LeftoversChosenWithShiftAndCtrlClicksGoToTheTrash)
{
    AppsScreenFixture f;
    // Six orphans in all, two of them the fixture's.
    const std::vector<std::string> names = {"com.gone.Alpha", "com.gone.Beta", "com.gone.Gamma", "com.gone.Delta"};
    for (const auto& name : names)
        f.env.addHome({"Library/Logs/" + name + "/log.txt", 500 * test::KiB});
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    ASSERT_TRUE(driver.press("appsTab:Leftovers"));
    ASSERT_TRUE(driver.waitFor("leftoverRow:com.example.Gone"));

    // The rows in the order shown.
    std::vector<QString> shown;
    auto* list = driver.find("appsLeftoversList");
    ASSERT_TRUE(list);
    const int count = list->property("count").toInt();
    ASSERT_EQ(count, 6);
    auto* rows = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>());
    ASSERT_TRUE(rows);
    for (int row = 0; row < count; ++row)
        shown.push_back(rows->index(row, 0).data(rows->roleNames().key("title")).toString());

    clickWith(harness, "leftoverRow:" + shown[1], Qt::NoModifier);
    clickWith(harness, "leftoverRow:" + shown[4], Qt::ShiftModifier);  // rows 1 to 4
    clickWith(harness, "leftoverRow:" + shown[2], Qt::ControlModifier);  // takes row 2 off
    const std::vector<bool> expected = {false, true, false, true, true, false};
    for (int row = 0; row < count; ++row)
        EXPECT_EQ(test::leftoverChecked(driver, shown[row]), expected[row]) << shown[row].toStdString();
    EXPECT_EQ(apps.selectedOrphanIDs().size(), 3u);
    EXPECT_TRUE(textOf(driver, "appsFooterSummary").startsWith("3 selected · ")) << textOf(driver, "appsFooterSummary").toStdString();

    // Ctrl+A checks every row, and a click takes one off again.
    list->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    EXPECT_EQ(apps.selectedOrphanIDs().size(), 6u);
    for (int row : {0, 2, 5})
        clickWith(harness, "leftoverRow:" + shown[row], Qt::NoModifier);
    EXPECT_EQ(apps.selectedOrphanIDs().size(), 3u);

    // The question names each leftover by its place in the home, whole on hover.
    std::vector<fs::path> chosen;
    for (const auto& orphan : apps.orphans())
        if (apps.selectedOrphanIDs().contains(orphan.id))
            chosen.push_back(orphan.url);
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    for (const auto& path : chosen) {
        const QString full = QString::fromStdString(path.string());
        const QString label = "appsRemovalLine:" + full + ":label";
        ASSERT_TRUE(driver.find(label)) << label.toStdString();
        const QString relative = QString::fromStdString(path.lexically_relative(f.env.home()).string());
        EXPECT_EQ(textOf(driver, label), "~/" + relative);
        ASSERT_TRUE(driver.hover(label));
        auto* tip = driver.find(label)->findChild<QObject*>("appsRemovalLine:" + full + ":tip");
        ASSERT_TRUE(tip);
        EXPECT_TRUE(driver.waitUntil([&] { return tip->property("visible").toBool(); }));
        EXPECT_EQ(tip->property("text").toString(), full);
    }
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    EXPECT_EQ(waitForText(driver, "appsRemovalReportTitle", "Moved 3\u00A0leftover items to the Trash"),
              "Moved 3\u00A0leftover items to the Trash");
    for (const auto& path : chosen) {
        EXPECT_FALSE(platform::exists(path)) << path;
        EXPECT_TRUE(platform::exists(f.trashed(path))) << path;
    }
    EXPECT_EQ(apps.orphans().size(), 3u);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A move of many leftovers into a Trash that cannot be made: the report names every item
// with its reason, in full, in a list that scrolls and whose items the keyboard reaches.
TEST(AppsEndToEnd, AReportOfManyFailuresListsEachInFullAndScrollsByKeys)
{
    AppsScreenFixture f;
    for (int i = 0; i < 12; ++i)
        f.env.addHome({"Library/Logs/com.gone.App" + std::to_string(i) + "/log.txt", 500 * test::KiB});
    // A file stands where the Trash belongs.
    const auto trash = f.env.home() / ".local/share/Trash";
    if (platform::exists(trash))
        fs::rename(trash, f.env.home() / "old Trash");
    f.env.addHome({".local/share/Trash", ormelin::test::Text{"not a folder"}});
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheList(harness));
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    ASSERT_TRUE(driver.press("appsTab:Leftovers"));
    ASSERT_TRUE(driver.waitFor("appsLeftoversList"));
    driver.find("appsLeftoversList")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    ASSERT_EQ(apps.selectedOrphanIDs().size(), 14u);
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsRemovalReport", UiDriver::Timeout{20'000}));

    const auto& failures = apps.lastOutcome().failures;
    ASSERT_EQ(failures.size(), 14u);
    for (const auto& failure : failures) {
        auto* entry = driver.find("appsRemovalFailure:" + ui::visibleText(failure.name));
        ASSERT_TRUE(entry) << failure.name.toStdString();
        QStringList texts;
        for (auto* text : entry->childItems())
            if (text->isVisible())
                texts << text->property("text").toString();
        // The run of items that could not be moved has its heading above its first.
        QStringList expected{ui::visibleText(failure.name), ui::visibleText(failure.reason)};
        if (&failure == &failures.front())
            expected.prepend(QStringLiteral("Could not be moved to the Trash:"));
        EXPECT_EQ(texts, expected);
    }

    // Too long to show at once: the list scrolls; Tab reaches it, and End, Up and Home move
    // the keyboard through its items, the list following.
    ASSERT_TRUE(driver.waitFor("appsRemovalReportDetails"));  // laid out a frame later
    QQuickItem* list = nullptr;
    for (QQuickItem* item : driver.find("appsRemovalReportDetails")->childItems())
        if (item->inherits("QQuickFlickable"))
            list = item;
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->property("interactive").toBool()) << "the list does not scroll";
    const qreal bottom = list->property("contentHeight").toReal() - list->height();
    ASSERT_GT(bottom, 0);
    ormelin::test::Keyboard keys(harness);
    ASSERT_TRUE(keys.tabInto("appsRemovalReportDetails")) << keys.focused().toStdString();
    const auto onItem = [&](const ormelin::apps::RemovalFailure& failure) {
        return keys.focused() == "appsRemovalFailure:" + ui::visibleText(failure.name);
    };
    EXPECT_TRUE(onItem(failures.front())) << keys.focused().toStdString();
    keys.press(Qt::Key_End);
    EXPECT_TRUE(onItem(failures.back())) << keys.focused().toStdString();
    EXPECT_EQ(list->property("contentY").toReal(), bottom);
    keys.press(Qt::Key_Up);
    EXPECT_TRUE(onItem(failures[failures.size() - 2])) << keys.focused().toStdString();
    keys.press(Qt::Key_Home);
    EXPECT_TRUE(onItem(failures.front())) << keys.focused().toStdString();
    EXPECT_EQ(list->property("contentY").toReal(), 0);
    EXPECT_FALSE(harness.grab("apps-report-many-failures").isNull());
    for (const auto& orphan : apps.orphans())
        EXPECT_TRUE(platform::exists(orphan.url)) << orphan.url;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::apps
