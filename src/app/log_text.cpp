/*
 * Runs every Qt log message through ui::visibleMessage, then passes it to the handler that was
 * installed before, or prints Qt's formatted line to standard error when there was none.
 */
#include "app/log_text.h"

#include <QtGlobal>

#include <cstdio>

#include "ui/kit/visible_text.h"

namespace ormelin::app {

namespace {

QtMessageHandler handedOnTo = nullptr;

void writeVisible(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString visible = ui::visibleMessage(message);
    if (handedOnTo)
        handedOnTo(type, context, visible);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, visible)));
}

}  // namespace

void installVisibleLogText()
{
    const QtMessageHandler before = qInstallMessageHandler(writeVisible);
    // Installing twice returns writeVisible itself; keeping that would make the handler call
    // itself without end.
    if (before != writeVisible)
        handedOnTo = before;
}

}  // namespace ormelin::app
