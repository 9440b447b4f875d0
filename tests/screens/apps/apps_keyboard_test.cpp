// The Apps screens by keyboard and screen reader: in every state each control says what it is
// and what it is for, Tab reaches every control of the list page in reading order, Ctrl+F
// goes to the search field and Escape empties it, and leftovers are chosen with the arrows,
// Space and Shift, asked about, withdrawn with Escape and moved with Enter, ending in the
// test Trash.
#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QThreadPool>

#include "apps_screen_fixture.h"
#include "platform/file_system.h"
#include "support/accessibility_walk.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::app::UiDriver;
using ormelin::test::describeItem;
using ormelin::test::itemsWithin;
using ormelin::test::Keyboard;
using ormelin::test::keyboardControls;
using ormelin::test::outOfReadingOrder;
using ormelin::test::ScreenHarness;
using ormelin::test::screenItemsWithoutRoleOrName;
using ormelin::test::tabChain;
using test::AppsScreenFixture;
using test::textOf;

class AppsKeyboard : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    void expectNamed(const char* state)
    {
        ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
        EXPECT_TRUE(screenItemsWithoutRoleOrName(harness).isEmpty())
            << state << ": " << screenItemsWithoutRoleOrName(harness).join('\n').toStdString();
    }
    // Tab from the top of the screen reaches every control of it, top to bottom.
    void expectTabReachesEveryControlInReadingOrder(const char* state)
    {
        SCOPED_TRACE(state);
        QQuickItem* screen = harness.screen();
        QQuickItem* focused = harness.window()->activeFocusItem();
        screen->forceActiveFocus();
        const auto restore = qScopeGuard([&] {
            if (focused)
                focused->forceActiveFocus(Qt::TabFocusReason);
        });
        const QList<QQuickItem*> chain = tabChain(harness.window(), screen);
        // A list takes the focus onto its current row: reaching the row reaches the list.
        for (QQuickItem* control : keyboardControls(screen))
            EXPECT_FALSE(itemsWithin(chain, control).isEmpty()) << "Tab never reaches " << describeItem(control).toStdString();
        const QList<QQuickItem*> inScreen = itemsWithin(chain, screen);
        EXPECT_TRUE(outOfReadingOrder(inScreen).isEmpty()) << outOfReadingOrder(inScreen).join('\n').toStdString();
    }
    bool checked(const QString& orphan) { return test::leftoverChecked(harness.driver(), orphan); }

    AppsScreenFixture f;
    ScreenHarness harness{f.env.environment()};
    Keyboard keys{harness};
};

TEST_F(AppsKeyboard, EveryStateNamesItsControlsAndLeftoversAreMovedByKeysAlone)
{
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto& apps = *harness.root().applications();
    // Two more orphans, so the keyboard has a range to choose.
    for (const char* name : {"com.gone.Alpha", "com.gone.Beta"})
        f.env.addHome({std::string("Library/Logs/") + name + "/log.txt", 500 * test::KiB});
    harness.show("Apps");
    ASSERT_TRUE(ui.waitFor("appsOverview"));
    expectNamed("start");

    // Scan with the first hero card, then "See All" with it.
    ASSERT_TRUE(keys.tabTo("appsHeroPrimary"));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(ui.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(ui.waitFor("appsLeftoversSection"));
    expectNamed("start, ready");
    ASSERT_TRUE(keys.tabTo("appsHeroPrimary"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsListView"));
    expectNamed("list");

    // Ctrl+F goes to the search; Escape empties it.
    keys.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(keys.focused(), "appsSearchField");
    for (Qt::Key letter : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Z})
        keys.press(letter);
    ASSERT_TRUE(ui.waitFor("appsNoMatch"));
    expectNamed("list, nothing matches");
    keys.press(Qt::Key_Escape);
    EXPECT_EQ(textOf(ui, "appsSearchField"), "");
    ASSERT_TRUE(ui.waitFor("appRow:Notes"));

    // A row unfolded from the keyboard.
    ui.find("appsList")->forceActiveFocus(Qt::MouseFocusReason);
    keys.press(Qt::Key_Right);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.find("leftoverBreakdown:Notes") || ui.find("leftoverBreakdown:Paint"); }));
    expectNamed("list, a row unfolded");

    // The Leftovers tab, two to the right of the one shown (the tabs are one Tab stop): the
    // arrows move, Space checks, Shift with the arrows checks a range.
    ASSERT_TRUE(keys.tabTo("appsTab:Uninstaller"));
    keys.press(Qt::Key_Right);
    keys.press(Qt::Key_Right);
    ASSERT_TRUE(ui.waitFor("appsLeftoversList"));
    EXPECT_EQ(keys.focused(), "appsTab:Leftovers");
    expectNamed("leftovers");
    expectTabReachesEveryControlInReadingOrder("leftovers");
    ASSERT_TRUE(keys.tabInto("appsLeftoversList"));
    auto* list = ui.find("appsLeftoversList");
    auto* rows = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rowCount(), 4);
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row)
        shown << rows->index(row, 0).data(rows->roleNames().key("title")).toString();
    // The list takes the keyboard at its first row.
    EXPECT_EQ(keys.focused(), "leftoverRow:" + shown[0]);
    keys.press(Qt::Key_Space);  // checked
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Down, Qt::ShiftModifier);  // the second and third rows too
    EXPECT_TRUE(checked(shown[0]));
    EXPECT_TRUE(checked(shown[1]));
    EXPECT_TRUE(checked(shown[2]));
    EXPECT_FALSE(checked(shown[3]));
    keys.press(Qt::Key_Up);
    keys.press(Qt::Key_Space);  // the second row off again
    EXPECT_FALSE(checked(shown[1]));
    ASSERT_EQ(apps.selectedOrphanIDs().size(), 2u);
    std::vector<std::filesystem::path> chosen;
    for (const auto& orphan : apps.orphans())
        if (apps.selectedOrphanIDs().contains(orphan.id))
            chosen.push_back(orphan.url);

    // The question: named, withdrawn with Escape, asked again and answered with Enter: an
    // ordinary move to the Trash (everything can be put back), its default is the button
    // that goes ahead.
    ASSERT_TRUE(keys.tabTo("appsFooterButton"));
    keys.press(Qt::Key_Space);
    ASSERT_TRUE(ui.waitFor("appsRemovalConfirm"));
    expectNamed("confirmation");
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(ui.waitGone("appsRemovalConfirm"));
    for (const auto& path : chosen)
        EXPECT_TRUE(platform::exists(path)) << path;
    ASSERT_TRUE(keys.tabTo("appsFooterButton"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsRemovalConfirm"));
    ASSERT_TRUE(ui.waitUntil([&] { return keys.focused() == "appsRemovalConfirm"; }));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsRemovalReport"));
    expectNamed("report");
    for (const auto& path : chosen) {
        EXPECT_FALSE(platform::exists(path)) << path;
        EXPECT_TRUE(platform::exists(f.trashed(path))) << path;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::apps
