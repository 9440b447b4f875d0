#include "app/application.h"
#include "app/command_line.h"
#include "app/log_text.h"
#include "app/resource_limits.h"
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
#include <vector>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

using namespace ormelin;

namespace {

// Renders the window once it settles, after the scripted steps, and ends the program.
void scheduleScreenshot(QQuickWindow* window, app::RootViewModel* root, const QString& file,
                        const QList<app::UiStep>& steps)
{
    // Let bindings, layouts and the entrance animations settle, walk the steps, let their
    // results settle (the Deep Clean screen's permission probe answered too), then grab.
    QTimer::singleShot(800, window, [window, root, file, steps] {
        app::UiDriver driver(window);
        QString error;
        if (!app::runUiSteps(driver, steps, 60'000, &error)) {
            qCCritical(appLog, "screenshot step failed: %s", qPrintable(error));
            QCoreApplication::exit(3);
            return;
        }
        driver.spin(app::UiDriver::Timeout{1200});
        driver.waitUntil([root] { return !root->folderAccess()->probing(); }, app::UiDriver::Timeout{60'000});
        const bool saved = window->grabWindow().save(file, "PNG");
        if (!saved)
            qCCritical(appLog, "could not save the screenshot to %s", qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 2);
    });
}

char platformOption[] = "-platform";
char offscreenPlatform[] = "offscreen";

}  // namespace

int main(int argc, char* argv[])
{
    // Names from outside reach the log as the screens show them.
    app::installVisibleLogText();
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

    const auto environment = platform::Environment::fromProcess();
    const bool interactive = !commandLine.screenshot;
    const auto displays = app::DisplayEnvironment::fromProcess();
    const app::SessionDisplay session{.x11 = commandLine.qtDisplay.value_or(displays.x11Display),
                                      .wayland = displays.waylandDisplay};

    // One window per user and home: a second start hands its request to the first and ends,
    // before it opens a display of its own (it may have none).
    app::SingleInstance instance(app::SingleInstance::rendezvousFor(environment));
    if (interactive) {
        switch (instance.claim({.module = commandLine.module.value_or(QString()), .display = session})) {
        case app::SingleInstance::Role::forwarded:
            return 0;
        case app::SingleInstance::Role::elsewhere: {
            // The notification service is reached over the session bus, which needs an
            // application object, but no display.
            QCoreApplication core(argc, argv);
            app::sayWindowIsElsewhere(instance.runningDisplay());
            return 1;
        }
        case app::SingleInstance::Role::unanswered:
            return 1;
        case app::SingleInstance::Role::primary:
        case app::SingleInstance::Role::alone:
            break;
        }
    }

    // Qt ends the program with an abort when it finds no display: say so plainly instead.
    // A screenshot is drawn offscreen unless a platform is named.
    std::vector<char*> qtArguments(argv, argv + argc);
    switch (app::windowPlatform(commandLine, displays)) {
    case app::WindowPlatform::noDisplay:
        std::fprintf(stderr, "ormelin: %s\n", app::noDisplayText);
        return 1;
    case app::WindowPlatform::offscreen:
        qtArguments.insert(qtArguments.begin() + 1, {platformOption, offscreenPlatform});
        break;
    case app::WindowPlatform::chosen:
        break;
    }
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    QGuiApplication application(qtArgumentCount, qtArguments.data());
    app::chooseRenderer();
    platform::sizeSharedThreadPool();
    app::setApplicationIdentity();
    if (interactive)
        instance.serve(app::SessionDisplay::shownOn(QGuiApplication::platformName(), session));

    app::RootViewModel root(environment);
    if (commandLine.module)
        root.setSelection(*commandLine.module);

    app::WindowPlacement placement(environment);
    auto engine = app::loadMainWindow(&root, interactive ? placement.initialProperties() : QVariantMap());
    if (!engine)
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    app::releaseFreedMemory(window, &root);

    if (!interactive) {
        scheduleScreenshot(window, &root, *commandLine.screenshot, commandLine.steps);
        const int status = application.exec();
        app::closeMainWindow(engine);
        return status;
    }
    placement.restoreState(window);
    placement.track(window);
    QObject::connect(&instance, &app::SingleInstance::activationRequested, window, [&root, window](const QString& module) {
        if (!module.isEmpty())
            root.setSelection(module);
        app::bringToFront(window);
    });
    const int status = application.exec();
    app::closeMainWindow(engine);
    return status;
}
