// The main window as a desktop application: its identity, its size and position kept
// between runs, and its window-wide shortcuts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include "app/application.h"
#include "app/window_placement.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

TEST(Window, CarriesTheDesktopEntrysNameAndIcon)
{
    // setApplicationIdentity must run first, since the checks below read only what it sets on
    // QGuiApplication.
    setApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.drune.ormelin"));
    EXPECT_EQ(QGuiApplication::applicationVersion(), QStringLiteral(ORMELIN_VERSION));
    const QIcon icon = QGuiApplication::windowIcon();
    // A null pixmap at 64×64 would mean no icon at all. The test asks only that some icon renders,
    // whether from the theme or the built-in one.
    EXPECT_FALSE(icon.pixmap(64, 64).isNull()) << "the built-in icon, where the theme has none";
}

TEST(WindowPlacement, FitsTheStoredFrameOntoTodaysScreens)
{
    const QSize minimum(980, 640);
    const QRect laptop(0, 0, 1920, 1080);
    const QRect right(1920, 0, 2560, 1440);
    struct Case {
        const char* name;
        QRect frame;
        QList<QRect> screens;
        std::optional<QRect> fitted;
    };
    // Worked cases on a 1920×1080 screen. A frame on a missing screen, at x 2000 and 1300 wide, is
    // moved to x 620 (1920 − 1300) and keeps y. A frame at (1500, 600) sized 1200×800 is pulled
    // back to (720, 280). An oversize frame is clipped to the screen. A too-small frame is grown
    // to 980×640 in place. The minimum size wins over a screen smaller than it. With no screen or
    // no frame there is nothing to restore.
    const Case cases[] = {
        {"kept where it was", QRect(100, 80, 1200, 800), {laptop}, QRect(100, 80, 1200, 800)},
        {"on the second screen", QRect(2000, 100, 1300, 900), {laptop, right}, QRect(2000, 100, 1300, 900)},
        {"that screen is gone", QRect(2000, 100, 1300, 900), {laptop}, QRect(620, 100, 1300, 900)},
        {"hanging over the edge", QRect(1500, 600, 1200, 800), {laptop}, QRect(720, 280, 1200, 800)},
        {"larger than the screen", QRect(-50, -20, 2500, 1500), {laptop}, QRect(0, 0, 1920, 1080)},
        {"smaller than the window may be", QRect(10, 10, 300, 200), {laptop}, QRect(10, 10, 980, 640)},
        {"a screen smaller than the minimum", QRect(10, 10, 1000, 700), {QRect(0, 0, 800, 600)},
         QRect(0, 0, 980, 640)},
        {"no screen", QRect(10, 10, 1000, 700), {}, std::nullopt},
        {"no frame", QRect(), {laptop}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::fitted(c.frame, c.screens, minimum), c.fitted);
    }
}

TEST(WindowPlacement, TheNextRunOpensWhereThisOneClosed)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    WindowPlacement placement(env.environment());
    EXPECT_EQ(placement.stored(), std::nullopt);
    // Empty properties leave the window at the size QML gives it when nothing has been stored.
    EXPECT_TRUE(placement.initialProperties().isEmpty()) << "the window's own default size";

    auto engine = loadMainWindow(root.get());
    ASSERT_TRUE(engine);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    window->setGeometry(30, 40, 1000, 700);
    // The new geometry may only show once the windowing system has applied it, so the test waits
    // up to 10 s before saving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == QRect(30, 40, 1000, 700); }, 10'000));
    placement.save(window);
    ASSERT_TRUE(placement.stored());
    EXPECT_EQ(placement.stored()->frame, QRect(30, 40, 1000, 700));
    EXPECT_FALSE(placement.stored()->maximized);

    // Closed maximised: the frame to restore to stays the one before.
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowStates().testFlag(Qt::WindowMaximized); }, 10'000));
    // Saving while maximised records the maximised flag but keeps the earlier normal frame as the
    // one to restore to.
    placement.save(window);
    EXPECT_EQ(placement.stored()->frame, QRect(30, 40, 1000, 700));
    EXPECT_TRUE(placement.stored()->maximized);
    // Destroying the engine closes the first run's window. The rest of the test loads the window
    // again from what was saved.
    engine.reset();

    // The next run: the window opens at the kept frame, as it fits this session's screens,
    // then is maximised again.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // The expected frame is computed from this session's real available screen areas, so the test
    // holds on any display setup.
    const auto expected = WindowPlacement::fitted(QRect(30, 40, 1000, 700), screens, QSize(980, 640));
    ASSERT_TRUE(expected);
    const WindowPlacement next(env.environment());
    const QVariantMap properties = next.initialProperties();
    EXPECT_EQ(properties.value(QStringLiteral("x")).toInt(), expected->x());
    EXPECT_EQ(properties.value(QStringLiteral("width")).toInt(), expected->width());
    EXPECT_EQ(properties.value(QStringLiteral("height")).toInt(), expected->height());
    // The stored frame reaches the window as initial QML properties, so it opens at that size
    // rather than being resized afterwards.
    engine = loadMainWindow(root.get(), properties);
    ASSERT_TRUE(engine);
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    EXPECT_EQ(window->size(), expected->size());
    // The maximised state is applied separately, after loading, on top of the restored normal
    // frame.
    next.restoreState(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowStates().testFlag(Qt::WindowMaximized); }, 10'000));
}

TEST(WindowPlacement, ChangesAreKeptWithoutAnOrderlyQuit)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    auto engine = loadMainWindow(root.get());
    ASSERT_TRUE(engine);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    WindowPlacement placement(env.environment());
    // The 50 ms here is the quiet time after the last change before tracking stores it. Tests keep
    // it short so the waits below stay brief.
    placement.track(window, std::chrono::milliseconds(50));

    // Each change is stored a moment after the window keeps still, with no save called:
    // a session that ends now keeps it.
    window->setGeometry(60, 70, 1100, 720);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == QRect(60, 70, 1100, 720); }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // A fresh WindowPlacement reads what is persisted, not the tracking object's memory.
            // This is what a later run would find.
            const auto stored = WindowPlacement(env.environment()).stored();
            return stored && stored->frame == QRect(60, 70, 1100, 720) && !stored->maximized;
        },
        5000));
    window->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stored = WindowPlacement(env.environment()).stored();
            return stored && stored->maximized;
        },
        5000));
    EXPECT_EQ(WindowPlacement(env.environment()).stored()->frame, QRect(60, 70, 1100, 720))
        << "the frame to restore to stays";
}

TEST(Window, ControlWClosesTheWindowAndControlQQuits)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    auto engine = loadMainWindow(root.get());
    ASSERT_TRUE(engine);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    // The window must be exposed and active for the key clicks below to reach its shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    // The spy counts emissions of QQmlEngine::quit, which Ctrl+Q is expected to trigger.
    QSignalSpy quit(engine.get(), &QQmlEngine::quit);

    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
    // Ctrl+Q only signals quit, and nothing in the test acts on that signal. So the window is
    // still shown afterwards, unlike after Ctrl+W.
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10'000));
}

}  // namespace
}  // namespace ormelin::app
