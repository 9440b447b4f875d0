#include "ui/kit/kit.h"

#include "platform/platform_words.h"
#include "ui/kit/adaptive_grid.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/fallback_focus.h"
#include "ui/kit/quiet_construction.h"
#include "ui/kit/focus_navigation.h"
#include "ui/kit/object_attributes.h"
#include "ui/kit/proportion_bar.h"
#include "ui/kit/progress_accessibility.h"
#include "ui/kit/relative_date_formatter.h"
#include "ui/kit/symbol_map.h"
#include "ui/kit/theme.h"
#include "ui/kit/visible_text.h"

#include <QFontDatabase>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

namespace ormelin::ui {

Kit::Kit(QObject* parent) : QObject(parent), words_(new KitWords(this)), input_(new InputTracker(this))
{
    connect(input_, &InputTracker::keyboardNavigationChanged, this, &Kit::keyboardNavigationChanged);
}

QString Kit::iconFont() const
{
    return iconFontFamily();
}

QString KitWords::computer() const
{
    return platform::platformWords().computer;
}

QString KitWords::computerTitle() const
{
    return platform::platformWords().computerTitle;
}

QString KitWords::fileManager() const
{
    return platform::platformWords().fileManager;
}

QString KitWords::showInFileManager() const
{
    return platform::platformWords().showInFileManager;
}

QString Kit::quoted(const QString& shownName) const
{
    return quotedShown(shownName);
}

QString Kit::bytes(qint64 count) const
{
    return formatByteCount(count, ByteCountStyle::file);
}

QString Kit::memoryBytes(qint64 count) const
{
    return formatByteCount(count, ByteCountStyle::memory);
}

QString Kit::icon(const QString& symbol) const
{
    return materialIconFor(symbol);
}

QColor Kit::color(const QString& name) const
{
    return palette().named(name);
}

QColor Kit::color(const QString& name, qreal opacity) const
{
    QColor c = palette().named(name);
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QString Kit::relativeShort(const QDateTime& date) const
{
    return formatRelativeDate(date, QDateTime::currentDateTime(), RelativeDateStyle::shortNumeric);
}

QString Kit::relativeNamed(const QDateTime& date) const
{
    return formatRelativeDate(date, QDateTime::currentDateTime(), RelativeDateStyle::wideNamed);
}

TextStyle Kit::textStyle(int name) const
{
    return ui::textStyle(TextStyle::Name(name));
}

CheckBoxLook Kit::checkBoxLook(int state, bool excluded) const
{
    return ui::checkBoxLook(Qt::CheckState(state), excluded);
}

qreal Kit::proportionBarWidth(qreal offered, qreal maximum) const
{
    return ui::proportionBarWidth(offered, maximum);
}

qreal Kit::proportionFillWidth(qreal barWidth, qreal fraction, qreal minimumFill) const
{
    return ui::proportionFillWidth(barWidth, fraction, minimumFill);
}

int Kit::gridColumns(qreal available, qreal minimum, qreal maximum, qreal spacing) const
{
    return adaptiveColumns(available, minimum, maximum, spacing).count;
}

qreal Kit::gridColumnWidth(qreal available, qreal minimum, qreal maximum, qreal spacing) const
{
    return adaptiveColumns(available, minimum, maximum, spacing).width;
}

bool Kit::keyboardNavigation() const
{
    return input_->keyboardNavigation();
}

bool Kit::contains(QQuickItem* ancestor, QQuickItem* item) const
{
    return ancestor && item && isWithin(item, ancestor);
}

void Kit::reveal(QQuickItem* item) const
{
    revealItem(item);
}

QQuickItem* Kit::activeFocusItem(QQuickItem* item) const
{
    return item && item->window() ? item->window()->activeFocusItem() : nullptr;
}

bool Kit::canTakeFocus(QQuickItem* item) const
{
    return item && item->window() && item->isEnabled() && isShown(item);
}

bool Kit::placeFocus(QQuickItem* item) const
{
    if (!canTakeFocus(item))
        return false;
    const Qt::FocusReason reason = keyboardNavigation() ? Qt::TabFocusReason : Qt::OtherFocusReason;
    // A control that kept the keyboard (given back to it by a closing dialog) shows its ring
    // as one the keyboard moved to: its focus reason is the one the keyboard gives.
    if (item->hasActiveFocus() && item->metaObject()->indexOfProperty("focusReason") >= 0)
        item->setProperty("focusReason", int(reason));
    item->forceActiveFocus(reason);
    return item->hasActiveFocus();
}

bool Kit::focusFirst(QQuickItem* container, bool last) const
{
    const QList<QQuickItem*> stops = tabStopsWithin(container);
    if (stops.isEmpty())
        return false;
    return placeFocus(last ? stops.last() : stops.first());
}

QQuickItem* Kit::findShown(QQuickItem* container, const QString& objectName) const
{
    return ui::findShown(container, objectName);
}

QQuickItem* Kit::backButton(QQuickItem* container) const
{
    return findFlagged(container, "back");
}

void Kit::passFocusOn(QQuickItem* item, QQuickItem* preferred) const
{
    if (!item || !item->window())
        return;
    QQuickItem* focused = item->window()->activeFocusItem();
    // Focus that fell back to an ancestor (the scope or the window) was lost; anything else
    // took it on purpose.
    if (focused && focused != item && !isWithin(item, focused))
        return;
    if (placeFocus(preferred))
        return;
    QQuickItem* at = item;
    for (int step = 0; step < 1000; ++step) {
        at = at->nextItemInFocusChain(true);
        if (!at || at == item)
            return;
        if (at->activeFocusOnTab() && at->isEnabled() && isShown(at)) {
            placeFocus(at);
            return;
        }
    }
}

namespace {

QQuickItem* resolveItem(QJSValue after)
{
    if (after.isCallable())
        after = after.call();
    return qobject_cast<QQuickItem*>(after.toQObject());
}

}  // namespace

void Kit::handFocusOn(QQuickItem* item, const QJSValue& after) const
{
    if (after.isUndefined() || after.isNull()) {
        passFocusOn(item);
        return;
    }
    if (QQuickItem* preferred = resolveItem(after); canTakeFocus(preferred)) {
        if (item)
            passFocusOn(item, preferred);
        else
            placeFocus(preferred);
        return;
    }
    QPointer<QQuickItem> lost = item;
    QPointer<QQuickWindow> window = item ? item->window() : nullptr;
    auto* timer = new QTimer(const_cast<Kit*>(this));
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this, timer, lost, window, after, tries = 0]() mutable {
        const auto stop = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (lost && window) {
            // Taken on purpose meanwhile (a click, a dialog): left alone.
            QQuickItem* focused = window->activeFocusItem();
            if (focused && focused != lost && !isWithin(lost, focused)) {
                stop();
                return;
            }
            if (lost->isEnabled() && isShown(lost)) {  // back again, with the keyboard or not
                placeFocus(lost);
                stop();
                return;
            }
        }
        QQuickItem* preferred = resolveItem(after);
        if (canTakeFocus(preferred) || ++tries >= 80) {
            if (lost)
                passFocusOn(lost, preferred);
            else
                placeFocus(preferred);
            stop();
        }
    });
    timer->start();
}

void Kit::handFocusFrom(QQuickItem* holder, const QJSValue& after) const
{
    QPointer<QQuickItem> held = holder;
    QPointer<QQuickWindow> window = holder ? holder->window() : nullptr;
    auto* timer = new QTimer(const_cast<Kit*>(this));
    timer->setInterval(100);
    const auto tryNow = [this, held, window, after](bool last) {
        // Taken on purpose meanwhile (a click, a key): left alone.
        if (window && window->activeFocusItem() != held)
            return true;
        if (placeFocus(resolveItem(after)))
            return true;
        if (last && held)
            passFocusOn(held);
        return last;
    };
    if (tryNow(false)) {
        timer->deleteLater();
        return;
    }
    connect(timer, &QTimer::timeout, this, [timer, tryNow, tries = 0]() mutable {
        if (tryNow(++tries >= 80)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void Kit::chooseAdjacent(QQuickItem* item, int step) const
{
    QQuickItem* next = adjacentSibling(item, step);
    if (!next)
        return;
    // Taken before the press: the owner may make the row anew in answer.
    QPointer<QQuickItem> row = item->parentItem();
    QPointer<QQuickItem> chosen = next;
    const QByteArray kind = item->metaObject()->className();
    QMetaObject::invokeMethod(next, "clicked");
    // At once, so the next arrow goes on from there; where the owner made the row anew, the
    // keyboard follows the choice into the new row.
    if (chosen)
        placeFocus(chosen);
    followChoiceIn(row, kind, item->window());
}

void Kit::followChoice(QQuickItem* item) const
{
    if (item)
        followChoiceIn(item->parentItem(), item->metaObject()->className(), item->window());
}

void Kit::followChoiceIn(QQuickItem* row, const QByteArray& kind, QQuickWindow* window) const
{
    if (!row || !window)
        return;
    // The row made anew shows its choices once laid out: look a few times, until the
    // keyboard is on the chosen one or has gone elsewhere.
    QPointer<QQuickItem> watched = row;
    QPointer<QQuickWindow> shownIn = window;
    auto* timer = new QTimer(const_cast<Kit*>(this));
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [this, timer, watched, shownIn, kind, tries = 0]() mutable {
        QQuickItem* focused = shownIn ? shownIn->activeFocusItem() : nullptr;
        QQuickItem* chosen = chosenChild(watched, kind);
        // The keyboard still on the row, or fallen back to what holds it (the row made anew).
        const bool onRow = watched && (!focused || isWithin(focused, watched) || isWithin(watched, focused));
        const bool done = !onRow || (chosen && isWithin(focused, chosen)) || ++tries > 25;
        if (!done && chosen)
            placeFocus(chosen);
        if (done || (chosen && shownIn && isWithin(shownIn->activeFocusItem(), chosen))) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void setUpKit()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Added on a worker thread: the first font call reads fontconfig's configuration and
    // caches, a good share of the work before the window's first frame, which this way
    // overlaps with loading the window's QML. The font database holds its lock meanwhile,
    // so text laid out in the meantime waits for that work instead of doing it twice.
    // The database is filled first so that the file added here is the one the family's
    // glyphs come from (the one registered last): fontconfig also lists the same font as a
    // WOFF2 file, which would be decompressed (Brotli) when first drawn.
    QThreadPool::globalInstance()->start([] {
        QFontDatabase::families();
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    });
    installProgressBarAccessibility();
    // Asked before the progress bars' factory, which takes every accessible item.
    installAnnouncementAccessibility();
    // Before the announcements' handler, which times the events that reach a screen reader.
    installFallbackFocusAccessibility();
    installQuietConstruction();
    installObjectAttributes();
}

}  // namespace ormelin::ui
