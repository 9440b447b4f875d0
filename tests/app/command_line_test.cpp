/*
 * Checks parseCommandLine and windowPlatform through a parse helper that puts a program path in
 * front of the arguments, so each case lists only what follows it. Every test walks a table of
 * cases under SCOPED_TRACE, so a failing row names its own arguments. Help and version are
 * expected to win over anything else on the line. Run cases check the module, the screenshot path
 * and how many steps were kept, and error cases check the shape of the message. The platform cases
 * pair a parsed line with a DisplayEnvironment and check which WindowPlatform comes out.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/module.h"
#include "support/qt_print.h"

namespace ormelin::app {
namespace {

using Action = CommandLine::Action;

// Makes the list look like a real argument vector, whose first entry is the program, before
// handing it to parseCommandLine.
CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/ormelin"));
    return parseCommandLine(arguments);
}

TEST(CommandLine, HelpAndVersion)
{
    // Each option is followed by a module that does not exist, which is an error on its own, yet
    // the action is still help or version, so these options are settled before the module is
    // checked.
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        SCOPED_TRACE(option);
        const auto line = parse({QString::fromLatin1(option), QStringLiteral("--module"), QStringLiteral("Nope")});
        // Only the help spellings contain the letter h ("--help", "-h"); "--version" and "-v" do
        // not, so this picks the expected action for each row.
        const bool help = QByteArray(option).contains('h');
        EXPECT_EQ(line.action, help ? Action::help : Action::version);
    }
    const auto help = parse({QStringLiteral("--help")});
    EXPECT_TRUE(help.text.startsWith(QStringLiteral("Usage: ormelin [options]"))) << help.text.toStdString();
    // Every module title must stand on a line of its own in the help text, indented by two spaces.
    for (auto module : allModules)
        EXPECT_TRUE(help.text.contains(QStringLiteral("\n  ") + moduleTitle(module) + QLatin1Char('\n')))
            << moduleTitle(module).toStdString();
    for (const char* option : {"--module", "--screenshot", "--step", "--version"})
        EXPECT_TRUE(help.text.contains(QLatin1String(option))) << option;
    EXPECT_FALSE(help.text.contains(QLatin1String("platform"))) << "Qt's own options are not ours to explain";

    // ORMELIN_VERSION is pasted between the two literals, so the expected text is one string built
    // at compile time with a trailing newline.
    EXPECT_EQ(parse({QStringLiteral("--version")}).text, QStringLiteral("Ormelin " ORMELIN_VERSION "\n"));
}

TEST(CommandLine, WhatTheWindowIsAskedFor)
{
    // An optional field stays empty when its option is absent; steps holds only how many "--step"
    // entries were kept, not their text.
    struct Case {
        QStringList arguments;
        std::optional<QString> module;
        std::optional<QString> screenshot;
        int steps;
    };
    // The rows cover no arguments, a value given as the next argument, the "--module=value" form,
    // two "--step" values counted as 2, and Qt's own options mixed in with ours.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, 0},
        {{QStringLiteral("--module"), QStringLiteral("Disk Map")}, QStringLiteral("Disk Map"), std::nullopt, 0},
        {{QStringLiteral("--module=AI Assistant")}, QStringLiteral("AI Assistant"), std::nullopt, 0},
        {{QStringLiteral("--screenshot"), QStringLiteral("a.png"), QStringLiteral("--step"), QStringLiteral("press:x"),
          QStringLiteral("--step"), QStringLiteral("sleep:10")},
         std::nullopt, QStringLiteral("a.png"), 2},
        // Qt's own start-up options stay for Qt.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse"), QStringLiteral("--module"),
          QStringLiteral("Toolkit")},
         QStringLiteral("Toolkit"), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto line = parse(c.arguments);
        // On failure, line.text is printed because it holds the error a run case was not meant to
        // produce.
        EXPECT_EQ(line.action, Action::run) << line.text.toStdString();
        EXPECT_EQ(line.module, c.module);
        EXPECT_EQ(line.screenshot, c.screenshot);
        EXPECT_EQ(line.steps.size(), c.steps);
    }
}

TEST(CommandLine, MistakesAreUsageErrors)
{
    struct Case {
        QStringList arguments;
        QString inText;
    };
    // Module names must match exactly: "Disk map" differs from "Disk Map" only in case and is
    // still rejected. A step of an unknown kind is quoted back in the message.
    const Case cases[] = {
        {{QStringLiteral("--module"), QStringLiteral("Disk map")}, QStringLiteral("no module \"Disk map\"")},
        {{QStringLiteral("--module"), QStringLiteral("")}, QStringLiteral("no module \"\"")},
        {{QStringLiteral("--module")}, QStringLiteral("Missing value")},
        {{QStringLiteral("--modul"), QStringLiteral("Apps")}, QStringLiteral("Unknown option")},
        {{QStringLiteral("Apps")}, QStringLiteral("unexpected argument \"Apps\"")},
        {{QStringLiteral("--step"), QStringLiteral("jump:x")}, QStringLiteral("jump:x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto line = parse(c.arguments);
        EXPECT_EQ(line.action, Action::error);
        EXPECT_TRUE(line.text.contains(c.inText)) << line.text.toStdString();
        // Whatever the cause, each error starts with the program name and points the user to
        // "--help".
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("ormelin: "))) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains(QStringLiteral("--help")));
    }
    // An unknown module names the ones there are.
    const auto line = parse({QStringLiteral("--module"), QStringLiteral("Cleaner")});
    // The message for an unknown module must list the title of every module in allModules.
    for (auto module : allModules)
        EXPECT_TRUE(line.text.contains(moduleTitle(module)));
}

// Each DisplayEnvironment is built with designated initialisers, so any field that is not named
// keeps its default, and none has every field left at its default.
TEST(CommandLine, WhereTheWindowIsDrawn)
{
    using enum WindowPlatform;
    const DisplayEnvironment none;
    const DisplayEnvironment x11{.x11Display = QStringLiteral(":0")};
    const DisplayEnvironment wayland{.waylandDisplay = QStringLiteral("wayland-0")};
    const DisplayEnvironment handedOver{.waylandSocket = QStringLiteral("7")};
    const DisplayEnvironment offscreenNamed{.qtPlatform = QStringLiteral("offscreen")};
    const DisplayEnvironment xcbNamed{.qtPlatform = QStringLiteral("xcb")};
    const QStringList window{};
    const QStringList screenshot{QStringLiteral("--screenshot"), QStringLiteral("a.png")};
    struct Case {
        const char* name;
        QStringList arguments;
        DisplayEnvironment environment;
        WindowPlatform platform;
    };
    // Across the rows, a window with no display and no platform named is the only noDisplay case.
    // A screenshot is offscreen unless QT_QPA_PLATFORM names a platform. A "-platform" or
    // "-display" argument counts as chosen even with an empty environment.
    const Case cases[] = {
        {"a window on X", window, x11, chosen},
        {"a window on Wayland", window, wayland, chosen},
        {"a window on a connection the compositor handed over", window, handedOver, chosen},
        {"a window with no display", window, none, noDisplay},
        {"a window on the platform QT_QPA_PLATFORM names", window, offscreenNamed, chosen},
        {"a window on X named without a display: Qt's to report", window, xcbNamed, chosen},
        {"a window on -platform", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, none, chosen},
        {"a window on -display", {QStringLiteral("-display"), QStringLiteral(":3")}, none, chosen},
        {"a screenshot with no display", screenshot, none, offscreen},
        {"a screenshot with a display", screenshot, x11, offscreen},
        {"a screenshot on the platform QT_QPA_PLATFORM names", screenshot, xcbNamed, chosen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = parse(c.arguments);
        // ASSERT rather than EXPECT, because windowPlatform is only meaningful for a line that
        // parsed to a run.
        ASSERT_EQ(line.action, Action::run) << line.text.toStdString();
        EXPECT_EQ(windowPlatform(line, c.environment), c.platform);
    }
}

}  // namespace
}  // namespace ormelin::app
