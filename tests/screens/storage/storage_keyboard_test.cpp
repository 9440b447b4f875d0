// The Stash and Disk Map screens for a keyboard: Tab and Shift+Tab reach every control of
// each page in reading order, Ctrl+F goes to the Stash's search, and the Disk Map's list is
// read, marked, opened and drilled into by keys alone, the keyboard on the new folder's first
// row after a drill and on the row of the folder left after a crumb; a system item marked
// leaves "Collect for deletion" and its own "Move to Trash" reachable, saying why they are off;
// "Choose a folder…" picks a folder by keys, its rows and up button heard by name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/accessibility_walk.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "storage_screen_steps.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using Timeout = app::UiDriver::Timeout;
using storage::test::activeWindow;
using storage::test::mapHome;
using storage::test::openStashCategory;

class StorageKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string copy(64 * 1024, 'c');
        env.addHome({"Documents/report.bin", Text{copy}});
        env.addHome({"Desktop/report copy.bin", Text{copy}});
        env.addHome({"Downloads/setup.bin", 24 * KiB});
        env.addHome({"Downloads/notes.bin", 8 * KiB});
        env.addHome({"projects/app/main.bin", 96 * KiB});
        env.addHome({"projects/readme.bin", 16 * KiB});
        env.addHome({"music/song.bin", 48 * KiB});
    }

    // Tab from the screen itself reaches every keyboard control of the page, in reading
    // order, and Shift+Tab from the last walks the same way back.
    void expectTabWalk(ScreenHarness& harness, const char* page)
    {
        SCOPED_TRACE(page);
        ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
        QQuickItem* screen = harness.screen();
        const auto controls = keyboardControls(screen);
        ASSERT_FALSE(controls.isEmpty());
        screen->forceActiveFocus();
        const auto forward = tabChain(harness.window(), screen);
        ASSERT_FALSE(forward.isEmpty());
        // A list takes the focus onto its current row: reaching the row reaches the list.
        for (auto* control : controls)
            EXPECT_FALSE(itemsWithin(forward, control).isEmpty())
                << describeItem(control).toStdString() << " is never reached; reached: " << describeItems(forward).toStdString();
        const auto breaks = outOfReadingOrder(forward);
        EXPECT_TRUE(breaks.isEmpty()) << breaks.join('\n').toStdString();

        forward.last()->forceActiveFocus(Qt::TabFocusReason);
        auto backward = tabChain(harness.window(), screen, true);
        backward.prepend(forward.last());
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(describeItems(backward), describeItems(forward));
    }

    // The fixture home's Disk Map in an active window, settled.
    ::testing::AssertionResult mapped(ScreenHarness& harness)
    {
        if (auto active = activeWindow(harness); !active)
            return active;
        if (auto map = mapHome(harness); !map)
            return map;
        if (!harness.driver().waitSettled())
            return ::testing::AssertionFailure() << harness.driver().lastError().toStdString();
        return ::testing::AssertionSuccess();
    }

    TestEnvironment env;
};

TEST_F(StorageKeyboard, TabReachesEveryControlOfEveryPageInReadingOrder)
{
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(activeWindow(harness));
    auto& driver = harness.driver();

    harness.show("Stash");
    ASSERT_TRUE(driver.waitFor("stashHome"));
    expectTabWalk(harness, "stash home");
    ASSERT_TRUE(openStashCategory(harness, "Downloads"));
    expectTabWalk(harness, "stash list");

    harness.show("Disk Map");
    ASSERT_TRUE(driver.waitFor("diskMapChoice:Home"));
    expectTabWalk(harness, "disk map start");
    ASSERT_TRUE(mapHome(harness));
    expectTabWalk(harness, "disk map explorer");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(StorageKeyboard, CtrlFGoesToTheStashSearchAndEscapeEmptiesIt)
{
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(activeWindow(harness));
    auto& driver = harness.driver();
    Keyboard keys(harness);
    ASSERT_TRUE(openStashCategory(harness, "Downloads"));

    harness.screen()->forceActiveFocus();
    keys.press(Qt::Key_F, Qt::ControlModifier);
    auto* search = driver.find("stashSearch");
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->hasActiveFocus() || search->isAncestorOf(harness.window()->activeFocusItem()))
        << keys.focused().toStdString();
    for (const char c : std::string("setup"))
        QTest::keyClick(harness.window(), c);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    EXPECT_EQ(harness.root().stash()->currentItems().size(), 2u);  // the search filters the rows, not the items
    EXPECT_FALSE(driver.find("stashRow:" + QString::fromStdString((env.home() / "Downloads/notes.bin").native())));
    keys.press(Qt::Key_Escape);
    EXPECT_TRUE(search->property("text").toString().isEmpty());
    EXPECT_TRUE(driver.waitFor("stashRow:" + QString::fromStdString((env.home() / "Downloads/notes.bin").native())));
}

TEST_F(StorageKeyboard, TheDiskMapListIsMarkedAndDrilledByKeys)
{
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(mapped(harness));
    auto& driver = harness.driver();
    Keyboard keys(harness);

    auto* list = driver.find("diskMapContents");
    ASSERT_TRUE(list);
    list->forceActiveFocus(Qt::TabFocusReason);
    // Largest first: projects, then the rest; Space marks the row the keyboard is on.
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(driver.find("diskMapRow:projects")->property("marked").toBool());
    keys.press(Qt::Key_Down);
    auto* current = list->property("currentItem").value<QQuickItem*>();
    ASSERT_TRUE(current);
    const QString second = "diskMapRow:" + current->property("name").toString();
    ASSERT_NE(second, "diskMapRow:projects");
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(driver.find(second)->property("marked").toBool());
    keys.press(Qt::Key_Space);
    EXPECT_FALSE(driver.find(second)->property("marked").toBool());

    // The menu key opens the row's menu; Escape closes it and leaves the list where it was.
    keys.press(Qt::Key_Menu);
    EXPECT_TRUE(driver.waitFor("diskMapMenuTrash"));
    keys.press(Qt::Key_Escape);
    EXPECT_TRUE(driver.waitGone("diskMapMenuTrash"));

    keys.press(Qt::Key_Up);
    keys.press(Qt::Key_Return);
    EXPECT_TRUE(driver.waitFor("diskMapCrumb:1"));
    EXPECT_TRUE(driver.waitFor("diskMapRow:app"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A drill, by Enter or by the row menu's "Open in Disk Map", puts the keyboard on the new
// folder's first row, whatever row of the folder before it had: Down and Space go on from
// there, Home and End reach the ends of the list, and Tab goes on in the page, not to the
// module list. Downloads, the fifth row of the home, holds two entries.
TEST_F(StorageKeyboard, ADrillPutsTheKeyboardOnTheFirstRowOfTheFolder)
{
    struct Way {
        const char* what;
        std::vector<Qt::Key> keys;
    };
    for (const Way& way : {Way{"Enter", {Qt::Key_Return}},
                           // The menu opens on "Show in File Manager"; "Open in Disk Map" is next.
                           Way{"Open in Disk Map", {Qt::Key_Menu, Qt::Key_Down, Qt::Key_Return}}}) {
        SCOPED_TRACE(way.what);
        ScreenHarness harness(env.environment());
        ASSERT_TRUE(mapped(harness));
        auto& driver = harness.driver();
        Keyboard keys(harness);
        ASSERT_TRUE(keys.tabInto("diskMapContents"));
        for (int press = 0; press < 10 && keys.focused() != "diskMapRow:Downloads"; ++press)
            keys.press(Qt::Key_Down);
        ASSERT_EQ(keys.focused(), "diskMapRow:Downloads");

        for (Qt::Key key : way.keys)
            keys.press(key);
        ASSERT_TRUE(driver.waitFor("diskMapCrumb:1"));
        // Largest first: setup.bin, then notes.bin.
        EXPECT_TRUE(driver.waitUntil([&] { return keys.focused() == "diskMapRow:setup.bin"; }))
            << keys.focused().toStdString();
        keys.press(Qt::Key_Down);
        EXPECT_EQ(keys.focused(), "diskMapRow:notes.bin");
        keys.press(Qt::Key_Space);
        EXPECT_TRUE(driver.find("diskMapRow:notes.bin")->property("marked").toBool());
        keys.press(Qt::Key_Home);
        EXPECT_EQ(keys.focused(), "diskMapRow:setup.bin");
        keys.press(Qt::Key_End);
        EXPECT_EQ(keys.focused(), "diskMapRow:notes.bin");
        keys.press(Qt::Key_Tab);
        EXPECT_TRUE(isWithin(harness.window()->activeFocusItem(), harness.screen())) << keys.focused().toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// A crumb makes the crumbs anew: the keyboard goes to the list, on the row of the folder just
// left (the one below the crumb on the way down), and Down, Space and Tab go on from there.
// The home's first row is projects, whose first row is app.
TEST_F(StorageKeyboard, ACrumbPutsTheKeyboardOnTheRowOfTheFolderLeft)
{
    struct Way {
        const char* crumb;
        Qt::Key key;
        const char* row;  // where the keyboard lands
    };
    for (const Way& way : {Way{"diskMapCrumb:0", Qt::Key_Space, "diskMapRow:projects"},
                           Way{"diskMapCrumb:1", Qt::Key_Return, "diskMapRow:app"}}) {
        SCOPED_TRACE(way.crumb);
        ScreenHarness harness(env.environment());
        ASSERT_TRUE(mapped(harness));
        auto& driver = harness.driver();
        Keyboard keys(harness);
        ASSERT_TRUE(keys.tabInto("diskMapContents"));
        ASSERT_EQ(keys.focused(), "diskMapRow:projects");
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(driver.waitUntil([&] { return keys.focused() == "diskMapRow:app"; })) << keys.focused().toStdString();
        keys.press(Qt::Key_Return);
        ASSERT_TRUE(driver.waitFor("diskMapCrumb:2"));
        ASSERT_TRUE(driver.waitUntil([&] { return keys.focused() == "diskMapRow:main.bin"; }))
            << keys.focused().toStdString();

        ASSERT_TRUE(keys.tabTo(way.crumb));
        keys.press(way.key);
        ASSERT_TRUE(driver.waitGone("diskMapCrumb:2"));
        EXPECT_TRUE(driver.waitUntil([&] { return keys.focused() == way.row; })) << keys.focused().toStdString();
        keys.press(Qt::Key_Down);
        const QString next = keys.focused();
        EXPECT_TRUE(next.startsWith("diskMapRow:") && next != way.row) << next.toStdString();
        keys.press(Qt::Key_Space);
        auto* row = driver.find(next);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->property("marked").toBool());
        keys.press(Qt::Key_Tab);
        EXPECT_TRUE(isWithin(harness.window()->activeFocusItem(), harness.screen())) << keys.focused().toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// A system folder (usr under the system root) can be marked. Marked, "Collect for deletion"
// cannot act: Tab still reaches it, a screen reader hears it unavailable with the reason, and
// Space does nothing. The row's menu keeps "Move to Trash", which the arrows reach and which
// says the same; Enter on it asks nothing and moves nothing.
TEST_F(StorageKeyboard, ASystemItemsCommandsStayReachableAndSayWhyTheyAreOff)
{
    env.addSystem({"usr/lib/libeditor.so", 64 * KiB});
    env.addSystem({"junk.bin", 4 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(activeWindow(harness));
    auto& driver = harness.driver();
    Keyboard keys(harness);
    QAccessible::setActive(true);
    harness.show("Disk Map");
    ASSERT_TRUE(driver.waitFor("diskMapChoice:Home"));
    harness.root().diskMap()->startScan(env.systemRoot());
    ASSERT_TRUE(driver.waitFor("diskMapExplorer", Timeout{20'000}));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    const QString reason = "\u201cusr\u201d is a system folder. System folders are never moved to the Trash.";

    ASSERT_TRUE(keys.tabInto("diskMapContents"));
    ASSERT_EQ(keys.focused(), "diskMapRow:usr");  // the largest
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(driver.find("diskMapRow:usr")->property("marked").toBool());

    ASSERT_TRUE(keys.tabTo("diskMapCollect", 3));
    auto* collect = driver.find("diskMapCollect");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(collect);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().disabled);
    EXPECT_EQ(accessible->text(QAccessible::Description), reason);
    keys.press(Qt::Key_Space);
    keys.press(Qt::Key_Return);
    EXPECT_FALSE(driver.find("diskMapConfirmDialog"));
    EXPECT_EQ(keys.focused(), "diskMapCollect");

    // The row's menu, by the menu key: "Move to Trash" is its last command.
    ASSERT_TRUE(keys.tabInto("diskMapContents"));
    ASSERT_EQ(keys.focused(), "diskMapRow:usr");
    keys.press(Qt::Key_Menu);
    ASSERT_TRUE(driver.waitUntil([&] { return keys.focused() == "diskMapMenuReveal"; })) << keys.focused().toStdString();
    for (int press = 0; press < 4 && keys.focused() != "diskMapMenuTrash"; ++press)
        keys.press(Qt::Key_Down);
    ASSERT_EQ(keys.focused(), "diskMapMenuTrash");
    accessible = QAccessible::queryAccessibleInterface(harness.window()->activeFocusItem());
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().disabled);
    EXPECT_EQ(accessible->text(QAccessible::Description), reason);
    keys.press(Qt::Key_Return);
    keys.press(Qt::Key_Space);
    EXPECT_FALSE(driver.find("diskMapConfirmDialog"));
    EXPECT_TRUE(platform::exists(env.systemRoot() / "usr"));
    keys.press(Qt::Key_Escape);
    EXPECT_TRUE(driver.waitGone("diskMapMenuTrash"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The folder chooser of "Choose a folder…" (Qt Quick's own) by keys, as a person reaches the
// system root from the home it opens in: its rows are heard by their folders' names, the frame
// around them by the folder they are in and its up button as "Parent folder"; up, Down to
// "root", then Scan maps it.
TEST_F(StorageKeyboard, AFolderIsChosenByKeysFromNamedRows)
{
    env.addSystem({"usr/lib/libeditor.so", 64 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(activeWindow(harness));
    auto& driver = harness.driver();
    Keyboard keys(harness);
    harness.show("Disk Map");
    ASSERT_TRUE(keys.tabTo(QString::fromUtf8("diskMapChoice:Choose a folder\u2026")));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitFor("folderDialogDelegate0"));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    const auto focusedItem = [&] { return harness.window()->activeFocusItem(); };
    const auto nameOf = [](QQuickItem* item) {
        // The chooser's controls follow the activation as they are made.
        QAccessible::setActive(true);
        QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    const auto isRow = [](QQuickItem* item) { return item && item->inherits("QQuickFileDialogDelegate"); };
    const auto isUp = [](QQuickItem* item) {
        QQuickItem* bar = item ? item->parentItem() : nullptr;
        return bar && bar->inherits("QQuickFolderBreadcrumbBar") && bar->property("upButton").value<QQuickItem*>() == item;
    };
    const auto tabUntil = [&](const std::function<bool(QQuickItem*)>& wanted) {
        for (int press = 0; press < 20 && !wanted(focusedItem()); ++press)
            keys.press(Qt::Key_Tab);
        return wanted(focusedItem());
    };

    // The frame around the rows, which the keyboard passes each time they are made anew,
    // names the folder they are in.
    const auto frameName = [&] {
        QQuickItem* list = driver.find("fileDialogListView");
        return list && list->parentItem() ? nameOf(list->parentItem()->parentItem()) : QString();
    };
    const auto folders = [](const std::filesystem::path& folder) {
        return QString::fromUtf8("Folders in \u201c") + QString::fromStdString(folder.filename().native())
               + QString::fromUtf8("\u201d");
    };

    // It opens in the home, on its first row.
    ASSERT_TRUE(isRow(focusedItem()));
    EXPECT_EQ(nameOf(focusedItem()), "Desktop");
    EXPECT_EQ(frameName(), folders(env.home()));
    for (QQuickItem* row : driver.findAll("folderDialogDelegate1") + driver.findAll("folderDialogDelegate4"))
        EXPECT_EQ(nameOf(row), row->property("fileName").toString());

    ASSERT_TRUE(tabUntil(isUp));
    EXPECT_EQ(nameOf(focusedItem()), "Parent folder");
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(driver.waitUntil([&] { return frameName() == folders(env.home().parent_path()); }))
        << frameName().toStdString();
    ASSERT_TRUE(tabUntil(isRow));
    for (int press = 0; press < 5 && nameOf(focusedItem()) != "root"; ++press)
        keys.press(Qt::Key_Down);
    ASSERT_EQ(nameOf(focusedItem()), "root");
    // The chooser's accept button says what it does: "Scan".
    ASSERT_TRUE(tabUntil([](QQuickItem* item) { return item && item->property("text").toString() == "Scan"; }));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(driver.waitFor("diskMapExplorer", Timeout{20'000}));
    EXPECT_EQ(harness.root().diskMap()->focused().url(), env.systemRoot());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::storage
