/*
 * Starts and ends the program's main QML window and speaks to the desktop around it.
 * setApplicationIdentity() sets the names and icon on the application object. loadMainWindow()
 * prepares the kit and gives the engine the root's advisor before loading, so QML can reach it;
 * after the first frame it starts the advisor's tool lookup. closeMainWindow() hides every window
 * and item before it destroys the engine. notifyDesktop() is a blocking session-bus call, which
 * sayWindowIsElsewhere() uses next to a line on standard error.
 */
#include "app/application.h"

#include "app/root_view_model.h"
#include "app/window_advisor.h"
#include "ui/kit/bundle_icon_provider.h"
#include "ui/kit/kit.h"
#include "ui/kit/window_name.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

#include "platform/log_categories.h"

#include <cstdio>

namespace ormelin::app {

void setApplicationIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("Ormelin"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ormelin"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORMELIN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORMELIN_BUNDLE_ID));
    // The icon theme is tried first; the copy built into the resources is used only when the theme
    // has none.
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(ORMELIN_BUNDLE_ID), QIcon(QStringLiteral(":/icons/" ORMELIN_BUNDLE_ID ".svg"))));
}

void closeMainWindow(std::unique_ptr<QQmlApplicationEngine>& engine)
{
    if (!engine)
        return;
    // An icon still being read would keep the engine waiting as it goes.
    ui::stopKitImageProviders(*engine);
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
        // A std::function so the lambda can call itself. It walks the visual item tree, which can
        // hold items whose QObject parent is elsewhere and that were therefore missed above.
        std::function<void(QQuickItem*)> hideTree = [&](QQuickItem* item) {
            const auto children = item->childItems();
            for (QQuickItem* child : children)
                hideTree(child);
            item->setVisible(false);
        };
        hideTree(window->contentItem());
    }
    // The engine is destroyed only after every item is hidden.
    engine.reset();
}

void bringToFront(QWindow* window)
{
    // Clears only the minimised flag, so a maximised or full-screen window comes back as it was.
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

bool notifyDesktop(const QString& summary, const QString& body, int timeoutMs)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify's arguments in order: the application name, 0 to open a new notification rather than
    // replace one, the icon name, summary, body, no actions, a hint naming the desktop entry, and
    // -1 for the server's default expiry.
    message << QStringLiteral("Ormelin") << uint(0) << QStringLiteral(ORMELIN_BUNDLE_ID) << summary << body
            << QStringList() << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral(ORMELIN_BUNDLE_ID)}}
            << int(-1);
    // Blocks for up to timeoutMs. A timeout or an error reply is not a ReplyMessage, so both read
    // as false.
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString windowElsewhereText(const QString& display)
{
    // An empty display name gives the sentence that names no display.
    return display.isEmpty() ? QStringLiteral("Ormelin is already open on another display")
                             : QStringLiteral("Ormelin is already open on display %1").arg(display);
}

void sayWindowIsElsewhere(const QString& display)
{
    const QString text = windowElsewhereText(display);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // The result is ignored, because the line on standard error has already gone out.
    notifyDesktop(text);
}

std::unique_ptr<QQmlApplicationEngine> loadMainWindow(RootViewModel* root, const QVariantMap& initialProperties)
{
    // The kit is set up before the engine exists, and its image providers are added before
    // anything loads.
    ui::setUpKit();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    ui::addKitImageProviders(*engine);
    // The advisor is shared by every view of the window: the chat panel, the screens'
    // context hooks and their "Ask AI" buttons.
    WindowAdvisor::provide(*engine, root->agent());
    QVariantMap properties = initialProperties;
    // rootModel is inserted last, so it replaces any key of that name in initialProperties.
    properties.insert(QStringLiteral("rootModel"), QVariant::fromValue(root));
    engine->setInitialProperties(properties);
    engine->load(QUrl(QStringLiteral("qrc:/Ormelin/Main.qml")));
    // No root object means the QML failed to load; the engine is destroyed when the null is
    // returned.
    if (engine->rootObjects().isEmpty()) {
        qCCritical(appLog, "the window's QML could not be loaded");
        return nullptr;
    }
    // The advisor looks for its tool once the window is up, not while it is being made.
    if (auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst())) {
        ui::announceTitleChanges(window);
        auto* agent = root->agent();
        // Single-shot, so only the first frame starts the lookup. The zero timer runs lookUpTool
        // from the event loop after that frame's work, and with the agent as context the
        // connection is dropped if the agent is destroyed first.
        QObject::connect(window, &QQuickWindow::frameSwapped, agent, [agent] {
            QTimer::singleShot(0, agent, &advisor::AgentController::lookUpTool);
        }, Qt::SingleShotConnection);
    }
    return engine;
}

}  // namespace ormelin::app
