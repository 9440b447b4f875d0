#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "cleanup/engine/clean_report.h"

namespace ormelin::system {

// The phase of Quick Boost. Two states are equal when they are the same case with equal
// payloads.
struct QuickBoostState {
    enum class Kind { scanning, cared, error, idle, ready, caring };

    Kind kind = Kind::idle;
    QString stage{};                // scanning: the line the screen shows
    std::int64_t reclaimedBytes = 0;  // cared: moved to the Trash plus removed for good
    int fixedItems = 0;               // cared: items moved plus Trash entries removed
    std::vector<cleanup::LeftItem> left{};  // cared: what the cleans could not take, with why
    QString message{};              // error
    std::int64_t deletedBytes = 0;  // cared: of reclaimedBytes, removed for good (an emptied Trash)
    int deletedItems = 0;           // cared: of fixedItems, removed for good

    static QuickBoostState scanning(QString stage) { return {.kind = Kind::scanning, .stage = std::move(stage)}; }
    static QuickBoostState cared(std::int64_t reclaimedBytes, int fixedItems, std::vector<cleanup::LeftItem> left = {})
    {
        return {.kind = Kind::cared, .reclaimedBytes = reclaimedBytes, .fixedItems = fixedItems, .left = std::move(left)};
    }
    // What the cleans of a care did, by their report.
    static QuickBoostState cared(cleanup::CleanReport report)
    {
        return {.kind = Kind::cared,
                .reclaimedBytes = report.reclaimedBytes,
                .fixedItems = report.itemCount,
                .left = std::move(report.left),
                .deletedBytes = report.deletedBytes,
                .deletedItems = report.deletedCount};
    }
    // The cleans' figures as a report (without the items left).
    cleanup::CleanReport report() const
    {
        return {.reclaimedBytes = reclaimedBytes,
                .itemCount = fixedItems,
                .deletedBytes = deletedBytes,
                .deletedCount = deletedItems};
    }
    static QuickBoostState error(QString message) { return {.kind = Kind::error, .message = std::move(message)}; }
    static QuickBoostState idle() { return {}; }
    static QuickBoostState ready() { return {.kind = Kind::ready}; }
    static QuickBoostState caring() { return {.kind = Kind::caring}; }

    friend bool operator==(const QuickBoostState&, const QuickBoostState&) = default;
};

// "scanning", "cared", "error", "idle", "ready", "caring".
const char* kindName(QuickBoostState::Kind kind);

}  // namespace ormelin::system
