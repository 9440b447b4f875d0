// Every state of every screen for a keyboard and a screen reader: each visible, enabled
// control of the window (its menus and open popups included) says what it is and what it is
// called, every progress bar reads its value, and where no popup or panel holds the
// keyboard, Tab from the sidebar goes on into the screen, reaches each of its controls (and
// the toolbar's) and reads them in the order a person reads them, each scrolled into view
// with its focus ring the only one shown; Shift+Tab from the last one reaches them all
// again, in the reverse order. The states are the layout test's (support/window_states.h),
// so a new screenshot state or module is looked at here too.
#include <gtest/gtest.h>

#include "advisor/agent_controller.h"
#include "support/accessibility_walk.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "support/window_states.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>

namespace ormelin::app {
namespace {

using ormelin::test::describeItem;
using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;

bool below(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// The popups open over the window that hold the keyboard (a tooltip does not).
QStringList openPopups(QQuickWindow* window)
{
    QStringList open;
    const auto layers = window->contentItem()->childItems();
    for (QQuickItem* layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const auto popups = layer->childItems();
        for (QQuickItem* popup : popups) {
            if (popup->isVisible() && popup->parent() && !popup->parent()->inherits("QQuickToolTip"))
                open << describeItem(popup);
        }
    }
    return open;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A screen in columns (a list of categories beside the list of one) is read column by
// column: from the end of one column Tab goes on to the top of the column to its right.
// Within a column, the controls read top to bottom and left to right on a line.
QStringList againstReadingOrder(const QList<QQuickItem*>& chain)
{
    QStringList found;
    QList<QQuickItem*> column;
    for (QQuickItem* item : chain) {
        if (!column.isEmpty()) {
            const QRectF before = sceneRect(column.last());
            const QRectF next = sceneRect(item);
            if (next.left() >= before.right() && next.top() < before.top()) {
                found += ormelin::test::outOfReadingOrder(column);
                column.clear();
            }
        }
        column << item;
    }
    return found + ormelin::test::outOfReadingOrder(column);
}

QString names(const QList<QQuickItem*>& items)
{
    QStringList described;
    for (const QQuickItem* item : items)
        described << describeItem(item);
    return described.join(QStringLiteral(", "));
}

// A screen reader says a heading's level and moves by it: page titles 1, sections,
// panes and dialogs 2, cards and rows 3.
void expectEveryHeadingHasALevel(QQuickWindow* window)
{
    const QStringList unlevelled = ormelin::test::headingsWithoutLevel(window->contentItem());
    EXPECT_TRUE(unlevelled.isEmpty()) << "headings without a level:\n  "
                                      << unlevelled.join(QStringLiteral("\n  ")).toStdString();
}

class WindowAccessibility : public ormelin::test::WindowStateTest {};

TEST_P(WindowAccessibility, EveryControlIsNamedAndTabReadsTheScreenInOrder)
{
    const WindowState& state = GetParam();
    ScreenHarness harness(ormelin::test::windowStateEnvironment(state, env));
    ASSERT_TRUE(harness.loaded());
    QQuickWindow* window = harness.window();
    ASSERT_TRUE(ormelin::test::enterWindowState(harness, state));

    const QStringList missing = ormelin::test::interactiveItemsWithoutRoleOrName(window->contentItem());
    EXPECT_TRUE(missing.isEmpty()) << "without an accessible role or name:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
    const QStringList unread = ormelin::test::progressBarsWithoutValue(window->contentItem());
    EXPECT_TRUE(unread.isEmpty()) << "progress bars a screen reader cannot read:\n  "
                                  << unread.join(QStringLiteral("\n  ")).toStdString();
    expectEveryHeadingHasALevel(window);

    // An open dialog or menu, or the chat panel, holds the keyboard over the screen: Tab does
    // not go from the sidebar into the screen there.
    if (!openPopups(window).isEmpty() || harness.root().agent()->isPresented())
        return;
    QQuickItem* sidebar = harness.driver().find(QStringLiteral("sidebarList"));
    QQuickItem* detail = harness.driver().find(QStringLiteral("detailArea"));
    ASSERT_TRUE(sidebar && detail);
    const QList<QQuickItem*> controls = ormelin::test::keyboardControls(detail);
    // Tab leads into every screen, even one with nothing to press.
    EXPECT_FALSE(controls.isEmpty()) << "the screen has no Tab stop";
    // Reaches every control of the screen and its toolbar, in reading order.
    const auto expectReadsInOrder = [&](const QList<QQuickItem*>& chain) {
        // A list takes the focus onto its current row: reaching a row reaches the list.
        for (QQuickItem* control : controls) {
            EXPECT_TRUE(std::any_of(chain.begin(), chain.end(), [&](QQuickItem* item) { return below(item, control); }))
                << "never reaches " << describeItem(control).toStdString() << "; goes " << names(chain).toStdString();
        }
        const QStringList unordered = againstReadingOrder(chain);
        EXPECT_TRUE(unordered.isEmpty()) << "against reading order:\n  "
                                         << unordered.join(QStringLiteral("\n  ")).toStdString() << "\ngoes "
                                         << names(chain).toStdString();
    };
    sidebar->forceActiveFocus(Qt::TabFocusReason);
    // At each stop the focused control is in view, and its ring is the only one.
    QStringList unseen;
    const QList<QQuickItem*> forward = ormelin::test::tabChain(window, detail, false, 200, [&](QQuickItem*) {
        if (!harness.driver().waitSettled())
            unseen += harness.driver().lastError();
        unseen += ormelin::test::focusSeenProblems(window);
    });
    {
        SCOPED_TRACE("Tab from the sidebar");
        expectReadsInOrder(forward);
        EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QStringLiteral("\n")).toStdString();
    }
    if (!forward.isEmpty()) {
        SCOPED_TRACE("Shift+Tab from the last control, read backwards");
        forward.last()->forceActiveFocus(Qt::TabFocusReason);
        QList<QQuickItem*> backward = ormelin::test::tabChain(window, detail, true);
        backward.prepend(forward.last());
        std::reverse(backward.begin(), backward.end());
        expectReadsInOrder(backward);
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// What a screen reader calls the window: the module it shows, then the program; told anew
// when the module changes.
QList<QObject*> renamed;
void recordRenames(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged)
        renamed << event->object();
}

TEST(WindowName, TheWindowIsCalledByTheModuleItShows)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    // Events reach a screen reader only while the platform's accessibility is on.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_TRUE(platform);
    const bool wasActive = platform->isActive();
    platform->setActive(true);
    const auto deactivate = qScopeGuard([&] { platform->setActive(wasActive); });
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(harness.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->text(QAccessible::Name), "Quick Boost \u2014 Ormelin");

    renamed.clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordRenames);
    const auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
    harness.root().setSelection(QStringLiteral("Deep Clean"));
    EXPECT_EQ(window->text(QAccessible::Name), "Deep Clean \u2014 Ormelin");
    EXPECT_EQ(renamed.count(harness.window()), 1) << "a screen reader is told the window's new name";
}

INSTANTIATE_TEST_SUITE_P(EveryState, WindowAccessibility, ::testing::ValuesIn(ormelin::test::windowStates()),
                         ormelin::test::windowStateCaseName);

}  // namespace
}  // namespace ormelin::app
