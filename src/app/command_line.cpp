/*
 * Turns the argument list into a CommandLine and decides where the window can be drawn.
 * parseCommandLine() answers help, version and every mistake as text with no display needed. Only
 * when none of these applies does it fill in the module, screenshot, UI steps and Qt's own
 * platform and display options. windowPlatform() then weighs those options against the variables
 * read by DisplayEnvironment::fromProcess(): an explicit platform first, a screenshot next, any
 * display last.
 */
#include "app/command_line.h"

#include "app/module.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace ormelin::app {

namespace {

const QString description = QStringLiteral("Ormelin keeps your computer tidy and quick.");

// The options QGuiApplication reads itself: parsed here only so they are no error.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    // Each of these takes a value, as Qt's start-up reads them. So "-display :1" consumes ":1"
    // instead of leaving it as a positional argument, which would be rejected.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "title", "name",
                             "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    // -reverse is a plain flag and takes no value.
    QCommandLineOption reverse(QStringLiteral("reverse"));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    options.append(reverse);
    return options;
}

QString moduleList(const QString& separator)
{
    QStringList titles;
    for (auto module : allModules)
        titles.append(moduleTitle(module));
    // Used for the module list in the help, one title per line, and for the unknown-module error,
    // with the titles separated by commas.
    return titles.join(separator);
}

CommandLine failure(const QString& program, const QString& message)
{
    // The text names the program twice, before the message and in the hint to run it with --help,
    // and ends in a newline.
    return CommandLine{.action = CommandLine::Action::error,
                       .text = QStringLiteral("%1: %2\nTry \"%1 --help\" for more information.\n").arg(program, message)};
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // Uses only the file name of the path the program was started by, and a fixed name when there
    // are no arguments at all.
    const QString program = arguments.isEmpty() ? QStringLiteral("ormelin") : QFileInfo(arguments.first()).fileName();

    QCommandLineParser parser;
    // "-platform offscreen" is one option, as Qt reads it, not eight single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption module(QStringLiteral("module"),
                                    QStringLiteral("The module to show first: one of the titles below."),
                                    QStringLiteral("title"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Render the window offscreen once it settles, save it as a PNG and exit."),
        QStringLiteral("file"));
    const QCommandLineOption step(
        QStringLiteral("step"),
        QStringLiteral("Before the screenshot, act on the window: press:NAME, double:NAME, right:NAME, hover:NAME, "
                       "wait:NAME, gone:NAME, type:NAME=TEXT or sleep:MS, by object name. May be given many "
                       "times; the steps run in order."),
        QStringLiteral("step"));
    parser.addOptions({help, version, module, screenshot, step});
    parser.addOptions(qtOptions());

    // An unknown option or a missing value is answered before help or version are looked at.
    if (!parser.parse(arguments))
        return failure(program, parser.errorText());
    // Help is checked before version, and both before positional arguments, so --help followed by
    // a stray word still prints help.
    if (parser.isSet(help)) {
        // Qt names the program by the path it was started with, or not at all before the
        // application object exists: the usage line names it as a person types it.
        QString text = parser.helpText();
        // Qt's first line is its usage line; everything from its first newline on is kept after
        // the new usage line.
        text = QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(QLatin1Char('\n')));
        text += QStringLiteral("\nModules (for --module):\n  ") + moduleList(QStringLiteral("\n  ")) +
                QStringLiteral("\n");
        return CommandLine{.action = CommandLine::Action::help, .text = text};
    }
    if (parser.isSet(version))
        return CommandLine{.action = CommandLine::Action::version,
                           .text = QStringLiteral("Ormelin %1\n").arg(QStringLiteral(ORMELIN_VERSION))};
    if (!parser.positionalArguments().isEmpty())
        return failure(program, QStringLiteral("unexpected argument \"%1\".").arg(parser.positionalArguments().first()));

    CommandLine commandLine;
    if (parser.isSet(module)) {
        const QString title = parser.value(module);
        // The title must match a module as given, and the error lists every title.
        if (!moduleFromTitle(title))
            return failure(program, QStringLiteral("there is no module \"%1\". The modules are: %2.")
                                        .arg(title, moduleList(QStringLiteral(", "))));
        commandLine.module = title;
    }
    if (parser.isSet(screenshot))
        commandLine.screenshot = parser.value(screenshot);
    QString stepError;
    // Runs even when no --step was given, which yields an empty list. A bad step ends the whole
    // parse with parseUiSteps' message.
    const auto steps = parseUiSteps(parser.values(step), &stepError);
    if (!steps)
        return failure(program, stepError);
    commandLine.steps = *steps;
    // Of Qt's own options only -platform and -display are kept, because windowPlatform() needs
    // them.
    if (parser.isSet(QStringLiteral("platform")))
        commandLine.qtPlatform = parser.value(QStringLiteral("platform"));
    if (parser.isSet(QStringLiteral("display")))
        commandLine.qtDisplay = parser.value(QStringLiteral("display"));
    return commandLine;
}

DisplayEnvironment DisplayEnvironment::fromProcess()
{
    // An unset variable reads as an empty string, the same as one set to nothing.
    return {.qtPlatform = qEnvironmentVariable("QT_QPA_PLATFORM"),
            .x11Display = qEnvironmentVariable("DISPLAY"),
            .waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY"),
            .waylandSocket = qEnvironmentVariable("WAYLAND_SOCKET")};
}

WindowPlatform windowPlatform(const CommandLine& commandLine, const DisplayEnvironment& environment)
{
    // A platform named by the user is Qt's to find, whatever it needs.
    if (commandLine.qtPlatform || !environment.qtPlatform.isEmpty())
        return WindowPlatform::chosen;
    // A screenshot with no platform named is drawn offscreen even when a display exists: DISPLAY
    // set together with --screenshot still gives offscreen.
    if (commandLine.screenshot)
        return WindowPlatform::offscreen;
    // Any one of the display variables, or Qt's -display, is enough; which one is used is left to
    // Qt.
    const bool display = !environment.x11Display.isEmpty() || !environment.waylandDisplay.isEmpty() ||
                         !environment.waylandSocket.isEmpty() || commandLine.qtDisplay;
    return display ? WindowPlatform::chosen : WindowPlatform::noDisplay;
}

}  // namespace ormelin::app
