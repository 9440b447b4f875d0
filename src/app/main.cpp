#include "app/application.h"
#include "app/root_view_model.h"
#include "platform/environment.h"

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
    parser.addOption(screenshot);
    parser.addOption(module);
    parser.process(app);

    ormelin::app::RootViewModel root(ormelin::platform::Environment::fromProcess());
    if (parser.isSet(module))
        root.setSelection(parser.value(module));

    auto engine = ormelin::app::loadMainWindow(&root);
    if (!engine)
        return 1;

    if (parser.isSet(screenshot)) {
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        const QString file = parser.value(screenshot);
        // Let bindings, layouts and the entrance animations settle before grabbing.
        QTimer::singleShot(1500, window, [window, file] {
            const bool saved = window->grabWindow().save(file, "PNG");
            QCoreApplication::exit(saved ? 0 : 2);
        });
    }
    return app.exec();
}
