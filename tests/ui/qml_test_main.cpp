#include "ui/kit/kit.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { ormelin::ui::setUpKit(); }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(ui_qml, Setup)

#include "qml_test_main.moc"
