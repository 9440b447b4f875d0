#include "app/application.h"

#include "app/notification_center.h"
#include "app/root_view_model.h"
#include "ui/kit/bundle_icon_provider.h"
#include "ui/kit/kit.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

#include "platform/log_categories.h"

namespace ormelin::app {

void setApplicationIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("Ormelin"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ormelin"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORMELIN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORMELIN_BUNDLE_ID));
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(ORMELIN_BUNDLE_ID), QIcon(QStringLiteral(":/icons/" ORMELIN_BUNDLE_ID ".svg"))));
}

void closeMainWindow(std::unique_ptr<QQmlApplicationEngine>& engine)
{
    if (!engine)
        return;
    const auto roots = engine->rootObjects();
    for (QObject* root : roots) {
        auto* window = qobject_cast<QQuickWindow*>(root);
        if (!window)
            continue;
        window->hide();
        // Every item of the window, those of closed popups and menus too (theirs are not in
        // the window's item tree while closed).
        const auto items = window->findChildren<QQuickItem*>();
        for (QQuickItem* item : items)
            item->setVisible(false);
        std::function<void(QQuickItem*)> hideTree = [&](QQuickItem* item) {
            const auto children = item->childItems();
            for (QQuickItem* child : children)
                hideTree(child);
            item->setVisible(false);
        };
        hideTree(window->contentItem());
    }
    engine.reset();
}

void bringToFront(QWindow* window)
{
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

std::unique_ptr<QQmlApplicationEngine> loadMainWindow(RootViewModel* root, const QVariantMap& initialProperties)
{
    ui::loadKitFonts();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    ui::addKitImageProviders(*engine);
    engine->rootContext()->setContextProperty(QStringLiteral("rootModel"), root);
    // The advisor is shared by every view of the window: the chat panel, the screens'
    // context hooks and their "Ask AI" buttons find it here.
    engine->rootContext()->setContextProperty(QStringLiteral("agent"), root->agent());
    engine->rootContext()->setContextProperty(QStringLiteral("notifications"), &NotificationCenter::instance());
    if (!initialProperties.isEmpty())
        engine->setInitialProperties(initialProperties);
    engine->load(QUrl(QStringLiteral("qrc:/Ormelin/Main.qml")));
    if (engine->rootObjects().isEmpty()) {
        qCCritical(appLog, "the window's QML could not be loaded");
        return nullptr;
    }
    return engine;
}

}  // namespace ormelin::app
