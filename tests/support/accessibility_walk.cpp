/*
 * Walks a Qt Quick item tree to find accessibility and keyboard problems and reports them as
 * readable lines. The recursive collectors stop at hidden or faded subtrees, then test each item
 * with `shown` and a check of their own, querying Qt's accessible interface after turning
 * accessibility on. `tabChain` drives real Tab presses through QTest and reads the window's focus
 * item after each one. `focusSeenProblems` and `outOfReadingOrder` judge the focused items by
 * their scene geometry, and `describeItem` gives every message the same item label.
 */
#include "support/accessibility_walk.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QTest>

#include "ui/kit/object_attributes.h"

namespace ormelin::test {

// An opacity below 0.01 counts as hidden, and a zero width or height fails even when every
// ancestor is visible.
bool shown(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() < 0.01)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

QRectF visibleRect(const QQuickItem* item)
{
    // Starts from the item's full box in scene coordinates and cuts it down by each clipping
    // ancestor's box, then by the window: a 100×40 button at y 380 inside a clipping view that
    // ends at y 400 keeps 100×20.
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->clip())
            rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    if (item->window())
        rect &= QRectF(0, 0, item->window()->width(), item->window()->height());
    return rect;
}

namespace {

bool interactive(const QQuickItem* item)
{
    // Scroll bars and indicators are ruled out first, so that none of the later tests can count
    // them.
    if (item->inherits("QQuickScrollBar") || item->inherits("QQuickScrollIndicator"))
        return false;
    if (item->activeFocusOnTab())
        return true;
    if (item->inherits("QQuickAbstractButton"))
        return true;
    // Other controls count only when their focus policy includes Tab; a mouse area counts unless
    // it accepts no button.
    if (item->inherits("QQuickControl")) {
        const int policy = item->property("focusPolicy").toInt();
        return (policy & Qt::TabFocus) != 0;
    }
    if (item->inherits("QQuickMouseArea"))
        return item->property("acceptedButtons").toInt() != Qt::NoButton;
    return false;
}

void collect(QQuickItem* item, QStringList& missing)
{
    // A hidden or faded item ends the walk for its whole subtree; a disabled one only skips
    // itself, and its children are still checked.
    if (!item || !item->isVisible() || item->opacity() < 0.01)
        return;
    if (item->isEnabled() && interactive(item) && shown(item)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        const QAccessible::Role role = accessible ? accessible->role() : QAccessible::NoRole;
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        // Client and Pane count as missing roles alongside NoRole, and a missing role is reported
        // instead of a missing name.
        const bool roleMissing = role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Pane;
        if (roleMissing || name.trimmed().isEmpty())
            missing.append(describeItem(item) + (roleMissing ? QStringLiteral(": no role") : QStringLiteral(": no name")));
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collect(child, missing);
}

// Why the progress bar that `accessible` is cannot be read, or nothing.
QString progressValueProblem(QAccessibleInterface* accessible)
{
    // A bar whose interface has no value part is reported at once; the later messages append the
    // reading of current, least and greatest.
    QAccessibleValueInterface* value = accessible->valueInterface();
    if (!value)
        return QStringLiteral("no value");
    const double current = value->currentValue().toDouble();
    const double least = value->minimumValue().toDouble();
    const double greatest = value->maximumValue().toDouble();
    const QString read = QStringLiteral(" (%1 of %2 … %3)").arg(current).arg(least).arg(greatest);
    // The range is checked before the name, so a bar without a percentage is still reported when
    // its value lies outside the range.
    if (current < least || current > greatest)
        return QStringLiteral("a value outside its range") + read;
    // Only the first number followed by a percent sign counts; a name without one, such as a busy
    // indicator's, passes once the value is in range.
    static const QRegularExpression percentage(QStringLiteral("(\\d+)\\s*%"));
    const QRegularExpressionMatch shown = percentage.match(accessible->text(QAccessible::Name));
    if (!shown.hasMatch())
        return {};
    // A percentage in the name with an empty or inverted range cannot be checked and is reported;
    // this also keeps the division below from dividing by zero.
    if (greatest <= least)
        return QStringLiteral("shows %1 but has no range").arg(shown.captured(0)) + read;
    // Scales the value to a whole percentage of the range: current 30 of 0 … 200 gives 15, so the
    // name "15%" passes and "20%" is reported.
    if (qRound(100 * (current - least) / (greatest - least)) != shown.captured(1).toInt())
        return QStringLiteral("shows %1 but its value says otherwise").arg(shown.captured(0)) + read;
    return {};
}

void collectProgress(QQuickItem* item, QStringList& found)
{
    if (!item || !item->isVisible() || item->opacity() < 0.01)
        return;
    if (shown(item)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        if (accessible && accessible->role() == QAccessible::ProgressBar) {
            const QString problem = progressValueProblem(accessible);
            if (!problem.isEmpty())
                found.append(describeItem(item) + QStringLiteral(" \"") + accessible->text(QAccessible::Name) +
                             QStringLiteral("\": ") + problem);
        }
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectProgress(child, found);
}

// Narrower than `interactive`: buttons and mouse areas count only when they take the focus on Tab.
bool takesTab(const QQuickItem* item)
{
    if (item->activeFocusOnTab())
        return true;
    if (item->inherits("QQuickControl") && !item->inherits("QQuickScrollBar"))
        return (item->property("focusPolicy").toInt() & Qt::TabFocus) != 0;
    return false;
}

void collectKeyboard(QQuickItem* item, QList<QQuickItem*>& found)
{
    // Unlike `collect`, a disabled item ends the walk for its whole subtree here.
    if (!item || !item->isVisible() || item->opacity() < 0.01 || !item->isEnabled())
        return;
    if (takesTab(item) && shown(item))
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectKeyboard(child, found);
}

// Anything inside a QQuickOverlay counts as below any ancestor, so popups join the chain.
bool below(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == ancestor || at->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

}  // namespace

QString describeItem(const QQuickItem* item)
{
    if (!item)
        return QStringLiteral("(none)");
    const QString name = item->objectName().isEmpty() ? QStringLiteral("(unnamed)") : item->objectName();
    return name + QStringLiteral(" (") + QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(')');
}

QStringList interactiveItemsWithoutRoleOrName(QQuickItem* root)
{
    // Every control follows the activation and gives itself its role and name.
    QAccessible::setActive(true);
    QStringList missing;
    collect(root, missing);
    return missing;
}

// Turned on before the walk so that controls report their ProgressBar role and value interface.
QStringList progressBarsWithoutValue(QQuickItem* root)
{
    QAccessible::setActive(true);
    QStringList found;
    collectProgress(root, found);
    return found;
}

QList<QQuickItem*> keyboardControls(QQuickItem* root)
{
    QList<QQuickItem*> found;
    collectKeyboard(root, found);
    return found;
}

QList<QQuickItem*> tabChain(QQuickWindow* window, QQuickItem* within, bool backwards, int limit,
                            const std::function<void(QQuickItem*)>& each)
{
    QList<QQuickItem*> chain;
    // A chain that closes on itself comes back to the item it started from: stop there too.
    QQuickItem* const start = window->activeFocusItem();
    bool entered = false;
    // Presses made before the focus enters `within` still count towards `limit`.
    for (int step = 0; step < limit; ++step) {
        QTest::keyClick(window, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QQuickItem* focused = window->activeFocusItem();
        // A press that leaves nothing focused also ends the chain.
        if (!focused || focused == start)
            break;
        const bool inside = below(focused, within);
        // Presses that land outside `within` before the first one inside are skipped; the first
        // one outside after that ends the chain.
        if (!inside) {
            if (entered)
                break;
            continue;  // still on the way in (the window's own controls)
        }
        entered = true;
        // A repeated item means a loop that does not pass through the starting item, so the walk
        // stops instead of listing it twice.
        if (chain.contains(focused))
            break;
        if (each)
            each(focused);
        chain.append(focused);
    }
    return chain;
}

// Appends each child and then the child's own subtree, so a parent comes before its descendants;
// the item passed in is not included.
QList<QQuickItem*> itemsBelow(QQuickItem* item)
{
    QList<QQuickItem*> found;
    if (!item)
        return found;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        found.append(child);
        found += itemsBelow(child);
    }
    return found;
}

int focusRingsShown(QQuickWindow* window)
{
    int rings = 0;
    for (const QQuickItem* item : itemsBelow(window->contentItem())) {
        // Counts by the class-name prefix, so any shown item whose class name begins with
        // "FocusRing" counts as a ring.
        if (QByteArray(item->metaObject()->className()).startsWith("FocusRing") && shown(item))
            ++rings;
    }
    return rings;
}

QStringList focusSeenProblems(QQuickWindow* window)
{
    QStringList problems;
    QQuickItem* focused = window->activeFocusItem();
    if (!focused)
        return {QStringLiteral("nothing has the focus")};
    const QRectF rect = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
    const QRectF seen = visibleRect(focused);
    if (!shown(focused))
        problems << describeItem(focused) + QStringLiteral(" has the focus but is hidden");
    else if (seen.width() < rect.width() - 1 || seen.height() < rect.height() - 1)
        problems << describeItem(focused) + QStringLiteral(" has the focus outside the window or its view");
    const int rings = focusRingsShown(window);
    // No ring at all and several rings are both reported, with the count.
    if (rings != 1)
        problems << QStringLiteral("%1 focus rings show with %2 focused").arg(rings).arg(describeItem(focused));
    return problems;
}

QStringList outOfReadingOrder(const QList<QQuickItem*>& chain)
{
    QStringList found;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRectF a = chain[i - 1]->mapRectToScene(QRectF(0, 0, chain[i - 1]->width(), chain[i - 1]->height()));
        const QRectF b = chain[i]->mapRectToScene(QRectF(0, 0, chain[i]->width(), chain[i]->height()));
        // `above` allows a one-pixel overlap, and on a shared line the next item must not move
        // left: `a` at y 0–20, x 100 and `b` at y 5–25, x 50 share a line and go back left, so the
        // pair is reported.
        const bool above = a.bottom() <= b.top() + 1;
        const bool sameLine = a.top() < b.bottom() && b.top() < a.bottom();
        if (!above && !(sameLine && a.left() <= b.left()))
            found.append(describeItem(chain[i - 1]) + QStringLiteral(" → ") + describeItem(chain[i]));
    }
    return found;
}

QStringList headingsWithoutLevel(QQuickItem* root)
{
    QAccessible::setActive(true);
    QStringList found;
    for (QQuickItem* item : itemsBelow(root)) {
        if (!shown(item))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        // Headings marked Accessible.ignored in QML are skipped; the attached property is read
        // through the item's QML context.
        if (!accessible || accessible->role() != QAccessible::Heading ||
            QQmlProperty(item, QStringLiteral("Accessible.ignored"), qmlContext(item)).read().toBool())
            continue;
        const QString level = ormelin::ui::objectAttributes(accessible).value(QStringLiteral("level"));
        // Only the exact strings "1", "2" and "3" pass; a missing attribute reads as empty and is
        // reported as "none".
        if (level != QLatin1String("1") && level != QLatin1String("2") && level != QLatin1String("3"))
            found << describeItem(item) + QStringLiteral(" \u201c") + accessible->text(QAccessible::Name) +
                         QStringLiteral("\u201d: level ") + (level.isEmpty() ? QStringLiteral("none") : level);
    }
    return found;
}

}  // namespace ormelin::test
