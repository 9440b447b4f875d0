#pragma once

// What a screen reader is sent: the accessibility events the window hands the platform's
// bridge (past the kit's own handlers, ui::watchAccessibilityEvents) that the bridge passes
// on to the bus, each with the object it came from, read as it is sent (the object may be on
// its way out). A change of place (bounds-changed, which Orca does not listen to) and the
// events the bridge drops (a creation with no parent yet) are left out. The kit is set up
// (ui::setUpKit) by the window's harness.

#include <QAccessible>
#include <QPointer>
#include <QString>

#include <vector>

class QPlatformAccessibility;

namespace ormelin::test {

struct SentEvent {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString where;  // the object's type and the name of the nearest named item around it
};

// Listens while it lives, with the platform's accessibility on (events reach a screen
// reader only then). One at a time.
class AccessibilityEventLog {
public:
    AccessibilityEventLog();
    ~AccessibilityEventLog();
    AccessibilityEventLog(const AccessibilityEventLog&) = delete;
    AccessibilityEventLog& operator=(const AccessibilityEventLog&) = delete;

    // False where the platform has no accessibility bridge to turn on.
    bool works() const { return platform_ != nullptr; }

    std::vector<SentEvent> heard;

private:
    QPlatformAccessibility* platform_;
    bool wasActive_;
};

// "3 × NameChanged on QQuickText in processRow:101", one line for each kind of event and
// source, sorted.
QString describeEvents(const std::vector<SentEvent>& events);

}  // namespace ormelin::test
