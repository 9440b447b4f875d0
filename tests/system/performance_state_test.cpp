/*
 * Tests the performance snapshot and state values. The snapshot counts its suspicious launch
 * agents and compares equal field by field. The state is built from factory functions, exposes
 * what its kind holds through accessors, and compares only the phase and the error text.
 */
#include <gtest/gtest.h>

#include "system/performance_state.h"

namespace ormelin::system {
namespace {

// Every item gets the same label, so two items differ only in the suspicious flag.
LaunchAgentItem agentItem(bool suspicious)
{
    LaunchAgentItem item;
    item.label = QStringLiteral("x");
    item.isSuspicious = suspicious;
    return item;
}

TEST(PerformanceSnapshot, CountsSuspiciousLaunchAgents)
{
    PerformanceSnapshot snapshot;
    EXPECT_EQ(snapshot.suspiciousLaunchAgentCount(), 0);
    // Two of the three are flagged, and the count stays 2 when the order changes: it follows the
    // flag, not the position.
    snapshot.launchAgents = {agentItem(false), agentItem(true), agentItem(true)};
    EXPECT_EQ(snapshot.suspiciousLaunchAgentCount(), 2);
    snapshot.launchAgents = {agentItem(true), agentItem(false), agentItem(true)};
    EXPECT_EQ(snapshot.suspiciousLaunchAgentCount(), 2);
}

TEST(PerformanceSnapshot, EqualOnlyWhenEveryFieldIs)
{
    ProcessInfoItem a{.id = 1, .name = QStringLiteral("a")};
    ProcessInfoItem b{.id = 2, .name = QStringLiteral("b")};
    PerformanceSnapshot one;
    one.topProcesses = {a, b};
    auto same = one;
    EXPECT_EQ(one, same);

    auto later = one;
    later.capturedAt += std::chrono::seconds(1);
    EXPECT_NE(one, later);

    auto reordered = one;
    // The same processes in another order are unequal, so the list is compared in order.
    reordered.topProcesses = {b, a};
    EXPECT_NE(one, reordered);
}

TEST(PerformanceState, ComparesThePhaseAndErrorTextOnly)
{
    PerformanceSnapshot a, b;
    b.cpu.usage = 0.5;
    const auto starting = PerformanceState::scanning({.stage = QStringLiteral("Starting…"), .fraction = 0});
    const auto reading = PerformanceState::scanning({.stage = QStringLiteral("Reading memory…"), .fraction = 0.05});

    // The stage texts and fractions differ, yet the states are equal; the two ready snapshots
    // below differ too and are still equal.
    EXPECT_EQ(starting, reading);
    EXPECT_EQ(PerformanceState::ready(a), PerformanceState::ready(b));
    EXPECT_EQ(PerformanceState::error(QStringLiteral("x")), PerformanceState::error(QStringLiteral("x")));
    EXPECT_EQ(PerformanceState::error(QString()), PerformanceState::error(QString()));
    EXPECT_NE(PerformanceState::error(QStringLiteral("x")), PerformanceState::error(QStringLiteral("y")));
    EXPECT_EQ(PerformanceState::idle(), PerformanceState());
    EXPECT_NE(PerformanceState::idle(), starting);
    EXPECT_NE(PerformanceState::ready(a), PerformanceState::error(QStringLiteral("x")));

    EXPECT_EQ(reading.kind(), PerformanceState::Kind::scanning);
    EXPECT_EQ(reading.progress()->fraction, 0.05);
    // The accessors return null for what the kind does not hold: a scanning state has progress but
    // no snapshot.
    EXPECT_EQ(reading.snapshot(), nullptr);
    EXPECT_EQ(PerformanceState::ready(b).snapshot()->cpu.usage, 0.5);
    EXPECT_EQ(*PerformanceState::error(QStringLiteral("x")).errorMessage(), "x");
}

}  // namespace
}  // namespace ormelin::system
