/*
 * A process-wide QObject, created on first use, that re-emits each posted name as its posted
 * signal.
 */
#include "app/notification_center.h"

namespace ormelin::app {

NotificationCenter& NotificationCenter::instance()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString& name)
{
    emit posted(name);
}

}  // namespace ormelin::app
