/*
 * Reads and writes the Dashboard's recent-activity list as one JSON array of objects. listFromJson
 * parses the document and hands each element to entryFromJson, and listToJson writes the same six
 * keys back. An id must pass isUuidText before QUuid reads it, and listToJson writes ids in a form
 * that check accepts, so a saved list loads again.
 */
#include "system/activity_entry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "system/stored_json.h"

namespace ormelin::system {

namespace {

std::optional<ActivityEntry> entryFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto object = value.toObject();
    const auto id = storedText(object.value(QLatin1String("id")));
    const auto date = storedDate(object.value(QLatin1String("date")));
    const auto module = storedText(object.value(QLatin1String("module")));
    const auto title = storedText(object.value(QLatin1String("title")));
    const auto detail = storedText(object.value(QLatin1String("detail")));
    const auto symbol = storedText(object.value(QLatin1String("symbol")));
    // Every field is required. An id in braced form is 38 characters long, so it fails isUuidText
    // even though QUuid could read it.
    if (!id || !isUuidText(*id) || !date || !module || !title || !detail || !symbol)
        return std::nullopt;
    return ActivityEntry{.id = QUuid::fromString(*id),
                         .date = *date,
                         .module = *module,
                         .title = *title,
                         .detail = *detail,
                         .symbol = *symbol};
}

}  // namespace

bool isUuidText(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text[i];
        // Indices 8, 13, 18 and 23 are the hyphens of the 8-4-4-4-12 layout. For example, index 9
        // begins the second group, which runs through index 12.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-'))
                return false;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                     (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<ActivityEntry>> ActivityEntry::listFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<ActivityEntry> entries;
    for (const auto& value : document.array()) {
        auto entry = entryFromJson(value);
        // A single bad element rejects the whole list instead of being skipped, so the caller
        // never receives a partial list.
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

QByteArray ActivityEntry::listToJson(const std::vector<ActivityEntry>& entries)
{
    QJsonArray array;
    for (const auto& entry : entries) {
        QJsonObject object;
        // Ids are written without braces and in upper case. This is 36 characters, which
        // isUuidText accepts.
        object.insert(QLatin1String("id"), entry.id.toString(QUuid::WithoutBraces).toUpper());
        object.insert(QLatin1String("date"), storedDateValue(entry.date));
        object.insert(QLatin1String("module"), entry.module);
        object.insert(QLatin1String("title"), entry.title);
        object.insert(QLatin1String("detail"), entry.detail);
        object.insert(QLatin1String("symbol"), entry.symbol);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

}  // namespace ormelin::system
