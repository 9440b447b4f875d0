/*
 * Records the accessibility events that the platform bridge passes on while an
 * AccessibilityEventLog lives, and turns a list of them into a sorted summary. The constructor
 * turns the platform's accessibility on, points the file-level `listening` at itself and registers
 * `hear` with the kit. `hear` filters each event through `sentOn`, labels it with its object's
 * class and the nearest named item up the item tree, and appends it to `heard`. The destructor
 * unregisters, clears `listening` and restores the earlier active state, so only one log may
 * listen at a time.
 */
#include "support/accessibility_events.h"

#include "ui/kit/announcer.h"

#include <QHash>
#include <QMetaEnum>
#include <QQuickItem>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace ormelin::test {

namespace {

// Shared with `hear`, a plain function that cannot carry the log; while it is null, events are
// dropped.
AccessibilityEventLog* listening = nullptr;

// Whether the bridge sends the event on to the bus (Qt 6.4's AT-SPI adaptor).
bool sentOn(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::LocationChanged:
        return false;
    case QAccessible::ObjectCreated: {
        // Told as a new child of its parent: none without a parent yet.
        QAccessibleInterface* accessible = event->accessibleInterface();
        return accessible && accessible->parent();
    }
    default:
        return true;
    }
}

void hear(QAccessibleEvent* event)
{
    if (!listening || !sentOn(event))
        return;
    QObject* object = event->object();
    SentEvent heard{event->type(), object,
                    object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?")};
    // Starts at the item itself, so an item with its own name reports that name; an object that is
    // not a QQuickItem keeps only its class name, and a null one keeps "?".
    for (const QQuickItem* at = qobject_cast<QQuickItem*>(object); at; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) {
            heard.where += QStringLiteral(" in ") + at->objectName();
            break;
        }
    }
    listening->heard.push_back(std::move(heard));
}

}  // namespace

AccessibilityEventLog::AccessibilityEventLog()
    : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()),
      wasActive_(platform_ && platform_->isActive())
{
    if (platform_)
        platform_->setActive(true);
    listening = this;
    ui::watchAccessibilityEvents(hear);
}

AccessibilityEventLog::~AccessibilityEventLog()
{
    ui::watchAccessibilityEvents(nullptr);
    listening = nullptr;
    if (platform_)
        platform_->setActive(wasActive_);
}

QString describeEvents(const std::vector<SentEvent>& events)
{
    const QMetaEnum names = QMetaEnum::fromType<QAccessible::Event>();
    QHash<QString, int> counts;
    for (const auto& event : events) {
        const char* name = names.valueToKey(int(event.type));
        ++counts[QStringLiteral("%1 on %2")
                     .arg(name ? QString::fromLatin1(name) : QString::number(int(event.type), 16), event.where)];
    }
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QStringLiteral("%1 × %2").arg(it.value(), 3).arg(it.key());
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ormelin::test
