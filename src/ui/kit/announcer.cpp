/*
 * Carries announcements from view models to a screen reader. Announcer, one per QML engine, tidies
 * each text and emits it, and announce() finds that announcer by walking up to the engine that
 * made an object. AnnouncementArea queues each text as a Waiting entry and restarts a timer on
 * every new one. When the timer fires it holds back until the window has sent a screen reader
 * nothing for `quiet`, or until `longest` has passed since the first text of the batch. It then
 * hands the texts in turn to three AnnouncementSlot items, each of which raises an ObjectShow
 * event that NotificationAccessible reports as a notification. followEvent records when the last
 * event that did not come from a slot went out.
 */
#include "ui/kit/announcer.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QStringList>

#include <utility>

#include "platform/counted_text.h"
#include <QQmlEngine>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace ormelin::ui {

Announcer::Announcer(QQmlEngine& engine) : QObject(&engine)
{
    // CppOwnership keeps the JavaScript garbage collector from deleting the announcer once QML
    // holds it; it is parented to the engine, which deletes it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

Announcer* Announcer::of(QQmlEngine& engine)
{
    // Only direct children of the engine are searched, by type alone. The first call creates the
    // announcer and later calls find it.
    if (auto* announcer = engine.findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly))
        return announcer;
    return new Announcer(engine);
}

void Announcer::say(const QString& text)
{
    say(text, nullptr);
}

void Announcer::say(const QString& text, const QObject* topic)
{
    // simplified() trims the text and collapses its inner whitespace, so a text made only of
    // whitespace says nothing.
    const QString said = text.simplified();
    if (said.isEmpty())
        return;
    emit announced(said);
    // Both signals carry the same text: announced for listeners that ignore topics, announcedOf
    // for the announcement area.
    emit announcedOf(said, topic);
}

void Announcer::withdraw(const QObject* topic)
{
    // A null topic means nothing in particular, so there is nothing to take back.
    if (topic)
        emit withdrawn(topic);
}

void Announcer::sayState(const QString& name, int checkState)
{
    // The int comes from QML. Any value other than Checked or PartiallyChecked reads as "not
    // checked".
    say(checkStateText(name, static_cast<Qt::CheckState>(checkState)));
}

QString checkStateText(const QString& name, Qt::CheckState state)
{
    const QString word = state == Qt::Checked          ? QStringLiteral("checked")
                         : state == Qt::PartiallyChecked ? QStringLiteral("partly checked")
                                                         : QStringLiteral("not checked");
    const QString shown = name.simplified();
    // An empty or whitespace-only name gives the bare word, such as "checked".
    return shown.isEmpty() ? word : shown + QStringLiteral(", ") + word;
}

QString checkedRowsText(const QList<int>& before, const QList<int>& after, int current, const QString& currentName,
                        std::string_view singular, std::string_view plural)
{
    QList<int> changed;
    for (int position : before)
        if (!after.contains(position))
            changed << position;
    for (int position : after)
        if (!before.contains(position))
            changed << position;
    // `changed` holds the positions found in only one of the two lists. For example, before {1,
    // 3}, after {1, 3, 4} and current 4 give {4}, which is the current row alone: "Name, checked".
    // Before {} and after {0, 1, 2} give three changes, so the text is the count of `after`
    // followed by " checked".
    if (changed.isEmpty())
        return {};
    if (changed == QList<int>{current})
        return checkStateText(currentName, after.contains(current) ? Qt::Checked : Qt::Unchecked);
    return platform::countedText(after.size(), singular, plural) + QStringLiteral(" checked");
}

QString renamedButtonText(const QString& name)
{
    return name.simplified() + QStringLiteral(", button");
}

QString spokenSentences(const QStringList& lines)
{
    QString spoken;
    for (const QString& line : lines) {
        const QString sentence = line.simplified();
        if (sentence.isEmpty())
            continue;
        if (!spoken.isEmpty()) {
            static const QString ends = QStringLiteral(".!?:\u2026");
            // A period is added only when the text so far does not already end in . ! ? : or an
            // ellipsis. "Done" followed by "Run again" gives "Done. Run again".
            if (!ends.contains(spoken.back()))
                spoken += QLatin1Char('.');
            spoken += QLatin1Char(' ');
        }
        spoken += sentence;
    }
    return spoken;
}

namespace {

// The announcer of the engine that made `context` or an object around it; null when none did.
Announcer* announcerOf(const QObject* context)
{
    // Walks up the parent chain until it reaches an object that a QML engine created.
    for (const QObject* at = context; at; at = at->parent()) {
        if (QQmlEngine* engine = qmlEngine(at))
            return Announcer::of(*engine);
    }
    return nullptr;
}

}  // namespace

void announce(const QObject* context, const QString& text, const QObject* topic)
{
    if (Announcer* announcer = announcerOf(context))
        announcer->say(text, topic);
}

void withdrawAnnouncements(const QObject* context, const QObject* topic)
{
    if (Announcer* announcer = announcerOf(context))
        announcer->withdraw(topic);
}

AnnouncementSlot::AnnouncementSlot(QQuickItem* parent) : QQuickItem(parent)
{
    // A 1×1 size keeps the slot a real on-screen item, and setAccessible makes Qt build an
    // accessible interface for it.
    setSize({1, 1});
    // A screen reader finds it among the window's objects.
    QQuickItemPrivate::get(this)->setAccessible();
}

void AnnouncementSlot::present(const QString& text)
{
    text_ = text;
    // The text is kept even when no assistive tool is active, but the event is sent only when one
    // is.
    if (!QAccessible::isActive())
        return;
    // It shows all along: it is the showing event that a screen reader speaks, sent for each
    // text anew.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

AnnouncementArea::AnnouncementArea(QQuickItem* parent)
    : QQuickItem(parent), timer_(new QTimer(this)), renamed_(new QTimer(this))
{
    setSize({1, 1});
    for (auto& place : places_)
        place = new AnnouncementSlot(this);
    // Each new text restarts this single-shot timer (600 ms unless setDelay changes it). renamed_
    // has zero delay, so it fires only after the event that renamed the button has been fully
    // handled.
    timer_->setSingleShot(true);
    timer_->setInterval(std::chrono::milliseconds(600));
    connect(timer_, &QTimer::timeout, this, &AnnouncementArea::present);
    // Once the change that renamed it is over: after the result that came with it.
    renamed_->setSingleShot(true);
    renamed_->setInterval(0);
    connect(renamed_, &QTimer::timeout, this, &AnnouncementArea::sayNewName);
}

namespace {

// What the control declares to assistive tools (Accessible.name, Accessible.role), if it
// declares anything.
QQuickAccessibleAttached* accessibleOf(QQuickItem* item)
{
    return item ? qobject_cast<QQuickAccessibleAttached*>(
                      qmlAttachedPropertiesObject<QQuickAccessibleAttached>(item, false))
                : nullptr;
}

}  // namespace

void AnnouncementArea::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The old connection is dropped first, so moving the area to another window leaves it
    // following only that window's focus.
    disconnect(focusChanges_);
    if (value.window)
        focusChanges_ = connect(value.window, &QQuickWindow::activeFocusItemChanged, this,
                                &AnnouncementArea::followFocus);
    followFocus();
}

void AnnouncementArea::followFocus()
{
    // Connections to the item that had focus before are cut, and a rename still pending for it is
    // forgotten.
    disconnect(renaming_);
    disconnect(settling_);
    renamePending_ = false;
    followed_ = window() ? window()->activeFocusItem() : nullptr;
    QQuickAccessibleAttached* accessible = accessibleOf(followed_);
    // The name the item has on arrival counts as heard, so only a later change counts as new.
    heard_ = accessible ? accessible->name().simplified() : QString();
    if (accessible)
        renaming_ = connect(accessible, &QQuickAccessibleAttached::nameChanged, renamed_, qOverload<>(&QTimer::start));
    // A button that settles may have its last name already: it is said once it has settled.
    const QMetaObject* meta = followed_ ? followed_->metaObject() : nullptr;
    // "settling" is found by name at run time, so any focused item that has such a property with a
    // notify signal gets this treatment. Its notify signal restarts renamed_ through the
    // meta-method of start().
    const int settling = meta ? meta->indexOfProperty("settling") : -1;
    if (settling >= 0 && meta->property(settling).hasNotifySignal())
        settling_ = connect(followed_, meta->property(settling).notifySignal(), renamed_,
                            renamed_->metaObject()->method(renamed_->metaObject()->indexOfSlot("start()")));
}

void AnnouncementArea::sayNewName()
{
    // Renamed while it settles: a screen reader reads a name when it gets to it, maybe one the
    // button had only for a moment, so the name it settles on is said whatever was heard.
    if (followed_ && followed_->property("settling").toBool())
        heard_.clear();
    // A busy button is marked pending too, because its lasting name may come later. waitFor({})
    // queues no text; it only restarts the timer, and the name is read when present() runs.
    if (!newName().isEmpty() || (followed_ && followed_->property("busy").toBool())) {
        renamePending_ = true;
        waitFor({});
    }
}

QString AnnouncementArea::newName() const
{
    // Empty when nothing is followed, the focus has moved elsewhere, or the item is busy or
    // settling.
    if (!followed_ || !window() || window()->activeFocusItem() != followed_ || followed_->property("busy").toBool() ||
        followed_->property("settling").toBool())
        return {};
    QQuickAccessibleAttached* accessible = accessibleOf(followed_);
    if (!accessible || accessible->role() != QAccessible::Button)
        return {};
    const QString name = accessible->name().simplified();
    return name == heard_ ? QString() : name;
}

void AnnouncementArea::setDelay(std::chrono::milliseconds delay)
{
    timer_->setInterval(delay);
}

void AnnouncementArea::componentComplete()
{
    // qmlEngine(this) is available once the component is complete. An area made without an engine
    // never connects and never presents anything.
    QQuickItem::componentComplete();
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    Announcer* announcer = Announcer::of(*engine);
    connect(announcer, &Announcer::announcedOf, this, [this](const QString& text, const QObject* topic) {
        // present() says the button's new name through the announcer, which emits announcedOf back
        // to this area at once. The flag keeps that text from being queued a second time.
        if (sayingNewName_)
            return;  // the area's own, taken as it presents
        waitFor(text, topic);
    });
    connect(announcer, &Announcer::withdrawn, this, [this](const QObject* topic) {
        // Only entries said of that topic are removed; entries said without a topic stay.
        std::erase_if(waiting_, [topic](const Waiting& waiting) { return waiting.ofTopic && waiting.topic == topic; });
    });
}

void AnnouncementArea::waitFor(const QString& text, const QObject* topic)
{
    // firstSaid_ is set only when a new batch begins, so `longest` is measured from the first text
    // of the batch.
    if (waiting_.empty() && !renamePending_)
        firstSaid_ = std::chrono::steady_clock::now();
    if (!text.isEmpty())
        waiting_.push_back({.text = text, .topic = topic, .ofTopic = topic != nullptr});
    timer_->start();  // again: the moment runs from the last one said
}

void AnnouncementArea::present()
{
    const auto now = std::chrono::steady_clock::now();
    const auto sinceEvent = now - lastAccessibilityEvent();
    // For example, if the last other event went out 300 ms ago, the timer is restarted for the
    // remaining 700 ms. Once `longest` has passed since the first text, the batch is presented
    // whatever was sent.
    if (sinceEvent < quiet && now - firstSaid_ < longest) {
        timer_->start(std::chrono::ceil<std::chrono::milliseconds>(quiet - sinceEvent));
        return;
    }
    // A rename of the button with the keyboard is said after the results said with it, by
    // the name it has now: a label it had meanwhile (the work's own word) is not said.
    if (std::exchange(renamePending_, false)) {
        const QString name = newName();
        if (!name.isEmpty()) {
            heard_ = name;
            const QString text = renamedButtonText(name);
            sayingNewName_ = true;  // the engine's listeners hear it as they hear any announcement
            if (QQmlEngine* engine = qmlEngine(this))
                Announcer::of(*engine)->say(text);
            sayingNewName_ = false;
            waiting_.push_back({.text = text});
        }
    }
    // Exchanging empties waiting_ before the slots are filled. The QPointer goes null when its
    // topic is destroyed, which is how a text said of a page that has gone is recognised and
    // skipped.
    for (const Waiting& waiting : std::exchange(waiting_, {})) {
        if (waiting.ofTopic && !waiting.topic)
            continue;  // what it was said of has gone
        AnnouncementSlot* place = places_[next_];
        // The slots are used in turn, 0, 1, 2, 0 and so on, so a new text does not replace the one
        // a screen reader may still be reading.
        next_ = (next_ + 1) % places_.size();
        place->present(waiting.text);
    }
}

namespace {

class NotificationAccessible : public QAccessibleQuickItem {
public:
    explicit NotificationAccessible(AnnouncementSlot* place) : QAccessibleQuickItem(place) {}

    // The slot is reported with the Notification role and is named by its text; every other text
    // kind is empty.
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const AnnouncementSlot*>(item())->text();
        return {};
    }
};

QAccessibleInterface* announcementFactory(const QString&, QObject* object)
{
    // Null for every other object, so Qt's own interfaces are used for them.
    if (auto* place = qobject_cast<AnnouncementSlot*>(object))
        return new NotificationAccessible(place);
    return nullptr;
}

// State shared by followEvent, lastAccessibilityEvent and watchAccessibilityEvents. lastEvent
// keeps its default value until the first event that does not come from a slot.
std::chrono::steady_clock::time_point lastEvent;
QAccessible::UpdateHandler handlerBefore = nullptr;
AccessibilityEventWatcher watcher = nullptr;

// Notes the time of each event on its way to the screen reader.
void followEvent(QAccessibleEvent* event)
{
    // Events from the slots themselves are not counted, so one announcement does not hold back the
    // next.
    if (!qobject_cast<AnnouncementSlot*>(event->object()))
        lastEvent = std::chrono::steady_clock::now();
    if (watcher)
        watcher(event);
    // The event goes on to the handler that was installed before, or, when there is none, straight
    // to the platform's accessibility bridge.
    if (handlerBefore) {
        handlerBefore(event);
    } else if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = integration->accessibility())
            accessibility->notifyAccessibilityUpdate(event);
    }
}

}  // namespace

void installAnnouncementAccessibility()
{
    QAccessible::installFactory(announcementFactory);
    // The static initialiser runs once, so followEvent is installed a single time and the handler
    // it replaced is kept for chaining.
    static const bool followed = [] {
        handlerBefore = QAccessible::installUpdateHandler(followEvent);
        return true;
    }();
    Q_UNUSED(followed);
}

std::chrono::steady_clock::time_point lastAccessibilityEvent()
{
    return lastEvent;
}

AccessibilityEventWatcher watchAccessibilityEvents(AccessibilityEventWatcher watching)
{
    // Returns the watcher that was set before and installs the new one.
    return std::exchange(watcher, watching);
}

}  // namespace ormelin::ui
