// The window's shell as every module screen relies on it: the module switch transition,
// the toolbar's navigation slot and the scripted steps the screenshots and tests walk.
#include <gtest/gtest.h>

#include "app/ui_script.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

namespace ormelin::app {
namespace {

using ormelin::test::ScreenHarness;

// Right after the switch, before any frame runs, the new screen stands at the trailing edge,
// transparent; once the animation has run it fills the area. The old one fades out.
void expectSlideIn(ScreenHarness& harness, const QString& from, const QString& to)
{
    // Each test calls this more than once, so the trace names the pair; an empty QString shows up
    // as a blank on its side of the arrow.
    SCOPED_TRACE((from + " -> " + to).toStdString());
    harness.show(from);
    // A QPointer turns null if the old screen is destroyed once the switch ends, so the final
    // check can read a deleted screen as gone.
    QPointer<QQuickItem> old = harness.screen();
    ASSERT_TRUE(old);

    harness.root().setSelection(to);
    QQuickItem* incoming = harness.screen();
    ASSERT_TRUE(incoming);
    // harness.screen() must already return a different item right after setSelection, before any
    // frame runs.
    ASSERT_NE(incoming, old.data());
    // No event loop has run yet, so these two checks see the animation's starting state: offset to
    // the right and not fully opaque.
    EXPECT_GT(incoming->x(), 0.0);
    EXPECT_LT(incoming->opacity(), 1.0);

    // waitSettled runs the event loop until the animations have finished, and lastError holds the
    // reason when they do not.
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    EXPECT_DOUBLE_EQ(incoming->x(), 0.0);
    EXPECT_DOUBLE_EQ(incoming->opacity(), 1.0);
    // The old screen counts as faded out in any of three ways: deleted, hidden, or opacity under
    // 0.01.
    EXPECT_TRUE(!old || !old->isVisible() || old->opacity() < 0.01);
}

TEST(Shell, ModuleSwitchSlidesTheNewScreenInAlsoAfterNoScreen)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());

    // From no selection (only the background) to a screen, and back to none.
    harness.show(QString());
    ASSERT_TRUE(harness.screen());
    // An empty selection still puts an item in the area, named "noScreen", so the slide has
    // something to move in each direction.
    EXPECT_EQ(harness.screen()->objectName(), "noScreen");
    expectSlideIn(harness, QString(), "AI Assistant");
    expectSlideIn(harness, "AI Assistant", QString());
    // Any QML warning raised during either switch fails the test.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(Shell, APressDuringTheSwitchReachesTheIncomingScreen)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("Deep Clean");
    // A switch long enough that a loaded machine still presses in the middle of it.
    auto* detail = harness.driver().findAll("detailArea").value(0);
    ASSERT_TRUE(detail);
    // The duration is set before setSelection so that it applies to this switch.
    detail->setProperty("switchDuration", 5000);

    harness.root().setSelection("Apps");
    QQuickItem* incoming = harness.screen();
    ASSERT_TRUE(incoming);
    // Nearly in place and still fading in, where a person would already aim at it: the
    // switch is held there while the press comes, however slow the machine.
    QObject* slide = nullptr;
    // This waits until the incoming screen is within a twentieth of its width from place, for
    // example x below 40 for a width of 800, for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return incoming->x() < incoming->width() / 20; }, 10'000));
    for (QObject* child : detail->children()) {
        // The animation has no object name, so it is found by class among detailArea's children,
        // and only while it is running; if more than one is running, the last one found is used.
        if (child->inherits("QQuickParallelAnimation") && child->property("running").toBool())
            slide = child;
    }
    ASSERT_TRUE(slide) << "the switch should still be running";
    // Pausing keeps the screen part-way faded, so the press lands during the switch however slow
    // the machine is.
    slide->setProperty("paused", true);
    ASSERT_LT(incoming->opacity(), 1.0);
    ASSERT_TRUE(harness.driver().press("appsHeroReview")) << harness.driver().lastError().toStdString();
    // If opacity is still below 1 after the press, the press was handled while the switch was
    // still under way.
    EXPECT_LT(incoming->opacity(), 1.0) << "the press came during the switch";
    // The animation is resumed so the switch can finish and the press's result, the list view, can
    // show.
    slide->setProperty("paused", false);
    EXPECT_TRUE(harness.driver().waitFor("appsListView"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(Shell, ToolbarNavigationSlotIsEmptyForAScreenThatOffersNothing)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.show("AI Assistant");
    auto* slot = harness.driver().findAll("toolbarNavigation").value(0);
    ASSERT_TRUE(slot);
    // A null item means the screen put nothing into the toolbar's navigation slot.
    EXPECT_FALSE(slot->property("item").value<QObject*>());
}

TEST(Shell, SidebarRowsArePressedByName)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    // Sidebar rows are addressed as "sidebarRow:" followed by the row's shown name.
    ASSERT_TRUE(harness.driver().press("sidebarRow:AI Assistant")) << harness.driver().lastError().toStdString();
    EXPECT_EQ(harness.root().selection(), "AI Assistant");
}

TEST(Shell, ActivationReachesTheScreens)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    int activations = 0;
    QObject::connect(&harness.root(), &RootViewModel::applicationActivated, [&] { ++activations; });
    // One call must give exactly one applicationActivated signal, as counted by the lambda.
    harness.root().applicationBecameActive();
    EXPECT_EQ(activations, 1);
}

// A page whose content grows a moment after it appears: the first scroll falls short, and the
// driver keeps trying until the button can be reached.
TEST(UiDriverPress, ScrollsAgainWhileAPageIsStillGrowing)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The content starts 200 high, so farButton at y 800 lies outside it; after 300 ms the timer
    // grows the content to 1000, and only then can a scroll reach the button.
    component.setData(R"(
        import QtQuick
        Window {
            width: 200; height: 200; visible: true
            property int presses: 0
            Flickable {
                anchors.fill: parent
                contentHeight: grown ? 1000 : 200
                property bool grown: false
                Timer { interval: 300; running: true; onTriggered: parent.grown = true }
                Rectangle {
                    objectName: "farButton"
                    y: 800; width: 100; height: 40
                    MouseArea { anchors.fill: parent; onClicked: presses += 1 }
                }
            }
        })",
                      QUrl());
    // The unique_ptr owns the created window and deletes it at the end of the test.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window);
    UiDriver driver(window);
    // The 5000 ms timeout leaves room for the growth at 300 ms and for the retried scroll.
    ASSERT_TRUE(driver.press("farButton", UiDriver::Timeout{5000})) << driver.lastError().toStdString();
    // Exactly one press: the retries must not click the button twice.
    EXPECT_EQ(window->property("presses").toInt(), 1);
}

TEST(UiSteps, ReadsEveryVerbAndRejectsWhatItCannotRead)
{
    struct Case {
        QString text;
        bool ok;
        UiStep::Verb verb;
        QString target;
        QString typed;
        int milliseconds;
    };
    // Only the first colon separates the verb, so "double:row:a:b" targets "row:a:b". For type,
    // only the first '=' splits target from text, so "search=foo=bar" types "foo=bar". A
    // non-numeric sleep, a type with no '=', an unknown verb, an empty target and a missing verb
    // are all rejected.
    const Case cases[] = {
        {"press:scanButton", true, UiStep::Verb::press, "scanButton", {}, 0},
        {"double:row:a:b", true, UiStep::Verb::doubleClick, "row:a:b", {}, 0},
        {"right:slice", true, UiStep::Verb::rightClick, "slice", {}, 0},
        {"hover:ring", true, UiStep::Verb::hover, "ring", {}, 0},
        {"wait:readyCard", true, UiStep::Verb::wait, "readyCard", {}, 0},
        {"gone:spinner", true, UiStep::Verb::gone, "spinner", {}, 0},
        {"type:search=foo=bar", true, UiStep::Verb::type, "search", "foo=bar", 0},
        {"sleep:250", true, UiStep::Verb::sleep, {}, {}, 250},
        {"sleep:soon", false, {}, {}, {}, 0},
        {"type:search", false, {}, {}, {}, 0},
        {"jump:scanButton", false, {}, {}, {}, 0},
        {"press:", false, {}, {}, {}, 0},
        {"scanButton", false, {}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString error;
        const auto steps = parseUiSteps({c.text}, &error);
        ASSERT_EQ(steps.has_value(), c.ok);
        if (!c.ok) {
            // Each rejected text must come with a non-empty error.
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ASSERT_EQ(steps->size(), 1);
        EXPECT_EQ(steps->front().verb, c.verb);
        EXPECT_EQ(steps->front().target, c.target);
        EXPECT_EQ(steps->front().text, c.typed);
        EXPECT_EQ(steps->front().milliseconds, c.milliseconds);
    }
}

TEST(UiSteps, StopsAtTheFirstStepThatFailsAndSaysWhy)
{
    ormelin::test::TestEnvironment env;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    const auto steps = parseUiSteps({"press:sidebarRow:Disk Map", "press:noSuchButton", "press:sidebarRow:Stash"});
    ASSERT_TRUE(steps);
    QString error;
    EXPECT_FALSE(runUiSteps(harness.driver(), *steps, 300, &error));
    EXPECT_TRUE(error.contains("noSuchButton")) << error.toStdString();
    // The selection stays "Disk Map": the first step ran, and the third, which would select Stash,
    // never did.
    EXPECT_EQ(harness.root().selection(), "Disk Map");
}

}  // namespace
}  // namespace ormelin::app
