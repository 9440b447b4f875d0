#pragma once

// Every state of the window that a whole-window test looks at: the ones the screenshot lists
// name (scripts/screenshots.d), walked with the same steps in a fresh demo tree, every module
// as it first opens in an empty home, and the chat panel over a module.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "support/test_environment.h"

namespace ormelin::test {

class ScreenHarness;

// One state to look at: a screenshot list's line "name|module|home|step|step|…", a module
// in an empty home, or the chat panel over a module.
struct WindowState {
    enum class Panel { closed, open, failedQuestion };
    QString name;
    QString module;
    bool demo = false;
    QStringList steps;
    Panel panel = Panel::closed;
    bool livedIn = false;  // the demo tree with the long names of a lived-in home (support/lived_in_home.h)
};

void PrintTo(const WindowState& state, std::ostream* out);

// Every state, the screenshot lists' first, in the order they are listed.
std::vector<WindowState> windowStates();
// The screenshot lists' states once more, in a demo tree with the long names of a lived-in
// home: "<name> lived in".
std::vector<WindowState> livedInWindowStates();

// The state's name as a test's name: runs of anything but letters and digits become "_".
std::string windowStateCaseName(const ::testing::TestParamInfo<WindowState>& info);

// The environment the state is seen in: `env`'s, or a demo tree built under it (lived in
// when the state says so), with the fixed readings of withFixedReadings
// (support/fixed_readings.h).
platform::Environment windowStateEnvironment(const WindowState& state, const TestEnvironment& env);

// Shows the state's module in the window, takes its steps and opens the chat panel where
// the state has it open; fails with what went wrong.
::testing::AssertionResult enterWindowState(ScreenHarness& harness, const WindowState& state);

// A test of one state: a temporary environment for it, and the workers it started finished
// before the next.
class WindowStateTest : public ::testing::TestWithParam<WindowState> {
protected:
    void TearDown() override;
    TestEnvironment env;
};

}  // namespace ormelin::test
