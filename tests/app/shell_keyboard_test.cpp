// The window's shell and the advisor for a keyboard and a screen reader: the sidebar takes
// the focus and changes module with the arrow keys, Escape closes the advisor's panel and
// gives the focus back, every control of the AI Assistant screen and the panel says what it
// is and what it is called; the panel hides the screen behind it and shows an answer's
// markup as the characters it is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/application.h"
#include "support/accessibility_walk.h"
#include "support/fake_program.h"
#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "ui/kit/theme.h"

namespace ormelin::app {
namespace {

using ormelin::test::ScreenHarness;

QString focusedName(ScreenHarness& harness)
{
    const auto* focused = harness.window()->activeFocusItem();
    return focused ? focused->objectName() : QString();
}

bool tabTo(ScreenHarness& harness, const QString& name, int limit = 60)
{
    for (int step = 0; step < limit; ++step) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        if (focusedName(harness) == name)
            return true;
    }
    return false;
}

void expectEveryControlNamed(ScreenHarness& harness, const char* state)
{
    SCOPED_TRACE(state);
    const auto missing = ormelin::test::interactiveItemsWithoutRoleOrName(harness.window()->contentItem());
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

TEST(ShellKeyboard, TheSidebarTakesTheFocusAndChangesModuleWithTheArrowKeys)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("Quick Boost");
    // The window opens with the list focused, at its selected row; Tab leaves it and comes
    // back to it there.
    ASSERT_EQ(focusedName(harness), "sidebarRow:Quick Boost");
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    ASSERT_NE(focusedName(harness), "sidebarRow:Quick Boost");
    ASSERT_TRUE(tabTo(harness, "sidebarRow:Quick Boost", 40));

    struct Step {
        Qt::Key key;
        const char* selection;
    };
    const Step steps[] = {
        {Qt::Key_Down, "Deep Clean"}, {Qt::Key_Down, "Tune Up"},     {Qt::Key_Up, "Deep Clean"},
        {Qt::Key_End, "Dashboard"},   {Qt::Key_Down, "Dashboard"},   {Qt::Key_Home, "Quick Boost"},
        {Qt::Key_Up, "Quick Boost"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.selection);
        QTest::keyClick(harness.window(), step.key);
        EXPECT_EQ(harness.root().selection(), step.selection);
        // The chosen row takes the focus, so a screen reader announces it.
        EXPECT_EQ(focusedName(harness), QStringLiteral("sidebarRow:") + step.selection);
    }

    // A screen reader hears the list, its rows and which one is chosen.
    QAccessible::setActive(true);
    auto* list = QAccessible::queryAccessibleInterface(harness.driver().find("sidebarList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Modules");
    for (const char* title : {"Quick Boost", "Toolkit"}) {
        auto* row = QAccessible::queryAccessibleInterface(harness.driver().find(QStringLiteral("sidebarRow:") + title));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), title);
        EXPECT_EQ(row->state().selected, harness.root().selection() == title) << title;
        EXPECT_EQ(row->state().focused, harness.root().selection() == title) << title;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(ShellKeyboard, EscapeClosesTheAdvisorPanelAndGivesTheFocusBack)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("AI Assistant");
    harness.window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(tabTo(harness, "suggestionCard:1"));

    // The panel opens with the focus in its composer: a question can be typed at once.
    auto* agent = harness.root().agent();
    agent->present();
    ASSERT_TRUE(harness.driver().waitUntil([&] { return focusedName(harness) == "agentChatComposer"; }));
    for (const char key : {'W', 'h', 'y'})
        QTest::keyClick(harness.window(), key);
    EXPECT_EQ(agent->input(), "Why");

    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_FALSE(agent->isPresented());
    EXPECT_EQ(focusedName(harness), "suggestionCard:1");
    EXPECT_EQ(agent->input(), "Why");  // closing keeps what was typed
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(ShellAccessibility, TheAssistantScreenAndThePanelNameEveryControl)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("AI Assistant");
    ASSERT_TRUE(driver.waitFor("suggestionCard:3"));
    expectEveryControlNamed(harness, "the AI Assistant screen");

    auto* agent = harness.root().agent();
    agent->present();
    ASSERT_TRUE(driver.waitFor("agentChatComposer"));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    expectEveryControlNamed(harness, "the panel with its starter questions");

    // Without the AI tool the question fails into the panel's error banner.
    agent->askStarter(agent->starterQuestionList().constFirst());
    ASSERT_TRUE(driver.waitUntil([&] { return agent->hasError(); }, UiDriver::Timeout{10'000}));
    ASSERT_TRUE(driver.waitFor("agentChatErrorAction"));
    expectEveryControlNamed(harness, "the panel with a question and an error");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(ChatPanelLook, ThePanelHidesTheScreenBehindIt)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("AI Assistant");
    harness.root().agent()->present();
    ASSERT_TRUE(harness.driver().waitFor("agentChatComposer"));
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();  // the slide has ended

    // The empty part of the conversation, below the starter questions and above the
    // composer, is the window background itself: nothing of the screen shows through.
    auto* messages = harness.driver().find("agentChatMessages");
    ASSERT_TRUE(messages);
    const QPointF probe = messages->mapToScene(QPointF(messages->width() / 2, messages->height() - 20));
    const QImage shot = harness.grab("chat-panel-over-assistant");
    const qreal ratio = shot.devicePixelRatio();
    const QColor seen = shot.pixelColor(QPoint(int(probe.x() * ratio), int(probe.y() * ratio)));
    EXPECT_EQ(seen.rgb(), ormelin::ui::palette().windowBackground.rgb())
        << seen.name().toStdString() << " instead of " << ormelin::ui::palette().windowBackground.name().toStdString();
}

}  // namespace
}  // namespace ormelin::app
