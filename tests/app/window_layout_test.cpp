// Every state of every screen at the window's smallest size: nothing shown reaches past the
// window, past an item that clips it or past its popup, and no two texts are drawn over each
// other. The states are the ones the screenshot lists name (scripts/screenshots.d), walked
// with the same steps in a fresh demo tree, and every module as it first opens in an empty
// home. ctest runs these cases twice: as they are, and again at a scale factor of 2
// (QT_SCALE_FACTOR=2, the "@2x" entries), where fonts, pictures and painted items are drawn
// at twice the pixels.
#include <gtest/gtest.h>

#include "advisor/agent_controller.h"
#include "app/module.h"
#include "app/ui_script.h"
#include "support/layout_walk.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "tools/demo_tree.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThreadPool>

#include <vector>

namespace ormelin::app {
namespace {

using test::ScreenHarness;

// One state to look at: a screenshot list's line "name|module|home|step|step|…", a module
// in an empty home, or the chat panel over a module.
struct State {
    enum class Panel { closed, open, failedQuestion };
    QString name;
    QString module;
    bool demo = false;
    QStringList steps;
    Panel panel = Panel::closed;
};

void PrintTo(const State& state, std::ostream* out)
{
    *out << state.name.toStdString();
}

std::vector<State> listedStates()
{
    std::vector<State> states;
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
            states.push_back({.name = fields[0], .module = fields[1], .demo = true, .steps = fields.mid(3)});
        }
    }
    for (auto module : allModules) {
        const QString title = moduleTitle(module);
        states.push_back({.name = QStringLiteral("empty ") + title, .module = title});
    }
    states.push_back({.name = QStringLiteral("chat panel"), .module = QStringLiteral("AI Assistant"),
                      .panel = State::Panel::open});
    states.push_back({.name = QStringLiteral("chat panel with a failed question"), .module = QStringLiteral("Tune Up"),
                      .panel = State::Panel::failedQuestion});
    return states;
}

std::string caseName(const ::testing::TestParamInfo<State>& info)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]+"));
    return QString(info.param.name).replace(other, QStringLiteral("_")).toStdString();
}

class WindowLayout : public ::testing::TestWithParam<State> {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
};

TEST_P(WindowLayout, NothingSpillsAndNoTextsOverlapAtTheSmallestSize)
{
    const State& state = GetParam();
    test::TestEnvironment env;
    auto environment = env.environment();
    if (state.demo) {
        const auto demo = demo::buildDemoTree(env.base() / "demo");
        environment.home = demo.home;
        environment.systemRoot = demo.systemRoot;
        environment.dataHome = demo.dataHome;
        environment.configHome = demo.configHome;
        // The screenshot lists read this machine's readings, as the program does.
        environment.procRoot = "/proc";
        environment.sysRoot = "/sys";
    }
    QString stepError;
    const auto steps = parseUiSteps(state.steps, &stepError);
    ASSERT_TRUE(steps) << stepError.toStdString();

    ScreenHarness harness(environment);
    ASSERT_TRUE(harness.loaded());
    QQuickWindow* window = harness.window();
    window->resize(window->minimumWidth(), window->minimumHeight());
    harness.show(state.module);
    ASSERT_TRUE(runUiSteps(harness.driver(), *steps, 20'000, &stepError)) << stepError.toStdString();
    if (state.panel != State::Panel::closed) {
        auto* agent = harness.root().agent();
        agent->present();
        if (state.panel == State::Panel::failedQuestion) {
            agent->askAbout("Caches", "12 app caches, 3 GB", QStringLiteral("Is this safe to delete?"));
            agent->send();
            ASSERT_TRUE(harness.driver().waitUntil([&] { return !agent->isThinking(); }));
            ASSERT_TRUE(agent->hasError());
        }
        harness.driver().spin(UiDriver::Timeout{400});
    }
    harness.driver().spin(UiDriver::Timeout{300});
    ASSERT_EQ(window->size(), QSize(980, 640));
    harness.grab(QStringLiteral("layout-") + QString::fromStdString(caseName({state, 0})) +
                 (window->devicePixelRatio() > 1 ? QStringLiteral("@2x") : QString()));

    const QStringList outside = test::itemsOutOfBounds(window);
    EXPECT_TRUE(outside.isEmpty()) << "shown past an edge:\n  " << outside.join(QStringLiteral("\n  ")).toStdString();
    const QStringList overlapping = test::overlappingTexts(window);
    EXPECT_TRUE(overlapping.isEmpty()) << "texts drawn over each other:\n  "
                                       << overlapping.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryState, WindowLayout, ::testing::ValuesIn(listedStates()), caseName);

}  // namespace
}  // namespace ormelin::app
