/*
 * Checks how Quick Boost findings are built for junk, performance and background hygiene, from
 * cleanup states and performance snapshots. Each test is a table of cases compared against a whole
 * expected QuickBoostFinding, so every field is checked at once. The helpers make junk nodes,
 * Ready states and snapshots with known contents. The byte formatter passed to the junk finding is
 * replaced by one whose output shows exactly which byte count reached the value text. A last test
 * checks a kind's raw value and how QuickBoostState values compare.
 */
#include <gtest/gtest.h>

#include "system/quick_boost_finding.h"
#include "system/quick_boost_state.h"

namespace ormelin::system {
namespace {

using cleanup::CleanupCategory;
using cleanup::CleanupState;
using cleanup::JunkNode;
using Source = QuickBoostFinding::JunkSource;

// Findings show this em dash in place of a value or an action when there is none.
const QString dash = QStringLiteral("\u2014");

// Byte formatter handed to QuickBoostFinding::junk: it wraps the raw count in angle brackets, so 5
// becomes "<5>" and the expected value text shows which count was formatted.
QString fileText(std::int64_t bytes)
{
    return QStringLiteral("<%1>").arg(bytes);
}

// A node already selected for cleaning; only its size and selection differ between the helpers
// below.
JunkNode leaf(std::int64_t size)
{
    return JunkNode{.url = "/nowhere", .displayName = "x", .sizeBytes = size, .isSelected = true};
}

// Found but not selected: the state for junk that exists yet has nothing to clean.
JunkNode unselected(std::int64_t size)
{
    auto node = leaf(size);
    node.isSelected = false;
    return node;
}

CleanupState readyWith(cleanup::ScanResult results)
{
    return CleanupState::Ready{std::move(results)};
}

TEST(QuickBoostFinding, JunkTable)
{
    // The byte total is given apart from the state, so a case can probe size thresholds without
    // building nodes of that size; source says whether an error came from a scan or from a clean.
    struct Case {
        const char* name;
        CleanupState state;
        std::int64_t bytes;
        Source source;
        QuickBoostFinding expected;
    };
    // One selected byte in Downloads: enough for "something selected", while each case supplies
    // its own byte total.
    const auto ready = readyWith({{CleanupCategory::downloads, {leaf(1)}}});
    // Expected fields, in order: kind, value text, detail text, a flag, action text, severity.
    // Exactly 1'000'000'000 bytes stays at attention and one byte more is warning, so the
    // threshold is strictly above a billion. A scan error gets "Scan failed: " in front of its
    // message, while a clean error shows its message unchanged. A default state reads the same as
    // an empty Ready one.
    const Case cases[] = {
        {"nothing found", readyWith({}), 0, Source::scan,
         {QuickBoostFindingKind::junk, "OK", "Nothing to clean.", false, dash, QuickBoostSeverity::ok}},
        {"exactly a billion bytes", ready, 1'000'000'000, Source::scan,
         {QuickBoostFindingKind::junk, "<1000000000>", "Downloads", true, "Clean", QuickBoostSeverity::attention}},
        {"one byte more", ready, 1'000'000'001, Source::scan,
         {QuickBoostFindingKind::junk, "<1000000001>", "Downloads", true, "Clean", QuickBoostSeverity::warning}},
        {"one byte", ready, 1, Source::scan,
         {QuickBoostFindingKind::junk, "<1>", "Downloads", true, "Clean", QuickBoostSeverity::attention}},
        {"scan failed", CleanupState::Error{"Permission denied"}, 0, Source::scan,
         {QuickBoostFindingKind::junk, dash, "Scan failed: Permission denied", false, dash,
          QuickBoostSeverity::attention}},
        {"clean failed", CleanupState::Error{"Failed to move items to Trash: gone"}, 0, Source::clean,
         {QuickBoostFindingKind::junk, dash, "Failed to move items to Trash: gone", false, dash,
          QuickBoostSeverity::attention}},
        // Found but none of it selected (held back by a rule, left by a clean): no Clean.
        {"nothing selected", readyWith({{CleanupCategory::downloads, {unselected(5)}}}), 5, Source::scan,
         {QuickBoostFindingKind::junk, "<5>", "Nothing is selected to clean.", false, dash, QuickBoostSeverity::ok}},
        {"not scanned", CleanupState{}, 0, Source::scan,
         {QuickBoostFindingKind::junk, "OK", "Nothing to clean.", false, dash, QuickBoostSeverity::ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The junk finding takes the state, the byte total, the formatter and the source, in that
        // order.
        EXPECT_EQ(QuickBoostFinding::junk(c.state, c.bytes, fileText, c.source), c.expected);
    }
}

TEST(QuickBoostFinding, JunkDetailNamesCategoriesWithNodes)
{
    // Only categories with at least one node are named, so the empty trashBins entry is left out.
    const auto state = readyWith({{CleanupCategory::systemJunk, {leaf(5)}},
                                  {CleanupCategory::downloads, {leaf(7)}},
                                  {CleanupCategory::trashBins, {}}});
    const auto detail = QuickBoostFinding::junkDetail(state);
    // Both orders are accepted because the order of the categories in the result is not fixed.
    EXPECT_TRUE(detail == "Systemjunk \u00B7 Downloads" || detail == "Downloads \u00B7 Systemjunk") << detail.toStdString();
    EXPECT_EQ(QuickBoostFinding::junkDetail(readyWith({{CleanupCategory::xcodeJunk, {leaf(1)}}})), "Xcodejunk");
    // A state that is not Ready has no categories to name, so the detail is empty.
    EXPECT_EQ(QuickBoostFinding::junkDetail(CleanupState::Error{"x"}), "");
}

ProcessInfoItem process(QString name)
{
    ProcessInfoItem item;
    item.name = std::move(name);
    return item;
}

LaunchAgentItem launchAgent(bool suspicious)
{
    LaunchAgentItem item;
    item.isSuspicious = suspicious;
    return item;
}

// Every snapshot has two processes with Safari first, two login items and one launch agent, so the
// background count is 2 + 1 = 3.
PerformanceSnapshot snapshot(std::uint64_t used, std::uint64_t total, MemoryPressure pressure)
{
    PerformanceSnapshot s;
    s.memory = MemoryStats{.totalBytes = total, .usedBytes = used, .pressure = pressure};
    s.topProcesses = {process("Safari"), process("Mail")};
    s.loginItems = {LoginItem{}, LoginItem{}};
    s.launchAgents = {launchAgent(false)};
    return s;
}

TEST(QuickBoostFinding, PerformanceTable)
{
    struct Case {
        const char* name;
        std::optional<PerformanceSnapshot> snapshot;
        QuickBoostFinding expected;
    };
    // With no processes, "top:" falls back to the em dash.
    auto noProcesses = snapshot(1, 2, MemoryPressure::normal);
    noProcesses.topProcesses.clear();
    // With no login items only the one launch agent is left, which gives the singular "1
    // background item".
    auto oneItem = snapshot(1, 2, MemoryPressure::normal);
    oneItem.loginItems.clear();
    // The RAM share is rounded half up: 1 of 8 is 12.5%, shown as 13%, and 745 of 1000 is 74.5%,
    // shown as 75%. A zero total shows 0% instead of dividing by zero. Severity follows the
    // pressure, not the share: normal gives ok even at 50%, warning gives attention and critical
    // gives warning. "Free up RAM" is always the action text.
    const Case cases[] = {
        {"not inspected", std::nullopt,
         {QuickBoostFindingKind::performance, dash, "Not inspected.", false, dash, QuickBoostSeverity::ok}},
        {"normal pressure keeps its label", snapshot(1, 8, MemoryPressure::normal),
         {QuickBoostFindingKind::performance, "RAM 13%", "3 background items \u00B7 top: \u201CSafari\u201D", false, "Free up RAM",
          QuickBoostSeverity::ok}},
        {"warning", snapshot(745, 1000, MemoryPressure::warning),
         {QuickBoostFindingKind::performance, "RAM 75%", "3 background items \u00B7 top: \u201CSafari\u201D", true, "Free up RAM",
          QuickBoostSeverity::attention}},
        {"critical", snapshot(95, 100, MemoryPressure::critical),
         {QuickBoostFindingKind::performance, "RAM 95%", "3 background items \u00B7 top: \u201CSafari\u201D", true, "Free up RAM",
          QuickBoostSeverity::warning}},
        {"no memory total", snapshot(5, 0, MemoryPressure::normal),
         {QuickBoostFindingKind::performance, "RAM 0%", "3 background items \u00B7 top: \u201CSafari\u201D", false, "Free up RAM",
          QuickBoostSeverity::ok}},
        {"no processes", noProcesses,
         {QuickBoostFindingKind::performance, "RAM 50%", "3 background items \u00B7 top: \u2014", false, "Free up RAM",
          QuickBoostSeverity::ok}},
        {"one background item", oneItem,
         {QuickBoostFindingKind::performance, "RAM 50%", "1 background item \u00B7 top: \u201CSafari\u201D", false, "Free up RAM",
          QuickBoostSeverity::ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickBoostFinding::performance(c.snapshot), c.expected);
    }
}

TEST(QuickBoostFinding, HygieneTable)
{
    // Adds count suspicious agents plus one that is not suspicious, so the figure shown must count
    // only the flagged ones.
    auto withSuspicious = [](int count) {
        auto s = snapshot(1, 2, MemoryPressure::normal);
        s.launchAgents.clear();
        for (int i = 0; i < count; ++i)
            s.launchAgents.push_back(launchAgent(true));
        s.launchAgents.push_back(launchAgent(false));
        return s;
    };
    struct Case {
        const char* name;
        std::optional<PerformanceSnapshot> snapshot;
        QuickBoostFinding expected;
    };
    // Any suspicious item makes the finding a warning with "Review"; none gives "OK" with no
    // action.
    const Case cases[] = {
        {"not inspected", std::nullopt,
         {QuickBoostFindingKind::hygiene, dash, "Not inspected.", false, dash, QuickBoostSeverity::ok}},
        {"none suspicious", withSuspicious(0),
         {QuickBoostFindingKind::hygiene, "OK", "No suspicious background items found.", false, dash,
          QuickBoostSeverity::ok}},
        {"five suspicious", withSuspicious(5),
         {QuickBoostFindingKind::hygiene, "5 suspicious", "Services and timers from unfamiliar locations.", true, "Review",
          QuickBoostSeverity::warning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickBoostFinding::hygiene(c.snapshot), c.expected);
    }
}

TEST(QuickBoostFinding, KindsAndStates)
{
    // The raw value is the enumerator's lowercase name.
    EXPECT_EQ(rawValue(QuickBoostFindingKind::performance), "performance");
    // States compare by their payload: scanning by its text, cared by both of its numbers.
    EXPECT_EQ(QuickBoostState::scanning("a"), QuickBoostState::scanning("a"));
    EXPECT_NE(QuickBoostState::scanning("a"), QuickBoostState::scanning("b"));
    EXPECT_NE(QuickBoostState::cared(1, 2), QuickBoostState::cared(1, 3));
    EXPECT_NE(QuickBoostState::ready(), QuickBoostState::caring());
}

}  // namespace
}  // namespace ormelin::system
