#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ormelin::app {

class UiDriver;

// One step of a scripted walk through the window, written as "verb:argument":
//   press:NAME  double:NAME  right:NAME  hover:NAME   act on the item with that object name
//   wait:NAME   gone:NAME                             wait until it is shown / no longer shown
//   type:NAME=TEXT                                    replace a text field's text
//   sleep:MS                                          let live figures move on for a while
// After each step the window settles (UiDriver::waitSettled) before the next.
struct UiStep {
    enum class Verb { press, doubleClick, rightClick, hover, wait, gone, type, sleep };
    Verb verb = Verb::press;
    QString target;
    QString text;
    int milliseconds = 0;
};

// The steps, or nothing with `error` set when one of them cannot be read.
std::optional<QList<UiStep>> parseUiSteps(const QStringList& steps, QString* error = nullptr);

// Runs the steps in order with a waiting limit of `timeoutMs` each (and as much again for
// the window to settle after it); false (with `error` saying which step failed and why) at
// the first that fails.
bool runUiSteps(UiDriver& driver, const QList<UiStep>& steps, int timeoutMs, QString* error = nullptr);

}  // namespace ormelin::app
