#include "app/module_list.h"
#include "ui/kit/kit.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ormelin"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ormelin"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORMELIN_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render the window, save it as a PNG and exit."),
                                  QStringLiteral("file"));
    QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Module to show first."),
                              QStringLiteral("title"));
    parser.addOption(screenshot);
    parser.addOption(module);
    parser.process(app);

    ormelin::ui::registerKitTypes();
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("moduleRows"), ormelin::app::moduleRows());
    engine.rootContext()->setContextProperty(QStringLiteral("initialModule"),
                                             parser.isSet(module) ? parser.value(module)
                                                                  : QStringLiteral("Quick Boost"));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Ormelin/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        const QString file = parser.value(screenshot);
        // Let bindings, layouts and the first animations settle before grabbing.
        QTimer::singleShot(1200, window, [window, file] {
            const bool saved = window->grabWindow().save(file, "PNG");
            QCoreApplication::exit(saved ? 0 : 2);
        });
    }
    return app.exec();
}
