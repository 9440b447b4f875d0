#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QJsonValue>
#include <QString>

namespace ormelin::system {

// Field readers for the records kept in the user defaults. Each gives nullopt for a value
// of the wrong kind, so a record with one bad field fails as a whole.

// A JSON number holding a whole value in the 64-bit range ("3" or "3.0", not "3.5").
std::optional<std::int64_t> storedInteger(const QJsonValue& value);
// A date: a JSON number of seconds since 2001-01-01 00:00:00 UTC.
std::optional<std::chrono::system_clock::time_point> storedDate(const QJsonValue& value);
QJsonValue storedDateValue(std::chrono::system_clock::time_point date);
// A JSON string.
std::optional<QString> storedText(const QJsonValue& value);

}  // namespace ormelin::system
