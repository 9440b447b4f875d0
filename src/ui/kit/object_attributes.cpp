#include "ui/kit/object_attributes.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

namespace ormelin::ui {

namespace {

// Where Qt's AT-SPI bridge serves every object: its connection to the accessibility bus and
// the path below which each object has its own ("…/accessible/<id>", "…/accessible/root").
const QString bridgeConnection = QStringLiteral("a11y");
const QString objectsPath = QStringLiteral("/org/a11y/atspi/accessible");

// Stands in front of the bridge at its path: answers GetAttributes for an object that has
// attributes, and passes everything else on to the bridge as it came.
class AttributesFront : public QDBusVirtualObject {
public:
    AttributesFront(QDBusVirtualObject* bridge, QObject* parent) : QDBusVirtualObject(parent), bridge_(bridge) {}

    bool fronts(const QDBusVirtualObject* object) const { return object == bridge_; }

    QString introspect(const QString& path) const override { return bridge_ ? bridge_->introspect(path) : QString(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() == QDBusMessage::MethodCallMessage &&
            message.interface() == QLatin1String("org.a11y.atspi.Accessible") &&
            message.member() == QLatin1String("GetAttributes")) {
            const ObjectAttributes attributes = objectAttributes(accessibleAt(message.path()));
            if (!attributes.isEmpty()) {
                connection.send(message.createReply(QVariant::fromValue(attributes)));
                return true;
            }
        }
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    static QAccessibleInterface* accessibleAt(const QString& path)
    {
        if (!path.startsWith(objectsPath + QLatin1Char('/')))
            return nullptr;
        bool number = false;
        const auto id = path.mid(objectsPath.size() + 1).toUInt(&number);
        return number ? QAccessible::accessibleInterface(QAccessible::Id(id)) : nullptr;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

QPointer<AttributesFront>& front()
{
    static QPointer<AttributesFront> installed;
    return installed;
}

// Puts the front before the bridge's object, once the bridge has registered it.
void placeFront()
{
    QDBusConnection connection(bridgeConnection);
    if (!connection.isConnected())
        return;
    auto* registered = dynamic_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(objectsPath));
    if (!registered || dynamic_cast<AttributesFront*>(registered))
        return;
    qDBusRegisterMetaType<ObjectAttributes>();
    auto* layer = new AttributesFront(registered, registered);
    connection.unregisterObject(objectsPath, QDBusConnection::UnregisterTree);
    if (!connection.registerVirtualObject(objectsPath, layer, QDBusConnection::SubPath)) {
        // Give the bridge its place back rather than leave the objects unserved.
        connection.registerVirtualObject(objectsPath, registered, QDBusConnection::SubPath);
        delete layer;
        return;
    }
    front() = layer;
}

// The bridge registers its object as it becomes active, right after it tells the observers:
// the front follows once that call is over.
class BridgeWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active && QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), placeFront);
    }
};

}  // namespace

ObjectAttributes objectAttributes(QAccessibleInterface* accessible)
{
    if (!accessible || !accessible->isValid() || accessible->role() != QAccessible::Heading || !accessible->object())
        return {};
    const int level = accessible->object()->property("headingLevel").toInt();
    if (level <= 0)
        return {};
    return {{QStringLiteral("level"), QString::number(level)}};
}

void installObjectAttributes()
{
    static BridgeWatch* watch = nullptr;
    if (!watch) {
        watch = new BridgeWatch;
        QAccessible::installActivationObserver(watch);
    }
    placeFront();
}

bool objectAttributesInstalled()
{
    return !front().isNull();
}

}  // namespace ormelin::ui
