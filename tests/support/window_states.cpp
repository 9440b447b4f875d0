#include "support/window_states.h"

#include "advisor/agent_controller.h"
#include "app/module.h"
#include "app/ui_script.h"
#include "support/fixed_readings.h"
#include "support/lived_in_home.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "tools/demo_tree.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThreadPool>

namespace ormelin::test {

void PrintTo(const WindowState& state, std::ostream* out)
{
    *out << state.name.toStdString();
}

std::vector<WindowState> windowStates()
{
    std::vector<WindowState> states;
    const QDir lists(QStringLiteral(ORMELIN_SOURCE_DIR "/scripts/screenshots.d"));
    for (const QString& file : lists.entryList({QStringLiteral("*.shots")}, QDir::Files, QDir::Name)) {
        QFile list(lists.filePath(file));
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!list.atEnd()) {
            const QString line = QString::fromUtf8(list.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList fields = line.split(QLatin1Char('|'));
            if (fields.size() < 3)
                continue;
            // A "real" line looks at this machine's own home; here every line looks at a demo tree.
            // A sleep gives a screenshot's live figures time to move on; a test needs none:
            // the window settles after every step.
            QStringList steps = fields.mid(3);
            steps.removeIf([](const QString& step) { return step.startsWith(QLatin1String("sleep:")); });
            states.push_back({.name = fields[0], .module = fields[1], .demo = true, .steps = steps});
        }
    }
    for (auto module : app::allModules) {
        const QString title = app::moduleTitle(module);
        states.push_back({.name = QStringLiteral("empty ") + title, .module = title});
    }
    states.push_back({.name = QStringLiteral("chat panel"), .module = QStringLiteral("AI Assistant"),
                      .panel = WindowState::Panel::open});
    states.push_back({.name = QStringLiteral("chat panel with a failed question"), .module = QStringLiteral("Tune Up"),
                      .panel = WindowState::Panel::failedQuestion});
    return states;
}

std::vector<WindowState> livedInWindowStates()
{
    std::vector<WindowState> states;
    for (WindowState state : windowStates()) {
        if (!state.demo)
            continue;
        state.name += QStringLiteral(" lived in");
        state.livedIn = true;
        states.push_back(std::move(state));
    }
    return states;
}

std::string windowStateCaseName(const ::testing::TestParamInfo<WindowState>& info)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]+"));
    return QString(info.param.name).replace(other, QStringLiteral("_")).toStdString();
}

platform::Environment windowStateEnvironment(const WindowState& state, const TestEnvironment& env)
{
    // Readings that stay put, so that what a check reads is what the window drew (the
    // screenshots read this machine's own).
    auto environment = withFixedReadings(env.environment(), env.base() / "machine");
    if (state.demo) {
        const auto now = std::chrono::system_clock::now();
        const auto demo = demo::buildDemoTree(env.base() / "demo", now);
        if (state.livedIn)
            addLivedInNames(demo.home, demo.systemRoot, now);
        environment.home = demo.home;
        environment.systemRoot = demo.systemRoot;
        environment.dataHome = demo.dataHome;
        environment.configHome = demo.configHome;
    }
    return environment;
}

namespace {

// A shown control that says its work is still going on (a kit button with `busy` set).
QQuickItem* busyItem(QQuickItem* item)
{
    if (!item->isVisible())
        return nullptr;
    if (item->property("busy").toBool())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* busy = busyItem(child))
            return busy;
    }
    return nullptr;
}

}  // namespace

::testing::AssertionResult enterWindowState(ScreenHarness& harness, const WindowState& state)
{
    QString stepError;
    const auto steps = app::parseUiSteps(state.steps, &stepError);
    if (!steps)
        return ::testing::AssertionFailure() << stepError.toStdString();
    harness.show(state.module);
    if (!app::runUiSteps(harness.driver(), *steps, 20'000, &stepError))
        return ::testing::AssertionFailure() << stepError.toStdString();
    if (state.panel != WindowState::Panel::closed) {
        auto* agent = harness.root().agent();
        agent->present();
        if (state.panel == WindowState::Panel::failedQuestion) {
            agent->askAbout("Caches", "12 app caches, 3 GB", QStringLiteral("Is this safe to delete?"));
            agent->send();
            if (!harness.driver().waitUntil([&] { return !agent->isThinking(); }))
                return ::testing::AssertionFailure() << "the question is still being answered";
            if (!agent->hasError())
                return ::testing::AssertionFailure() << "the question did not fail";
        }
    }
    // The state is looked at once the work its steps started is over (no control shows
    // itself busy, no question is being answered) and the window has come to rest.
    QQuickItem* busy = nullptr;
    if (!harness.driver().waitUntil([&] { return !(busy = busyItem(harness.window()->contentItem())); }))
        return ::testing::AssertionFailure() << busy->objectName().toStdString() << " stays busy";
    if (!harness.driver().waitUntil([&] { return !harness.root().agent()->isThinking(); }))
        return ::testing::AssertionFailure() << "a question is still being answered";
    if (!harness.driver().waitSettled())
        return ::testing::AssertionFailure() << harness.driver().lastError().toStdString();
    return ::testing::AssertionSuccess();
}

void WindowStateTest::TearDown()
{
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace ormelin::test
