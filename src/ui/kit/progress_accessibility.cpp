#include "ui/kit/progress_accessibility.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>

#include "ui/kit/folder_picker_names.h"

namespace ormelin::ui {

namespace {

// Tells a screen reader that the value of the item's progress bar changed.
class ValueAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit ValueAnnouncer(QQuickItem* item) : QObject(item), item_(item) {}

public slots:
    void announce()
    {
        if (!item_ || !QAccessible::isActive())
            return;
        // An item a screen reader skips says nothing, whatever its role (a share drawn
        // beside its figure).
        const auto* attached = QQuickAccessibleAttached::attachedProperties(item_.data());
        if (attached && attached->ignored())
            return;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item_.data());
        if (!accessible || accessible->role() != QAccessible::ProgressBar)
            return;  // a slider or spin box says so itself
        QAccessibleValueChangeEvent event(item_.data(), item_->property("value"));
        QAccessible::updateAccessibility(&event);
    }

private:
    QPointer<QQuickItem> item_;
};

class ProgressBarAccessible : public QAccessibleQuickItem {
public:
    explicit ProgressBarAccessible(QQuickItem* item) : QAccessibleQuickItem(item) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && isProgressBar())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        return isProgressBar() ? number("value") : QAccessibleQuickItem::currentValue();
    }
    QVariant minimumValue() const override
    {
        return isProgressBar() ? number("from") : QAccessibleQuickItem::minimumValue();
    }
    QVariant maximumValue() const override
    {
        return isProgressBar() ? number("to") : QAccessibleQuickItem::maximumValue();
    }
    QVariant minimumStepSize() const override
    {
        return isProgressBar() ? QVariant(0.0) : QAccessibleQuickItem::minimumStepSize();
    }
    void setCurrentValue(const QVariant& value) override
    {
        if (!isProgressBar())  // a progress bar only shows its value
            QAccessibleQuickItem::setCurrentValue(value);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleQuickItem::text(kind);
        // The folder chooser's rows and up button, which have no name of their own.
        if (kind == QAccessible::Name && text.isEmpty() && isValid())
            text = folderPickerName(item());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        // A kit button that keeps the keyboard while it has nothing to do is unavailable.
        const QVariant available = item()->property("available");
        if (available.typeId() == QMetaType::Bool && !available.toBool())
            state.disabled = true;
        return state;
    }

private:
    bool isProgressBar() const { return isValid() && role() == QAccessible::ProgressBar; }

    // An item without a `value` shows no amount (a busy indicator): 0 of 0 … 0.
    double number(const char* property) const
    {
        if (!item()->property("value").isValid())
            return 0;
        return item()->property(property).toDouble();
    }
};

// Every accessible item, as Qt Quick's own factory makes it: an item's Accessible attached
// object asks for the item's interface as it is made, before its role is set, so which item
// is a progress bar is known only later, when the interface is asked for its value.
QAccessibleInterface* progressBarFactory(const QString&, QObject* object)
{
    if (!object || !object->isQuickItemType())
        return nullptr;
    auto* item = static_cast<QQuickItem*>(object);
    if (!QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    const int index = item->metaObject()->indexOfProperty("value");
    if (index >= 0 && item->metaObject()->property(index).hasNotifySignal()) {
        auto* announcer = new ValueAnnouncer(item);
        const QMetaObject* meta = announcer->metaObject();
        const QMetaMethod announce = meta->method(meta->indexOfSlot("announce()"));
        QObject::connect(item, item->metaObject()->property(index).notifySignal(), announcer, announce);
    }
    return new ProgressBarAccessible(item);
}

}  // namespace

void installProgressBarAccessibility()
{
    // Factories installed later are asked first; installing one twice adds it once.
    QAccessible::installFactory(progressBarFactory);
}

}  // namespace ormelin::ui

#include "progress_accessibility.moc"
