// What the Tune Up overview tells the advisor: the screen's context and the "Ask AI" one.
#include <gtest/gtest.h>

#include "screens/tuneup/advisor_briefs.h"
#include "support/byte_units.h"

#include <QStringList>

namespace ormelin::screens::tuneup {
namespace {

using ormelin::test::GiB;
using ormelin::test::MiB;

system::PerformanceSnapshot snapshotWith(std::size_t processes)
{
    system::PerformanceSnapshot snapshot;
    // With 8 of 16 GiB used, every snapshot starts at 50 % with a warning pressure.
    snapshot.memory = {.totalBytes = 16 * GiB, .usedBytes = 8 * GiB, .pressure = system::MemoryPressure::warning};
    for (std::size_t i = 0; i < processes; ++i)
        snapshot.topProcesses.push_back({.id = pid_t(100 + i), .name = QStringLiteral("p%1").arg(i), .rssBytes = (i + 1) * 512 * MiB});
    snapshot.loginItems = {{.id = "a", .name = "a"}, {.id = "b", .name = "b"}};
    // Three agents, two of them marked suspicious, give the line "Services and timers: 3
    // (suspicious: 2)".
    snapshot.launchAgents = {{.label = "x", .isSuspicious = true}, {.label = "y", .isSuspicious = true}, {.label = "z"}};
    return snapshot;
}

TEST(TuneUpAdvisor, BeforeAnyInspection)
{
    // With no snapshot, the brief is one sentence instead of six lines.
    const auto context = overviewScreenContext(std::nullopt);
    EXPECT_EQ(context.title, "Performance overview");
    EXPECT_EQ(context.systemBrief, "Module: Performance overview. The user has not run an inspection yet.");
}

TEST(TuneUpAdvisor, ScreenContextDescribesTheSnapshotInSixLines)
{
    const auto context = overviewScreenContext(snapshotWith(2));
    EXPECT_EQ(context.title, "Performance · 50% RAM used");
    EXPECT_EQ(context.systemBrief, "Module: Performance overview\n"
                                   "Memory used: 50% of 16 GB\n"
                                   "Memory pressure: warning\n"
                                   "Top processes: p0 (512 MB), p1 (1 GB)\n"
                                   "Login items: 2\n"
                                   "Services and timers: 3 (suspicious: 2)");
}

TEST(TuneUpAdvisor, PercentRoundsHalvesUpAndTopProcessesStopAtFive)
{
    auto snapshot = snapshotWith(10);
    // 7150 / 10000 = 71.5 %, which rounds up to 72. This assignment also resets pressure to its
    // default, which the brief reads as "normal".
    snapshot.memory = {.totalBytes = 10000, .usedBytes = 7150};  // 71.5 %
    EXPECT_EQ(overviewScreenContext(snapshot).title, "Performance · 72% RAM used");
    snapshot.memory.usedBytes = 7149;                            // 71.49 %
    EXPECT_EQ(overviewScreenContext(snapshot).title, "Performance · 71% RAM used");
    // A total of 0 gives 0 % rather than dividing by zero.
    snapshot.memory = {.totalBytes = 0, .usedBytes = 5};
    EXPECT_EQ(overviewScreenContext(snapshot).title, "Performance · 0% RAM used");

    const auto lines = overviewScreenContext(snapshot).systemBrief.split('\n');
    ASSERT_EQ(lines.size(), 6);
    // Ten processes are in the snapshot, but only the first five are listed.
    EXPECT_EQ(lines[3], "Top processes: p0 (512 MB), p1 (1 GB), p2 (1.5 GB), p3 (2 GB), p4 (2.5 GB)");
    EXPECT_EQ(lines[2], "Memory pressure: normal");
}

TEST(TuneUpAdvisor, WithoutProcessesTheLineEndsAfterItsLabel)
{
    const auto lines = overviewScreenContext(snapshotWith(0)).systemBrief.split('\n');
    ASSERT_EQ(lines.size(), 6);
    // With no processes, the line keeps its label and trailing space.
    EXPECT_EQ(lines[3], "Top processes: ");
}

TEST(TuneUpAdvisor, AskAIContextNamesTheModulePerformance)
{
    const auto snapshot = snapshotWith(1);
    const auto ask = askAIContext(snapshot);
    EXPECT_EQ(ask.title, "Performance snapshot");
    auto screenLines = overviewScreenContext(snapshot).systemBrief.split('\n');
    auto askLines = ask.systemBrief.split('\n');
    ASSERT_EQ(askLines.size(), 6);
    EXPECT_EQ(askLines[0], "Module: Performance");
    // Only the first line differs, so both briefs are compared after dropping it.
    screenLines.removeFirst();
    askLines.removeFirst();
    EXPECT_EQ(askLines, screenLines) << "the rest is the screen's brief";
    EXPECT_FALSE(ask.systemBrief.endsWith('\n'));
    EXPECT_EQ(askAIPrompt(), "What should I do to speed up my computer based on this?");
}

}  // namespace
}  // namespace ormelin::screens::tuneup
