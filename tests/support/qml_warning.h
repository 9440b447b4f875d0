#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <cstring>

namespace ormelin::test {

// True for a warning of the window's QML or of Qt. Debug and info lines, Qt's notice about
// a missing runtime folder and the program's own failure reports (the "ormelin.*" logging
// categories, which tests check where the failures arise) are none.
inline bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return false;
    return !(context.category && std::strncmp(context.category, "ormelin.", 8) == 0);
}

}  // namespace ormelin::test
