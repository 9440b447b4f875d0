#pragma once

// Registers C++ types in the program's QML module "Ormelin" under their own class names (a
// QML type is named as its C++ class, without the namespaces).

#include <QString>
#include <QtQml/qqml.h>

#include <cstring>

namespace ormelin::ui {

// The class name of T without its namespaces: "ormelin::ui::Foo" → "Foo".
template <typename T>
const char* qmlTypeName()
{
    const char* name = T::staticMetaObject.className();
    const char* last = std::strrchr(name, ':');
    return last ? last + 1 : name;
}

// Types QML creates (a screen's own view model).
template <typename... Types>
void registerQmlTypes()
{
    (qmlRegisterType<Types>("Ormelin", 1, 0, qmlTypeName<Types>()), ...);
}

// Types QML reads but never creates, with the reason it may not ("made by the Apps screen
// model").
template <typename... Types>
void registerUncreatableQmlTypes(const QString& reason)
{
    (qmlRegisterUncreatableType<Types>("Ormelin", 1, 0, qmlTypeName<Types>(), reason), ...);
}

}  // namespace ormelin::ui
