/*
 * Turns the Deep Clean state and the performance snapshot into the three Quick Boost findings.
 * Each factory checks its cases in a fixed order and returns a fully filled finding, using an em
 * dash as the metric and label when there is nothing to show or do. Small helpers give the text
 * names of state kinds and finding kinds, the latter also serving as the finding's id.
 */
#include "system/quick_boost_finding.h"

#include <cmath>

#include <QStringList>

#include "platform/counted_text.h"
#include "platform/visible_text.h"
#include "system/quick_boost_state.h"

namespace ormelin::system {

namespace {

// An em dash stands in for a metric or action label that is absent.
const QString dash = QStringLiteral("\u2014");

// First letter upper case, the rest lower case: the identifier is one word.
QString capitalised(std::string_view identifier)
{
    // The text is decoded as Latin-1 and lowered, then its first letter is raised: "downloads"
    // becomes "Downloads", and an empty identifier stays empty.
    const QString word = QString::fromLatin1(identifier.data(), qsizetype(identifier.size())).toLower();
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

QuickBoostFinding notInspected(QuickBoostFindingKind kind)
{
    // A finding that was not inspected is not actionable and has ok severity.
    return {.kind = kind,
            .primaryMetric = dash,
            .detail = QStringLiteral("Not inspected."),
            .actionable = false,
            .actionLabel = dash,
            .severity = QuickBoostSeverity::ok};
}

}  // namespace

const char* kindName(QuickBoostState::Kind kind)
{
    // The names follow the declaration order of QuickBoostState::Kind and are indexed by the
    // enum's integer value, so the two lists must change together.
    static const char* const names[] = {"scanning", "cared", "error", "idle", "ready", "caring"};
    return names[int(kind)];
}

std::string_view rawValue(QuickBoostFindingKind kind)
{
    switch (kind) {
    case QuickBoostFindingKind::junk: return "junk";
    case QuickBoostFindingKind::performance: return "performance";
    case QuickBoostFindingKind::hygiene: return "hygiene";
    }
    return {};
}

QString QuickBoostFinding::id() const
{
    // The id is the raw value, for example "junk".
    const auto raw = rawValue(kind);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

QuickBoostFinding QuickBoostFinding::junk(const cleanup::CleanupState& state, std::int64_t foundBytes,
                                          const FileByteCountText& fileText, JunkSource source)
{
    // An error is checked first, so it overrides any found bytes.
    if (const auto* failed = state.as<cleanup::CleanupState::Error>()) {
        // A failed scan or clean is not "nothing to clean".
        const QString text = QString::fromStdString(failed->message);
        return {.kind = QuickBoostFindingKind::junk,
                .primaryMetric = dash,
                .detail = source == JunkSource::scan ? QStringLiteral("Scan failed: ") + text : text,
                .actionable = false,
                .actionLabel = dash,
                .severity = QuickBoostSeverity::attention};
    }
    // Zero or negative found bytes count as nothing to clean.
    if (foundBytes <= 0) {
        return {.kind = QuickBoostFindingKind::junk,
                .primaryMetric = QStringLiteral("OK"),
                .detail = QStringLiteral("Nothing to clean."),
                .actionable = false,
                .actionLabel = dash,
                .severity = QuickBoostSeverity::ok};
    }
    // Junk that stays unselected (held back by a rule, left by an earlier clean, unticked in
    // the review) is shown, but a clean would take none of it: no Clean is offered.
    std::int64_t selected = 0;
    // Selected bytes are summed only for a Ready state. In any other state, selected stays 0 and
    // no Clean is offered, even when bytes were found.
    if (const auto* ready = state.as<cleanup::CleanupState::Ready>())
        for (const auto& [category, nodes] : ready->results)
            selected += cleanup::selectedBytes(nodes);
    if (selected <= 0) {
        return {.kind = QuickBoostFindingKind::junk,
                .primaryMetric = fileText(foundBytes),
                .detail = QStringLiteral("Nothing is selected to clean."),
                .actionable = false,
                .actionLabel = dash,
                .severity = QuickBoostSeverity::ok};
    }
    return {.kind = QuickBoostFindingKind::junk,
            .primaryMetric = fileText(foundBytes),
            .detail = junkDetail(state),
            .actionable = true,
            .actionLabel = QStringLiteral("Clean"),
            .severity = foundBytes > 1'000'000'000 ? QuickBoostSeverity::warning : QuickBoostSeverity::attention};
}

std::int64_t QuickBoostFinding::memoryPercent(const MemoryStats& memory)
{
    if (memory.totalBytes == 0)
        return 0;
    // For example, 6 GB used of 16 GB is 37.5, which llround makes 38; a total of 0 returns 0 and
    // avoids a division by zero.
    return std::llround(double(memory.usedBytes) / double(memory.totalBytes) * 100.0);
}

QuickBoostFinding QuickBoostFinding::performance(const std::optional<PerformanceSnapshot>& snapshot)
{
    if (!snapshot)
        return notInspected(QuickBoostFindingKind::performance);
    // The count is login items plus launch agents: 3 and 4 give "7 background items".
    const auto count = snapshot->loginItems.size() + snapshot->launchAgents.size();
    const QString top =
        snapshot->topProcesses.empty() ? dash : platform::quotedVisibleName(snapshot->topProcesses.front().name);
    QuickBoostSeverity severity = QuickBoostSeverity::ok;
    // Warning pressure maps to attention, critical to warning, and anything else stays ok.
    if (snapshot->memory.pressure == MemoryPressure::warning)
        severity = QuickBoostSeverity::attention;
    else if (snapshot->memory.pressure == MemoryPressure::critical)
        severity = QuickBoostSeverity::warning;
    return {.kind = QuickBoostFindingKind::performance,
            .primaryMetric = QStringLiteral("RAM %1%").arg(memoryPercent(snapshot->memory)),
            .detail = platform::countedText(std::int64_t(count), "background item", "background items") +
                      QStringLiteral(" \u00B7 top: ") + top,
            .actionable = snapshot->memory.pressure != MemoryPressure::normal,
            .actionLabel = QStringLiteral("Free up RAM"),
            .severity = severity};
}

QuickBoostFinding QuickBoostFinding::hygiene(const std::optional<PerformanceSnapshot>& snapshot)
{
    if (!snapshot)
        return notInspected(QuickBoostFindingKind::hygiene);
    const int suspicious = snapshot->suspiciousLaunchAgentCount();
    // A count of zero or below reads OK.
    if (suspicious <= 0) {
        return {.kind = QuickBoostFindingKind::hygiene,
                .primaryMetric = QStringLiteral("OK"),
                .detail = QStringLiteral("No suspicious background items found."),
                .actionable = false,
                .actionLabel = dash,
                .severity = QuickBoostSeverity::ok};
    }
    // Any positive count gives warning severity and a Review action, for example "2 suspicious".
    return {.kind = QuickBoostFindingKind::hygiene,
            .primaryMetric = QStringLiteral("%1 suspicious").arg(suspicious),
            .detail = QStringLiteral("Services and timers from unfamiliar locations."),
            .actionable = true,
            .actionLabel = QStringLiteral("Review"),
            .severity = QuickBoostSeverity::warning};
}

QString QuickBoostFinding::junkDetail(const cleanup::CleanupState& state)
{
    QStringList names;
    // Only a Ready state yields names, so any other state gives an empty string. Categories
    // without nodes are skipped, and the rest keep the order of the results.
    if (const auto* ready = state.as<cleanup::CleanupState::Ready>()) {
        for (const auto& [category, nodes] : ready->results)
            if (!nodes.empty())
                names << capitalised(cleanup::describe(category).name);
    }
    return names.join(QStringLiteral(" \u00B7 "));
}

}  // namespace ormelin::system
