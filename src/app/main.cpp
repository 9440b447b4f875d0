#include "app/application.h"
#include "app/root_view_model.h"
#include "app/ui_driver.h"
#include "app/ui_script.h"
#include "platform/environment.h"
#include "platform/processors.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    ormelin::platform::sizeSharedThreadPool();
    QGuiApplication::setApplicationName(QStringLiteral("Ormelin"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ormelin"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORMELIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ormelin keeps your computer tidy and quick."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render the window offscreen once it settles, save it as a PNG and exit."),
                                  QStringLiteral("file"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("The module to show first."),
                              QStringLiteral("title"));
    QCommandLineOption step(QStringLiteral("step"),
                            QStringLiteral("Before the screenshot, act on the window: press:NAME, double:NAME, right:NAME, "
                                           "hover:NAME, wait:NAME, gone:NAME, type:NAME=TEXT or sleep:MS, by object name. "
                                           "May be given many times; the steps run in order."),
                            QStringLiteral("step"));
    parser.addOption(screenshot);
    parser.addOption(module);
    parser.addOption(step);
    parser.process(app);

    QString stepError;
    const auto steps = ormelin::app::parseUiSteps(parser.values(step), &stepError);
    if (!steps) {
        qCritical("%s", qPrintable(stepError));
        return 2;
    }

    ormelin::app::RootViewModel root(ormelin::platform::Environment::fromProcess());
    if (parser.isSet(module))
        root.setSelection(parser.value(module));

    auto engine = ormelin::app::loadMainWindow(&root);
    if (!engine)
        return 1;

    if (parser.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        const QString file = parser.value(screenshot);
        // Let bindings, layouts and the entrance animations settle, walk the steps, let their
        // results settle, then grab.
        QTimer::singleShot(800, window, [window, file, steps = *steps] {
            ormelin::app::UiDriver driver(window);
            QString error;
            if (!ormelin::app::runUiSteps(driver, steps, 60'000, &error)) {
                qCritical("screenshot step failed: %s", qPrintable(error));
                QCoreApplication::exit(3);
                return;
            }
            driver.spin(ormelin::app::UiDriver::Timeout{1200});
            const bool saved = window->grabWindow().save(file, "PNG");
            QCoreApplication::exit(saved ? 0 : 2);
        });
    }
    return app.exec();
}
