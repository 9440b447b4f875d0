// Deep Clean by keyboard and screen reader: in every state each control says what it is and
// what it is for, Tab reaches the controls in reading order, Escape closes the question,
// and the way from another module through the module list to a scan, a review, an untick,
// a clean and its confirmation is done by keys alone, ending in the test Trash.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_system.h"
#include "support/accessibility_walk.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "deep_clean_screen_steps.h"

namespace ormelin::screens::cleanup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace ormelin::test;  // the window, the keyboard and the accessibility walk
using namespace test;           // the Deep Clean steps

// The controls of the Deep Clean screen, of its open dialogs and of its toolbar button that
// have no accessible role or name.
QStringList withoutRoleOrName(ScreenHarness& harness)
{
    return screenItemsWithoutRoleOrName(harness, {navigationSlotItem(harness.driver())});
}

// Tab from the top of the screen reaches every control of the screen in reading order; a
// screen of two columns is read column by column.
void expectTabReachesInReadingOrder(ScreenHarness& harness, const QList<QQuickItem*>& columns)
{
    QQuickItem* screen = harness.screen();
    screen->forceActiveFocus();
    const QList<QQuickItem*> chain = tabChain(harness.window(), screen);
    // A list takes the focus onto its current row: reaching the row reaches the list.
    for (QQuickItem* control : keyboardControls(screen))
        EXPECT_FALSE(itemsWithin(chain, control).isEmpty()) << "Tab never reaches " << describeItem(control).toStdString()
                                                            << "; it goes " << describeItems(chain).toStdString();
    QList<QQuickItem*> read;
    for (QQuickItem* column : columns) {
        const QList<QQuickItem*> inColumn = itemsWithin(chain, column);
        EXPECT_TRUE(outOfReadingOrder(inColumn).isEmpty()) << outOfReadingOrder(inColumn).join('\n').toStdString();
        read += inColumn;
    }
    const QList<QQuickItem*> inScreen = itemsWithin(chain, screen);
    EXPECT_EQ(inScreen, read) << "Tab goes " << describeItems(inScreen).toStdString() << "; reading goes "
                              << describeItems(read).toStdString();
}

// The window over the three caches of addCaches, and the keyboard a person uses on it.
class DeepCleanKeyboard : public DeepCleanWindowTest {
protected:
    static platform::Environment withCaches(TestEnvironment& env)
    {
        addCaches(env);
        return env.environment();
    }

    ScreenHarness harness{withCaches(env)};
    Keyboard keys{harness};
};

TEST_F(DeepCleanKeyboard, EveryStateNamesItsControlsAndTabReadsThemInOrder)
{
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(3s);
    harness.show("Deep Clean");
    auto expectNamed = [&](const char* state) {
        EXPECT_TRUE(withoutRoleOrName(harness).isEmpty()) << state << ": " << withoutRoleOrName(harness).join('\n').toStdString();
    };

    ASSERT_TRUE(ui.waitFor("heroCard:idle"));
    expectNamed("start");
    {
        SCOPED_TRACE("start");
        expectTabReachesInReadingOrder(harness, {harness.screen()});
    }
    {
        WhenPublished scanning(coordinator, Phase::scanning, [&] { expectNamed("scanning"); });
        ASSERT_TRUE(ui.press("heroButton:Scan"));
        ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));
        EXPECT_TRUE(scanning.seen());
    }
    expectNamed("results");
    {
        SCOPED_TRACE("results");
        expectTabReachesInReadingOrder(harness, {harness.screen()});
    }

    // The question before "Clean All": named, and Escape closes it with nothing moved.
    ASSERT_TRUE(ui.press("heroButton:Clean All"));
    ASSERT_TRUE(ui.waitFor("cleanConfirmContent"));
    expectNamed("confirmation");
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(ui.waitGone("cleanConfirmContent"));
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);
    for (const auto& node : cacheItems(*coordinator))
        EXPECT_TRUE(platform::exists(node.url)) << node.url;

    // The review, its cache group open.
    ASSERT_TRUE(ui.press("reviewButton"));
    ASSERT_TRUE(ui.press("junkRow:User Cache Files"));
    ASSERT_TRUE(ui.waitFor("junkCheckbox:com.example.beta"));
    expectNamed("review");
    {
        SCOPED_TRACE("review");
        expectTabReachesInReadingOrder(harness, {ui.find("reviewSidebar"), ui.find("reviewContent")});
    }

    // Cleaning and done, from the overview.
    ASSERT_TRUE(ui.press("startOverButton"));
    ASSERT_TRUE(ui.waitFor("heroCard:ready"));
    {
        WhenPublished cleaning(coordinator, Phase::cleaning, [&] { expectNamed("cleaning"); });
        ASSERT_TRUE(ui.press("categoryAction:System Junk"));
        ASSERT_TRUE(ui.waitFor("heroCard:cleaned", slow));
        EXPECT_TRUE(cleaning.seen());
    }
    expectNamed("done");

    // What a clean could not move: no Trash can be made (a file stands where it belongs).
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));
    addCaches(env);
    coordinator->startScan();
    ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().is<CleanupState::Ready>(); }, slow));
    coordinator->setReviewCategory(CleanupCategory::systemJunk);
    ASSERT_TRUE(ui.waitFor("reviewContent"));
    ASSERT_FALSE(cacheItems(*coordinator).empty());
    fs::rename(homeTrashFiles(env).parent_path(), env.home() / "old Trash");
    env.addHome({".local/share/Trash", Text{"not a folder"}});
    ASSERT_TRUE(ui.press("cleanUpButton"));
    ASSERT_TRUE(ui.waitUntil([&] {
        return !coordinator->leftSinceScan().empty() && coordinator->state().is<CleanupState::Ready>();
    }, slow));
    ASSERT_TRUE(ui.press("startOverButton"));
    ASSERT_TRUE(ui.waitFor("cleanupLeftItems"));
    expectNamed("items left");

    // An error, in the review and in the overview: a scan that fails.
    coordinator->setEngine(failingEngine("The junk scan failed."));
    coordinator->setReviewCategory(CleanupCategory::systemJunk);
    ASSERT_TRUE(ui.waitFor("reviewContent"));
    coordinator->startScan();
    ASSERT_TRUE(ui.waitFor("reviewError", slow));
    expectNamed("review error");
    ASSERT_TRUE(ui.press("startOverButton"));
    ASSERT_TRUE(ui.waitFor("heroCard:error"));
    expectNamed("error");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(DeepCleanKeyboard, ScanReviewUntickCleanAndConfirmByKeysAlone)
{
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(60s);  // the report stays up while the test looks at it
    // The window opens on another module with nothing focused: Tab reaches the module list
    // at its chosen row, and Up goes to Deep Clean.
    harness.show("Tune Up");
    harness.window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(keys.tabTo("sidebarRow:Tune Up")) << keys.focused().toStdString();
    keys.press(Qt::Key_Up);
    ASSERT_EQ(harness.root().selection(), "Deep Clean");
    EXPECT_EQ(keys.focused(), "sidebarRow:Deep Clean");
    ASSERT_TRUE(ui.waitFor("heroCard:idle")) << ui.lastError().toStdString();

    // Scan: Tab on from the module list into the screen, to "Scan", Space.
    ASSERT_TRUE(keys.tabTo("heroButton:Scan")) << keys.focused().toStdString();
    EXPECT_TRUE(harness.window()->activeFocusItem()->property("visualFocus").toBool()) << "no focus ring";
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    const auto caches = cacheItems(*coordinator);
    ASSERT_EQ(caches.size(), 3u);

    // Review: Tab to "Review", Enter.
    ASSERT_TRUE(keys.tabTo("reviewButton")) << keys.focused().toStdString();
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("reviewContent")) << ui.lastError().toStdString();

    // The tree: Tab to it (the focus is on its current row), Right opens the cache group,
    // Down to the beta cache, Space unticks it.
    ASSERT_TRUE(keys.tabTo("junkRow:User Cache Files")) << keys.focused().toStdString();
    auto* tree = ui.find("junkTree");
    EXPECT_TRUE(tree->hasActiveFocus());
    auto currentName = [&] {
        auto* row = tree->property("currentItem").value<QQuickItem*>();
        return row ? row->property("displayName").toString() : QString();
    };
    ASSERT_EQ(currentName(), "User Cache Files");
    EXPECT_TRUE(ui.find("junkRowFocus:User Cache Files")) << "no focus ring on the current row";
    keys.press(Qt::Key_Right);
    ASSERT_TRUE(ui.waitFor("junkCheckbox:com.example.beta"));
    for (int presses = 0; presses < 5 && currentName() != "com.example.beta"; ++presses)
        keys.press(Qt::Key_Down);
    ASSERT_EQ(currentName(), "com.example.beta");
    const auto unticked = std::find_if(caches.begin(), caches.end(),
                                       [](const auto& node) { return node.displayName == "com.example.beta"; });
    ASSERT_NE(unticked, caches.end());
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(ui.waitUntil([&] {
        for (const auto& node : cacheItems(*coordinator))
            if (node.id == unticked->id)
                return !node.isSelected;
        return false;
    })) << "Space did not untick the current row";
    EXPECT_EQ(currentName(), "com.example.beta");  // the current row stays where it was

    // Clean: back to the overview with "Start Over", "Clean All", and Enter confirms.
    ASSERT_TRUE(keys.tabTo("startOverButton")) << keys.focused().toStdString();
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("heroCard:ready")) << ui.lastError().toStdString();
    ASSERT_TRUE(keys.tabTo("heroButton:Clean All")) << keys.focused().toStdString();
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(ui.waitFor("cleanConfirmContent")) << ui.lastError().toStdString();
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);  // nothing moves before the answer
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("heroCard:cleaned", slow)) << ui.lastError().toStdString();

    // The ticked caches are in the test Trash; the unticked one is where it was.
    for (const auto& node : caches) {
        SCOPED_TRACE(node.displayName);
        const bool ticked = node.id != unticked->id;
        EXPECT_EQ(platform::exists(node.url), !ticked);
        EXPECT_EQ(platform::exists(homeTrashFiles(env) / node.url.filename()), ticked);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::cleanup
