// The Apps screens by keyboard and screen reader: in every state each control says what it is
// and what it is for, Tab reaches every control of the list page in reading order, Ctrl+F
// goes to the search field and Escape empties it, and leftovers are chosen with the arrows,
// Space and Shift, asked about, withdrawn with Escape and moved with Enter, ending in the
// test Trash.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include "apps_screen_fixture.h"
#include "platform/file_system.h"
#include "support/accessibility_walk.h"
#include "support/screen_harness.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::app::UiDriver;
using ormelin::test::describeItem;
using ormelin::test::interactiveItemsWithoutRoleOrName;
using ormelin::test::keyboardControls;
using ormelin::test::outOfReadingOrder;
using ormelin::test::ScreenHarness;
using ormelin::test::tabChain;
using test::AppsScreenFixture;
using test::textOf;

QQuickItem* overlayOf(QQuickWindow* window)
{
    const auto children = window->contentItem()->childItems();
    for (QQuickItem* child : children)
        if (child->inherits("QQuickOverlay"))
            return child;
    return nullptr;
}

bool below(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

class AppsKeyboard : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(harness.window(), key, modifiers);
        harness.driver().spin(UiDriver::Timeout{30});
    }
    QString focused() const
    {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // Presses Tab until the control named `name` has the keyboard focus.
    bool tabTo(const QString& name)
    {
        for (int presses = 0; presses < 80 && focused() != name; ++presses)
            key(Qt::Key_Tab);
        return focused() == name;
    }
    // The screen's controls and its open question's that tell assistive tools no role or name.
    QStringList withoutRoleOrName()
    {
        QStringList missing = interactiveItemsWithoutRoleOrName(harness.screen());
        if (QQuickItem* overlay = overlayOf(harness.window()))
            missing += interactiveItemsWithoutRoleOrName(overlay);
        return missing;
    }
    void expectNamed(const char* state)
    {
        harness.driver().spin(UiDriver::Timeout{100});
        EXPECT_TRUE(withoutRoleOrName().isEmpty()) << state << ": " << withoutRoleOrName().join('\n').toStdString();
    }
    // Tab from where the focus is reaches every control of the screen, top to bottom.
    void expectTabReachesEveryControlInReadingOrder(const char* state)
    {
        SCOPED_TRACE(state);
        QQuickItem* screen = harness.screen();
        const QList<QQuickItem*> chain = tabChain(harness.window(), screen);
        for (QQuickItem* control : keyboardControls(screen))
            EXPECT_TRUE(chain.contains(control)) << "Tab never reaches " << describeItem(control).toStdString();
        QList<QQuickItem*> inScreen;
        for (QQuickItem* item : chain)
            if (below(item, screen))
                inScreen << item;
        EXPECT_TRUE(outOfReadingOrder(inScreen).isEmpty()) << outOfReadingOrder(inScreen).join('\n').toStdString();
    }
    bool checked(const QString& orphan)
    {
        auto* box = harness.driver().find("leftoverRowCheck:" + orphan);
        return box && box->property("checkState").toInt() == Qt::Checked;
    }

    AppsScreenFixture f;
    ScreenHarness harness{f.env.environment()};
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
    ASSERT_TRUE(tabTo("appsHeroPrimary"));
    key(Qt::Key_Space);
    ASSERT_TRUE(ui.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(ui.waitFor("appsLeftoversSection"));
    expectNamed("start, ready");
    ASSERT_TRUE(tabTo("appsHeroPrimary"));
    key(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsListView"));
    expectNamed("list");

    // Ctrl+F goes to the search; Escape empties it.
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(focused(), "appsSearchField");
    for (Qt::Key letter : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Z})
        key(letter);
    ASSERT_TRUE(ui.waitFor("appsNoMatch"));
    expectNamed("list, nothing matches");
    key(Qt::Key_Escape);
    EXPECT_EQ(textOf(ui, "appsSearchField"), "");
    ASSERT_TRUE(ui.waitFor("appRow:Notes"));

    // A row unfolded from the keyboard.
    ui.find("appsList")->forceActiveFocus(Qt::MouseFocusReason);
    key(Qt::Key_Right);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.find("leftoverBreakdown:Notes") || ui.find("leftoverBreakdown:Paint"); }));
    expectNamed("list, a row unfolded");

    // The Leftovers tab: the arrows move, Space checks, Shift with the arrows checks a range.
    ASSERT_TRUE(tabTo("appsTab:Leftovers"));
    key(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsLeftoversList"));
    expectNamed("leftovers");
    expectTabReachesEveryControlInReadingOrder("leftovers");
    ASSERT_TRUE(tabTo("appsLeftoversList"));
    auto* list = ui.find("appsLeftoversList");
    auto* rows = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rowCount(), 4);
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row)
        shown << rows->index(row, 0).data(rows->roleNames().key("title")).toString();
    key(Qt::Key_Down);   // the first row
    key(Qt::Key_Space);  // checked
    key(Qt::Key_Down);
    key(Qt::Key_Down, Qt::ShiftModifier);  // the second and third rows too
    EXPECT_TRUE(checked(shown[0]));
    EXPECT_TRUE(checked(shown[1]));
    EXPECT_TRUE(checked(shown[2]));
    EXPECT_FALSE(checked(shown[3]));
    key(Qt::Key_Up);
    key(Qt::Key_Space);  // the second row off again
    EXPECT_FALSE(checked(shown[1]));
    ASSERT_EQ(apps.selectedOrphanIDs().size(), 2u);
    std::vector<std::filesystem::path> chosen;
    for (const auto& orphan : apps.orphans())
        if (apps.selectedOrphanIDs().contains(orphan.id))
            chosen.push_back(orphan.url);

    // The question: named, withdrawn with Escape, asked again and answered with Enter.
    ASSERT_TRUE(tabTo("appsFooterButton"));
    key(Qt::Key_Space);
    ASSERT_TRUE(ui.waitFor("appsRemovalConfirm"));
    expectNamed("confirmation");
    key(Qt::Key_Escape);
    ASSERT_TRUE(ui.waitGone("appsRemovalConfirm"));
    for (const auto& path : chosen)
        EXPECT_TRUE(platform::exists(path)) << path;
    ASSERT_TRUE(tabTo("appsFooterButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(ui.waitFor("appsRemovalConfirm"));
    key(Qt::Key_Return);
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
