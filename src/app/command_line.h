#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/ui_script.h"

namespace ormelin::app {

// What the program was asked to do by its command line. It is read before anything of the
// window starts, so help, version and mistakes are answered without a display.
struct CommandLine {
    enum class Action {
        run,      // open the window (or render it to `screenshot`)
        help,     // print `text` to standard output and exit 0
        version,  // print `text` to standard output and exit 0
        error,    // print `text` to standard error and exit with usageErrorStatus
    };
    static constexpr int usageErrorStatus = 2;

    Action action = Action::run;
    QString text;
    std::optional<QString> module;      // one of the module titles
    std::optional<QString> screenshot;  // the PNG file to render to
    QList<UiStep> steps;
    std::optional<QString> qtPlatform;  // Qt's own -platform, when given
    std::optional<QString> qtDisplay;   // Qt's own -display (an X display), when given
};

// The variables of the process environment that say where a window can be shown.
struct DisplayEnvironment {
    QString qtPlatform;      // QT_QPA_PLATFORM
    QString x11Display;      // DISPLAY
    QString waylandDisplay;  // WAYLAND_DISPLAY
    QString waylandSocket;   // WAYLAND_SOCKET (a connection handed over by the compositor)

    static DisplayEnvironment fromProcess();
};

// Where the window is drawn.
enum class WindowPlatform {
    chosen,     // where Qt chooses: the platform named by QT_QPA_PLATFORM or -platform, else the display
    offscreen,  // a screenshot with no platform named: drawn offscreen
    noDisplay,  // a window with no platform named and no display to show it on
};
WindowPlatform windowPlatform(const CommandLine& commandLine, const DisplayEnvironment& environment);

// The one line said when a window has nowhere to be shown.
inline constexpr const char* noDisplayText = "no display: set DISPLAY or WAYLAND_DISPLAY, or use --screenshot";

// Reads the arguments (the program's name first). The options Qt's own start-up takes
// (-platform, -reverse, …) are accepted and left for it.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace ormelin::app
