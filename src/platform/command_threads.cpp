#include "platform/command_threads.h"

#include <QThreadPool>

namespace ormelin::platform {

QThreadPool& commandThreads()
{
    // Deliberately never deleted: deleting a pool waits for its threads.
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(256);
        threads->setExpiryTimeout(30'000);
        return threads;
    }();
    return *pool;
}

}  // namespace ormelin::platform
