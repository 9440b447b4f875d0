#include "support/accessibility_walk.h"

#include <QAccessible>
#include <QQuickWindow>

namespace ormelin::test {

namespace {

// The values of an item's Accessible attached object, when the item has one.
struct Attached {
    bool present = false;
    bool ignored = false;
};

Attached attachedOf(QQuickItem* item)
{
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return {.present = true, .ignored = child->property("ignored").toBool()};
    }
    return {};
}

bool shown(QQuickItem* item)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

bool actedOn(QQuickItem* item)
{
    // The machinery of scrolling and of popups is not a control of its own.
    for (const char* type : {"QQuickScrollBar", "QQuickScrollIndicator", "QQuickOverlay", "QQuickPopupItem",
                             "QQuickPane"}) {
        if (item->inherits(type))
            return false;
    }
    if (item->inherits("QQuickFlickable"))
        return item->activeFocusOnTab();
    return item->acceptedMouseButtons() != Qt::NoButton || item->activeFocusOnTab();
}

// The role and name assistive tools read, or empty.
bool speaks(QQuickItem* item)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
    if (!face)
        return false;
    const QAccessible::Role role = face->role();
    return role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Pane
           && !face->text(QAccessible::Name).trimmed().isEmpty();
}

QString describe(QQuickItem* item)
{
    QString name = item->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(item->metaObject()->className());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
    if (!face)
        return name + QStringLiteral(": not seen by assistive tools");
    return name + QStringLiteral(": role %1, name \"%2\"").arg(int(face->role())).arg(face->text(QAccessible::Name));
}

void walk(QQuickItem* item, QStringList& found)
{
    if (!item || !item->isVisible())
        return;
    if (item->isEnabled() && shown(item) && actedOn(item) && !attachedOf(item).ignored) {
        const bool pointerArea = item->inherits("QQuickMouseArea");
        if (!speaks(item) && !(pointerArea && item->parentItem() && speaks(item->parentItem())))
            found.append(describe(item));
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        walk(child, found);
}

}  // namespace

void startAccessibility()
{
    QAccessible::setActive(true);
}

QStringList itemsWithoutRoleOrName(QQuickItem* root)
{
    startAccessibility();
    QStringList found;
    walk(root, found);
    return found;
}

}  // namespace ormelin::test
