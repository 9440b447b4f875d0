/*
 * Converts record ids to percent-encoded keys and back; the ASCII keys survive the Latin-1 round
 * trip.
 */
#include "apps/record_key.h"

#include <QByteArray>

namespace ormelin::apps {

QString recordKey(const std::string& id)
{
    return QString::fromLatin1(QByteArray(id.data(), qsizetype(id.size())).toPercentEncoding());
}

std::string recordId(const QString& key)
{
    return QByteArray::fromPercentEncoding(key.toLatin1()).toStdString();
}

}  // namespace ormelin::apps
