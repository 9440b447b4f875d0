#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace ormelin::system {

// One line of the Dashboard's recent activity, stored as a JSON array under
// "ormelin.dashboard.activity": objects with "id" (UUID text), "date", "module", "title",
// "detail" and "symbol", all required.
struct ActivityEntry {
    QUuid id;
    std::chrono::system_clock::time_point date;
    QString module;
    QString title;
    QString detail;
    QString symbol;  // a named symbol shown with the entry

    friend bool operator==(const ActivityEntry&, const ActivityEntry&) = default;

    // The whole list, or nullopt when any entry does not decode.
    static std::optional<std::vector<ActivityEntry>> listFromJson(const QByteArray& json);
    static QByteArray listToJson(const std::vector<ActivityEntry>& entries);
};

// True for the canonical 8-4-4-4-12 hexadecimal form (either case), nothing else.
bool isUuidText(const QString& text);

}  // namespace ormelin::system
