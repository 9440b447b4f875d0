/*
 * Converts the Dashboard's score history to and from a compact JSON array and keeps it at most
 * capacity entries long.
 */
#include "system/health_history.h"

#include <limits>

#include <QJsonArray>
#include <QJsonDocument>

#include "system/stored_json.h"

namespace ormelin::system {

std::optional<std::vector<int>> HealthHistory::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<int> scores;
    for (const auto& value : document.array()) {
        // If any element is not accepted by storedInteger or falls outside int, the whole array is
        // rejected; bad elements are not skipped one by one.
        const auto score = storedInteger(value);
        if (!score || *score < std::numeric_limits<int>::min() || *score > std::numeric_limits<int>::max())
            return std::nullopt;
        scores.push_back(int(*score));
    }
    return scores;
}

QByteArray HealthHistory::toJson(const std::vector<int>& scores)
{
    QJsonArray array;
    for (int score : scores)
        array.append(score);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

void HealthHistory::append(std::vector<int>& scores, int score)
{
    scores.push_back(score);
    // Keeps the newest capacity scores: when the push makes 31, the first score is erased and the
    // last 30 remain.
    if (scores.size() > capacity)
        scores.erase(scores.begin(), scores.end() - std::ptrdiff_t(capacity));
}

}  // namespace ormelin::system
