#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <QString>

#include "cleanup/engine/cleanup_state.h"
#include "system/performance_snapshot.h"

namespace ormelin::system {

enum class QuickBoostFindingKind { junk, performance, hygiene };
inline constexpr std::array<QuickBoostFindingKind, 3> allQuickBoostFindingKinds = {
    QuickBoostFindingKind::junk, QuickBoostFindingKind::performance, QuickBoostFindingKind::hygiene};
// "junk", "performance", "hygiene": the raw value and the finding's id.
std::string_view rawValue(QuickBoostFindingKind kind);

enum class QuickBoostSeverity { ok, attention, warning };

// One of the three Quick Boost findings. A list holds at most one finding per kind.
struct QuickBoostFinding {
    QuickBoostFindingKind kind = QuickBoostFindingKind::junk;
    QString primaryMetric;  // the short figure shown large
    QString detail;         // one explanatory line
    bool actionable = false;
    QString actionLabel;
    QuickBoostSeverity severity = QuickBoostSeverity::ok;

    QString id() const;

    friend bool operator==(const QuickBoostFinding&, const QuickBoostFinding&) = default;

    // A byte count as text in the formatter's file style ("1.5 GB" for 1,500,000,000).
    using FileByteCountText = std::function<QString(std::int64_t bytes)>;

    // Where a failed Deep Clean side came from: a scan ("Scan failed: " + the text) or a
    // clean (the text alone, which already says what failed).
    enum class JunkSource { scan, clean };

    // From the Deep Clean state and its found bytes (the sum over a ready result). Junk of
    // which nothing is selected is offered no clean.
    static QuickBoostFinding junk(const cleanup::CleanupState& state, std::int64_t foundBytes,
                                  const FileByteCountText& fileText, JunkSource source);
    static QuickBoostFinding performance(const std::optional<PerformanceSnapshot>& snapshot);
    static QuickBoostFinding hygiene(const std::optional<PerformanceSnapshot>& snapshot);

    // The categories of a ready result that hold nodes, by case identifier capitalised as
    // one word ("Systemjunk", "Downloads"), joined with " · ".
    static QString junkDetail(const cleanup::CleanupState& state);
    // Used / total in per cent, halves away from zero; 0 for a total of 0.
    static std::int64_t memoryPercent(const MemoryStats& memory);
};

}  // namespace ormelin::system
