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
};

// Reads the arguments (the program's name first). The options Qt's own start-up takes
// (-platform, -reverse, …) are accepted and left for it.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace ormelin::app
