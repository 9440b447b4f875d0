#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QByteArray>

namespace ormelin::system {

// The Dashboard's recent health scores, oldest first, stored as a JSON array of integers
// under "ormelin.dashboard.healthHistory".
struct HealthHistory {
    static constexpr std::size_t capacity = 30;

    // nullopt unless the bytes are an array of whole numbers that fit an int.
    static std::optional<std::vector<int>> fromJson(const QByteArray& json);
    static QByteArray toJson(const std::vector<int>& scores);
    // Appends the score and drops the oldest scores beyond the capacity.
    static void append(std::vector<int>& scores, int score);
};

}  // namespace ormelin::system
