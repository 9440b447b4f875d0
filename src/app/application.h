#pragma once

#include <QQmlApplicationEngine>
#include <QString>
#include <QVariantMap>
#include <QWindow>

#include <memory>

namespace ormelin::app {

class RootViewModel;

// Loads the main window for a root view model into a new engine; null when QML fails to
// load. The window gets the root as its `rootModel`, and the engine the root's advisor
// (WindowAdvisor); `initialProperties` (x, y, width, height) are set before the window is
// first shown. After the window's first frame the root's advisor starts looking for its tool.
std::unique_ptr<QQmlApplicationEngine> loadMainWindow(RootViewModel* root, const QVariantMap& initialProperties = {});

// The application's name, organisation and version, and what ties its windows to the
// installed desktop entry: the desktop file name "com.drune.ormelin" and the icon of that
// name (from the icon theme, else the copy built into the program).
void setApplicationIdentity();

// Shows the window in front of the others, restored if it was minimised.
void bringToFront(QWindow* window);

// Shows a desktop notification through the session bus's notification service
// (org.freedesktop.Notifications), waiting at most `timeoutMs` for it to answer. False when
// no service answers. Needs an application object, not a display.
bool notifyDesktop(const QString& summary, const QString& body = QString(), int timeoutMs = 2000);

// What a start says when the running window is on another display, where this process
// cannot show it: one line on standard error, and the same as a desktop notification.
QString windowElsewhereText(const QString& display);
void sayWindowIsElsewhere(const QString& display);

// Ends the engine of the main window: the window and every item of it are hidden first, so
// that tearing the items down changes what no one sees. Qt 6.4 makes the orphaned children
// of a hidden item visible again while their parent is destroyed, and a screen reader
// listening to the window then brings the program down as it quits.
void closeMainWindow(std::unique_ptr<QQmlApplicationEngine>& engine);

}  // namespace ormelin::app
