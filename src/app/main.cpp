#include "app/application.h"
#include "app/command_line.h"
#include "app/root_view_model.h"
#include "app/single_instance.h"
#include "app/ui_driver.h"
#include "app/ui_script.h"
#include "app/window_placement.h"
#include "platform/environment.h"
#include "platform/log_categories.h"
#include "platform/processors.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

using namespace ormelin;

namespace {

// Renders the window once it settles, after the scripted steps, and ends the program.
void scheduleScreenshot(QQuickWindow* window, const QString& file, const QList<app::UiStep>& steps)
{
    // Let bindings, layouts and the entrance animations settle, walk the steps, let their
    // results settle, then grab.
    QTimer::singleShot(800, window, [window, file, steps] {
        app::UiDriver driver(window);
        QString error;
        if (!app::runUiSteps(driver, steps, 60'000, &error)) {
            qCCritical(appLog, "screenshot step failed: %s", qPrintable(error));
            QCoreApplication::exit(3);
            return;
        }
        driver.spin(app::UiDriver::Timeout{1200});
        const bool saved = window->grabWindow().save(file, "PNG");
        if (!saved)
            qCCritical(appLog, "could not save the screenshot to %s", qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 2);
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    // Help, version and mistakes are answered before anything needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto commandLine = app::parseCommandLine(arguments);
    switch (commandLine.action) {
    case app::CommandLine::Action::help:
    case app::CommandLine::Action::version:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case app::CommandLine::Action::error:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return app::CommandLine::usageErrorStatus;
    case app::CommandLine::Action::run:
        break;
    }

    QGuiApplication application(argc, argv);
    platform::sizeSharedThreadPool();
    app::setApplicationIdentity();

    const auto environment = platform::Environment::fromProcess();
    const bool interactive = !commandLine.screenshot;
    // One window per user and home: a second start hands its request to the first and ends.
    app::SingleInstance instance(app::SingleInstance::serverName(environment));
    if (interactive) {
        switch (instance.claim(commandLine.module.value_or(QString()))) {
        case app::SingleInstance::Role::forwarded:
            return 0;
        case app::SingleInstance::Role::unanswered:
            return 1;
        case app::SingleInstance::Role::primary:
        case app::SingleInstance::Role::alone:
            break;
        }
    }

    app::RootViewModel root(environment);
    if (commandLine.module)
        root.setSelection(*commandLine.module);

    app::WindowPlacement placement(environment);
    auto engine = app::loadMainWindow(&root, interactive ? placement.initialProperties() : QVariantMap());
    if (!engine)
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());

    if (!interactive) {
        scheduleScreenshot(window, *commandLine.screenshot, commandLine.steps);
        const int status = application.exec();
        app::closeMainWindow(engine);
        return status;
    }
    placement.restoreState(window);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, window, [&placement, window] { placement.save(window); });
    QObject::connect(&instance, &app::SingleInstance::activationRequested, window, [&root, window](const QString& module) {
        if (!module.isEmpty())
            root.setSelection(module);
        app::bringToFront(window);
    });
    const int status = application.exec();
    app::closeMainWindow(engine);
    return status;
}
