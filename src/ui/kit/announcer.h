#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <chrono>
#include <string_view>
#include <vector>

class QAccessibleEvent;
class QQmlEngine;

namespace ormelin::ui {

// What the window says to a screen reader by itself, once: the end of an action or of long
// work (its result, or the error and what to do) and the new state of a row's tick or mark
// that the keyboard changed. One per engine, the QML singleton `Announcer`; the window's
// AnnouncementArea makes a screen reader speak each text, whatever has the keyboard focus.
class Announcer : public QObject {
    Q_OBJECT

public:
    // The engine's announcer; the engine holds it.
    static Announcer* of(QQmlEngine& engine);

    // Says `text` once (nothing for an empty one).
    Q_INVOKABLE void say(const QString& text);
    // Says `text` of what `topic` shows now (a list's order). Until it is heard it can be
    // taken back (withdraw), and it is dropped when `topic` goes: said of a page that has been
    // left, it no longer holds.
    void say(const QString& text, const QObject* topic);
    // Takes back what was said of `topic` and is not heard yet.
    void withdraw(const QObject* topic);
    // Says a row's new state: "Editor, checked", "Editor, not checked", "System Junk, partly
    // checked" (`checkState` a Qt.CheckState).
    Q_INVOKABLE void sayState(const QString& name, int checkState);

signals:
    void announced(const QString& text);
    // The same, with what it was said of (null: nothing in particular), for the window's
    // announcement area.
    void announcedOf(const QString& text, const QObject* topic);
    void withdrawn(const QObject* topic);

private:
    explicit Announcer(QQmlEngine& engine);
};

// "Editor, checked": a row's name with its new state, as said after a tick or a mark.
QString checkStateText(const QString& name, Qt::CheckState state);

// What a screen reader hears when a press or a key changed which rows of a checked list are
// checked (Space, a click, Ctrl+A, Shift with the arrows), given the checked row positions
// before and after: the current row with its new state when it alone changed ("Editor,
// checked"), else how many rows are checked now ("3 items checked"); empty when nothing
// changed.
QString checkedRowsText(const QList<int>& before, const QList<int>& after, int current, const QString& currentName,
                        std::string_view singular, std::string_view plural);

// What a screen reader hears of a button renamed while it has the keyboard: "Clean All,
// button".
QString renamedButtonText(const QString& name);

// The lines a screen shows for a result, as one announcement: each a sentence, in order,
// empty ones left out ("1.2 GB moved to the Trash · 42 items addressed. You can run another scan
// any time.").
QString spokenSentences(const QStringList& lines);

// Follows whether a module works (scans, cleans, moves): true once when work that was under
// way has ended, so its view model says the outcome once.
class WorkFollower {
public:
    bool ended(bool working)
    {
        const bool ended = working_ && !working;
        working_ = working;
        return ended;
    }
    // Takes the state as it is without an ending (a new coordinator, a screen shown again).
    void reset(bool working) { working_ = working; }

private:
    bool working_ = false;
};

// Says `text` through the announcer of the engine that made `context` (a view model made in
// QML, or an object it owns); nothing when no engine made it (a view model made by a test).
// With a `topic`, it is said of what that shows (Announcer::say).
void announce(const QObject* context, const QString& text, const QObject* topic = nullptr);
// Takes back, through the same announcer, what was said of `topic` and is not heard yet.
void withdrawAnnouncements(const QObject* context, const QObject* topic);

// One place an announcement is read from: a screen reader meets it as a notification named
// by the text, which Orca speaks as it appears, whatever has the focus.
class AnnouncementSlot : public QQuickItem {
    Q_OBJECT

public:
    explicit AnnouncementSlot(QQuickItem* parent = nullptr);
    QString text() const { return text_; }
    // Takes the text and tells a screen reader that the notification appeared.
    void present(const QString& text);

private:
    QString text_;
};

// Where the window's announcements appear: a few notifications a pixel wide that draw
// nothing and take no focus, used in turn, so an announcement made while a screen reader
// still reads the one before does not rename the one it reads. Each appears a moment after
// it is said, once the window has sent a screen reader nothing for a while (a few seconds
// at most): the change that comes with a result (a list sorted anew, a page filled) sends a
// burst of events, and Orca drops a notification that reaches it behind fifty others.
// The window holds one.
// It also follows the button that has the keyboard: Qt 6.4 tells a screen reader of a new
// name without the name, and Orca then says nothing, so a button renamed under the keyboard
// (its action changed: "Scan again" became "Clean All") is said with its new name
// (renamedButtonText) after the announcements made with it, by the name it has then: not a
// label it had meanwhile, not while it is busy (its label is the work's own word) or
// settling (its label shows a result for a moment, then changes by itself: it is said once,
// by the name it settles on) and not when it is back to the name last heard.
class AnnouncementArea : public QQuickItem {
    Q_OBJECT

public:
    explicit AnnouncementArea(QQuickItem* parent = nullptr);

    // How long an announcement waits before it appears (tests shorten it).
    void setDelay(std::chrono::milliseconds delay);
    // How long the window must have sent a screen reader nothing before one appears, and
    // how long after it was said it appears whatever is sent.
    static constexpr std::chrono::milliseconds quiet{1000};
    static constexpr std::chrono::milliseconds longest{5000};

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void present();
    void waitFor(const QString& text, const QObject* topic = nullptr);
    void followFocus();
    void sayNewName();
    // The name of the button with the keyboard when it is not the one last heard (and it is
    // not busy); empty otherwise.
    QString newName() const;

    // A text said and not presented yet, with what it was said of, if anything.
    struct Waiting {
        QString text;
        QPointer<const QObject> topic;
        bool ofTopic = false;
    };

    std::array<AnnouncementSlot*, 3> places_{};
    std::size_t next_ = 0;
    std::vector<Waiting> waiting_;
    std::chrono::steady_clock::time_point firstSaid_;
    QTimer* timer_;
    QTimer* renamed_;
    QPointer<QQuickItem> followed_;  // the item with the keyboard
    QString heard_;                  // its name as a screen reader heard it last
    bool renamePending_ = false;     // renamed since: said when the waiting ones are
    bool sayingNewName_ = false;
    QMetaObject::Connection focusChanges_;
    QMetaObject::Connection renaming_;
    QMetaObject::Connection settling_;
};

// Lets a screen reader read the announcement slots as notifications, and follows when the
// program last sent a screen reader an event; installed by setUpKit.
void installAnnouncementAccessibility();

// When the program last sent a screen reader an event (other than an announcement's).
std::chrono::steady_clock::time_point lastAccessibilityEvent();

// Hands `watcher` every event on its way to a screen reader, as the window's last step before
// the platform's accessibility bridge (tests count them); null stops it. Gives the watcher
// before.
using AccessibilityEventWatcher = void (*)(QAccessibleEvent* event);
AccessibilityEventWatcher watchAccessibilityEvents(AccessibilityEventWatcher watcher);

}  // namespace ormelin::ui
