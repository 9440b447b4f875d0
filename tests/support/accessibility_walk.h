#pragma once

// What assistive tools see of a window: every item a person can act on must say what it is
// (an accessible role) and what it is called (an accessible name).

#include <QQuickItem>
#include <QStringList>

namespace ormelin::test {

// Turns on the accessibility layer the way a screen reader does, so the controls publish
// their roles. Call before the window is made.
void startAccessibility();

// The items below `root` (popups included when `root` is the window's content item) that a
// person can act on, shown and enabled, that tell assistive tools no role or no name. An
// item counts as acted on when it takes mouse presses or a place in the Tab order; scroll
// areas count only when they take Tab (a list moved by the keyboard). A plain pointer area
// is named by the item it fills, its parent. Items marked Accessible.ignored are decoration.
// Each entry names the item (object name, else its type) and what it lacks.
QStringList itemsWithoutRoleOrName(QQuickItem* root);

}  // namespace ormelin::test
