/*
 * Captures the messages of one logging category by installing a Qt message handler for the
 * recorder's lifetime and putting the previous handler back when the recorder goes away. A static
 * pointer to the current recorder and a static mutex are shared by all instances. The constructor,
 * destructor, handler and messages() all take that mutex, so messages from other threads are
 * appended one at a time. The most recently made recorder is the one that receives messages.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <cstring>

namespace ormelin::test {

// Keeps the messages of one logging category (all levels) while it lives, from any thread,
// and passes on nothing else: `LogRecorder log("ormelin.app"); …; log.messages()`.
class LogRecorder {
public:
    explicit LogRecorder(const char* category)
    {
        QMutexLocker lock(&mutex());
        current() = this;
        category_ = category;
        previous_ = qInstallMessageHandler(&LogRecorder::record);
    }
    ~LogRecorder()
    {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return messages_;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker lock(&mutex());
        LogRecorder* recorder = current();
        // Categories are compared by string content, not by pointer. Messages with no category are
        // dropped.
        if (recorder && context.category && std::strcmp(context.category, recorder->category_) == 0)
            recorder->messages_.append(message);
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static LogRecorder*& current()
    {
        static LogRecorder* recorder = nullptr;
        return recorder;
    }

    const char* category_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

}  // namespace ormelin::test
