#pragma once

#include <QQmlApplicationEngine>
#include <QString>

#include <memory>

namespace ormelin::app {

class RootViewModel;

// Registers the C++ types every QML file of the "Ormelin" module uses. Call once, before
// the first engine is created.
void registerQmlTypes();

// Loads the main window for a root view model into a new engine; null when QML fails to load.
std::unique_ptr<QQmlApplicationEngine> loadMainWindow(RootViewModel* root);

}  // namespace ormelin::app
