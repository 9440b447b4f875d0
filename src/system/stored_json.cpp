/*
 * Converts JSON values from stored records into typed fields, giving nullopt for a value of the
 * wrong JSON kind, and writes dates back as numbers through the platform's reference-date
 * conversion.
 */
#include "system/stored_json.h"

#include <cmath>

#include <QVariant>

#include "platform/user_defaults.h"

namespace ormelin::system {

std::optional<std::int64_t> storedInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant number = value.toVariant();
    // A number that carries an integer type is returned as is, so large integers skip the double
    // checks below.
    if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int)
        return number.toLongLong();
    const double d = value.toDouble();
    // Whole doubles up to 2^53 are exact; beyond that the text was not a plain integer.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    // Example: 3.0 passes and gives 3, while 3.5 fails the trunc test and gives nullopt.
    return static_cast<std::int64_t>(d);
}

std::optional<std::chrono::system_clock::time_point> storedDate(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return platform::dateFromReferenceSeconds(value.toDouble());
}

QJsonValue storedDateValue(std::chrono::system_clock::time_point date)
{
    return QJsonValue(platform::secondsSinceReferenceDate(date));
}

std::optional<QString> storedText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

}  // namespace ormelin::system
