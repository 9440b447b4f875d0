/*
 * Checks the Dashboard's parts one at a time: the health score built from storage, memory and
 * battery readings, the JSON forms of the score history and the weekly figures, the start-of-week
 * calculation, and DashboardCoordinator itself. The coordinator tests build it from a
 * TestEnvironment, a UserDefaults over the same environment, and FakeReadings probes. A test can
 * therefore seed stored keys before make(), change readings afterwards, and read back what the
 * coordinator wrote. Each coordinator uses the UTC, Monday-first calendar while the clock stands
 * at test::wednesday, so its current week begins at test::monday.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>

#include <QTest>

#include "dashboard_week.h"
#include "platform/user_defaults.h"
#include "support/tmpfs_mount.h"
#include "support/test_environment.h"
#include "system/dashboard_coordinator.h"
#include "system/health_history.h"

namespace ormelin::system {
namespace {

using namespace std::chrono;
using test::monday;
using test::utcMonday;
using test::wednesday;
using Memory = SystemProbe::Memory;
using Battery = SystemProbe::Battery;
using Storage = SystemProbe::Storage;

// A percent of -1 marks a machine with no battery; the score table expects such a reading to
// report batteryHealth -1 and to leave the battery out of the score.
const Battery noBattery{.percent = -1, .isCharging = false, .cycleCount = -1, .health = 0};

TEST(HealthSnapshot, ScoreTable)
{
    struct Case {
        const char* name;
        Storage storage;
        Memory memory;
        Battery battery;
        int score;
        int batteryHealth;
    };
    const Battery healthy{.percent = 80, .isCharging = false, .cycleCount = 10, .health = 100};
    // Without a battery the score is 100 × (free storage share × 0.6 + free memory share × 0.4),
    // rounded half up: {425, 1000} with idle memory gives 0.575 × 0.6 + 0.4 = 0.745, so 75. A
    // battery whose health is 0 scores as if absent but still reports 0. The result is held within
    // 0..100, so a health of 150, or storage used beyond its total, stops at a bound.
    const Case cases[] = {
        {"half used, battery at full health", {50, 100}, {50, 100}, healthy, 60, 100},
        {"half used, no battery", {50, 100}, {50, 100}, noBattery, 50, -1},
        {"battery without reported health", {50, 100}, {50, 100}, {.percent = 80, .health = 0}, 50, 0},
        {"exact half rounds up (74.5)", {425, 1000}, {0, 1000}, noBattery, 75, -1},
        {"exact half with battery (74.5)", {0, 1000}, {250, 1000}, {.percent = 50, .health = 10}, 75, 10},
        {"above one is held at 100", {0, 100}, {0, 100}, {.percent = 50, .health = 150}, 100, 150},
        {"below zero is held at 0", {200, 100}, {100, 100}, noBattery, 0, -1},
        {"unreadable volume and memory count as free", {0, 1}, {0, 0}, noBattery, 100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto health = HealthSnapshot::compute(c.storage, c.memory, c.battery);
        EXPECT_EQ(health.score, c.score);
        EXPECT_EQ(health.batteryHealth, c.batteryHealth);
    }
    // Without an available figure a share is used / total: 25 / 100 and 3 / 4.
    const auto fractions = HealthSnapshot::compute({25, 100}, {3, 4}, noBattery);
    EXPECT_DOUBLE_EQ(fractions.storageFraction, 0.25);
    EXPECT_DOUBLE_EQ(fractions.memoryFraction, 0.75);
    // Blocks reserved for the superuser count neither as used nor as free, as in df.
    const auto reserved = HealthSnapshot::compute({.used = 25, .total = 200, .available = 75}, {0, 4}, noBattery);
    // With an available figure the share is used / (used + available): 25 / (25 + 75) = 0.25,
    // although the total is 200.
    EXPECT_DOUBLE_EQ(reserved.storageFraction, 0.25);
    EXPECT_EQ(reserved.score, 85);  // 0.75 × 0.6 + 1 × 0.4
    // A total of zero or below gives a share of 0 whatever the used figure, which is why an
    // unreadable reading counts as free and scores 100.
    const auto empty = HealthSnapshot::compute({5, 0}, {5, -1}, noBattery);
    EXPECT_EQ(empty.storageFraction, 0);
    EXPECT_EQ(empty.memoryFraction, 0);
}

TEST(HealthHistory, StoredForm)
{
    struct Case {
        QByteArray json;
        std::optional<std::vector<int>> scores;
    };
    // Only a JSON array of whole numbers that fit an int decodes, and 80.0 counts as 80. A
    // fraction, a string, a null, a number beyond int range, an object, text that is not JSON, and
    // empty input each give nullopt rather than part of a list.
    const Case cases[] = {
        {"[]", std::vector<int>{}},
        {"[80,75,90]", std::vector<int>{80, 75, 90}},
        {"[80.0]", std::vector<int>{80}},
        {"[80.5]", std::nullopt},
        {"[\"80\"]", std::nullopt},
        {"[80,null]", std::nullopt},
        {"[99999999999]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        EXPECT_EQ(HealthHistory::fromJson(c.json), c.scores);
    }
    EXPECT_EQ(HealthHistory::toJson({1, 2, 3}), QByteArray("[1,2,3]"));
    EXPECT_EQ(HealthHistory::toJson({}), QByteArray("[]"));
}

// Probes that read from values the test changes.
struct FakeReadings {
    Storage storage{50, 100};
    Memory memory{50, 100, Memory::Pressure::normal};
    Battery battery = noBattery;
    QString uptime = QStringLiteral("1h 0m");
    // Only the storage probe counts, once per reading taken, so a test can tell whether a refresh
    // ran.
    int reads = 0;

    // The lambdas capture this, so the FakeReadings must outlive every coordinator built from
    // them; the fixture member does, because the tests destroy their coordinators first.
    DashboardCoordinator::Probes probes()
    {
        return {
            .storage = [this] { ++reads; return storage; },
            .memory = [this] { return memory; },
            .battery = [this] { return battery; },
            .uptime = [this] { return uptime; },
        };
    }
};

// defaults is built over the same environment as the coordinators, so it seeds and reads back the
// same stored keys.
class DashboardCoordinatorTest : public ::testing::Test {
protected:
    ormelin::test::TestEnvironment env;
    FakeReadings readings;
    platform::UserDefaults defaults{env.environment()};

    DashboardCoordinatorTest() { env.setNow(wednesday); }

    std::unique_ptr<DashboardCoordinator> make()
    {
        return std::make_unique<DashboardCoordinator>(env.environment(), readings.probes(), utcMonday);
    }
    std::vector<int> storedHistory()
    {
        auto data = defaults.data(DashboardCoordinator::historyKey);
        // Returns an empty list when nothing is stored and {-1} when something is stored but does
        // not decode, so a missing history can be told from a broken one.
        return data ? HealthHistory::fromJson(*data).value_or(std::vector<int>{-1}) : std::vector<int>{};
    }
};

// Construction alone reads every probe, then appends and stores one score: half storage, half
// memory and a battery at health 100 give 60. The weekly figures start fresh at monday because
// nothing is stored, and no timer runs before startRefreshing.
TEST_F(DashboardCoordinatorTest, CreationReadsProbesAndStoresTheFirstScore)
{
    readings.battery = {.percent = 90, .isCharging = true, .cycleCount = 12, .health = 100};
    auto dashboard = make();
    EXPECT_EQ(dashboard->health().score, 60);
    EXPECT_EQ(dashboard->storage(), (Storage{50, 100}));
    EXPECT_EQ(dashboard->battery().cycleCount, 12);
    EXPECT_EQ(dashboard->uptime(), "1h 0m");
    EXPECT_EQ(dashboard->healthHistory(), std::vector<int>{60});
    EXPECT_EQ(storedHistory(), std::vector<int>{60});
    EXPECT_TRUE(dashboard->activity().empty());
    EXPECT_EQ(dashboard->weekly(), WeeklyStats::freshWeek(monday));
    EXPECT_FALSE(dashboard->isRefreshing());
}

TEST_F(DashboardCoordinatorTest, StoredHistoryIsKeptToThirtyScores)
{
    struct Case {
        const char* name;
        QByteArray stored;
        std::vector<int> expected;
    };
    std::vector<int> forty(40);
    std::iota(forty.begin(), forty.end(), 0);
    const std::vector<int> thirty(forty.begin(), forty.begin() + 30);
    // lastOf adds the 50 that the default readings score at creation and keeps the newest keep
    // values. Thirty stored scores become 1..29 and 50; forty become 11..39 and 50.
    auto lastOf = [](std::vector<int> scores, std::size_t keep) {
        scores.push_back(50);
        return std::vector<int>(scores.end() - std::ptrdiff_t(keep), scores.end());
    };
    const Case cases[] = {
        {"thirty plus one drops the oldest", HealthHistory::toJson(thirty), lastOf(thirty, 30)},
        {"more than thirty are cut at creation", HealthHistory::toJson(forty), lastOf(forty, 30)},
        {"a short history grows", "[70,71]", {70, 71, 50}},
        {"not JSON is overwritten", "garbage", {50}},
        {"wrong shape is overwritten", "{\"scores\":[1]}", {50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's defaults carry over between cases, so each case overwrites the key before
        // it makes a new coordinator.
        defaults.setData(DashboardCoordinator::historyKey, c.stored);
        auto dashboard = make();
        EXPECT_EQ(dashboard->healthHistory(), c.expected);
        EXPECT_EQ(storedHistory(), c.expected);
    }
}

// A score that cannot be written (the settings' disk is full) is not passed over: the
// coordinator says so, and the Dashboard shows that its record was not saved.
TEST_F(DashboardCoordinatorTest, AHistoryThatCannotBeSavedIsReported)
{
    // Mounts a small tmpfs over the home's .config, where the settings are written, so that
    // filling it makes saves fail; without mount rights the test is skipped.
    ormelin::test::TmpfsMount disk(env.home() / ".config");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    auto dashboard = make();
    EXPECT_FALSE(dashboard->historyNotSaved());
    disk.fill();
    // startRefreshing takes one reading at once, and its save fails on the full disk;
    // stopRefreshing keeps later ticks from running.
    dashboard->startRefreshing();
    dashboard->stopRefreshing();
    EXPECT_TRUE(dashboard->historyNotSaved());
    // The failed save still leaves the new score in memory, beside the one taken at creation.
    EXPECT_EQ(dashboard->healthHistory().size(), 2u);
}

TEST_F(DashboardCoordinatorTest, RefreshingAppendsAScoreAtOnceAndOnEveryTick)
{
    auto dashboard = make();
    dashboard->setRefreshInterval(10ms);
    // Fully free storage with half-used memory scores 0.6 + 0.5 × 0.4 = 0.8. The reading that
    // startRefreshing takes at once therefore appends 80 after the creation score of 50.
    readings.storage = {0, 100};
    readings.uptime = QStringLiteral("2h 5m");
    dashboard->startRefreshing();
    EXPECT_EQ(dashboard->healthHistory(), (std::vector<int>{50, 80}));
    EXPECT_EQ(dashboard->uptime(), "2h 5m");
    EXPECT_EQ(dashboard->storage(), (Storage{0, 100}));
    EXPECT_TRUE(dashboard->isRefreshing());

    // Waits up to ten seconds for at least two timer ticks, then checks that each tick's score was
    // stored as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard->healthHistory().size() >= 4; }, 10'000));
    EXPECT_EQ(storedHistory(), dashboard->healthHistory());

    // Starting again replaces the timer instead of adding a second one.
    dashboard->startRefreshing();
    EXPECT_EQ(dashboard->findChildren<QTimer*>().size(), 1);

    dashboard->stopRefreshing();
    EXPECT_FALSE(dashboard->isRefreshing());
    // Stopping drops the timer instead of only pausing it.
    EXPECT_EQ(dashboard->refreshTimer(), nullptr);
    const auto count = dashboard->healthHistory().size();
    QTest::qWait(50);  // nothing is to happen: many intervals of the stopped timer
    EXPECT_EQ(dashboard->healthHistory().size(), count);
}

TEST_F(DashboardCoordinatorTest, ReleasedWhileRefreshingStopsTheTimer)
{
    auto dashboard = make();
    dashboard->setRefreshInterval(5ms);
    dashboard->startRefreshing();
    // Taken after startRefreshing, which reads once by itself, so only a timer tick could change
    // the count.
    const int readsBefore = readings.reads;
    // The readings stay alive after the coordinator is destroyed, so a tick that outlived it would
    // still raise reads.
    dashboard.reset();
    QTest::qWait(30);  // nothing is to happen: many intervals of the released timer
    EXPECT_EQ(readings.reads, readsBefore);
}

TEST_F(DashboardCoordinatorTest, WeeklyRecordIsReadAndRolledOverButNeverWritten)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> stored;
        WeeklyStats expected;
    };
    const WeeklyStats thisWeek{.bytesFreed = 5'000'000'000, .scansRun = 3, .threatsFound = 1, .weekStartedAt = monday};
    const WeeklyStats lastWeek{.bytesFreed = 7, .scansRun = 2, .threatsFound = 0, .weekStartedAt = monday - days(7)};
    const WeeklyStats nextWeek{.bytesFreed = 9, .scansRun = 1, .threatsFound = 4, .weekStartedAt = monday + days(7)};
    const auto fresh = WeeklyStats::freshWeek(monday);
    // A stored week that began before this week's monday starts over, and a later one is kept as
    // it is. A record missing weekStartedAt, or one that is not JSON, gives a fresh week.
    const Case cases[] = {
        {"nothing stored", std::nullopt, fresh},
        {"this week", thisWeek.toJson(), thisWeek},
        {"last week starts over", lastWeek.toJson(), fresh},
        {"a future week is left alone", nextWeek.toJson(), nextWeek},
        {"missing key", R"({"bytesFreed":1,"scansRun":2,"threatsFound":3})", fresh},
        {"not JSON", "\x01\x02", fresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own environment, so "nothing stored" starts with no key and nothing
        // from the fixture's defaults leaks in.
        ormelin::test::TestEnvironment caseEnv;
        caseEnv.setNow(wednesday);
        platform::UserDefaults caseDefaults(caseEnv.environment());
        if (c.stored)
            caseDefaults.setData(DashboardCoordinator::weeklyKey, *c.stored);
        DashboardCoordinator dashboard(caseEnv.environment(), readings.probes(), utcMonday);
        EXPECT_EQ(dashboard.weekly(), c.expected);
        // Reading and rolling over happen in memory only: the stored bytes stay as they were, and
        // an absent key stays absent.
        EXPECT_EQ(caseDefaults.data(DashboardCoordinator::weeklyKey), c.stored);
    }
}

TEST_F(DashboardCoordinatorTest, ActivityListDecodesWholeOrNotAtAll)
{
    // One id in upper case and one in lower case, one whole date and one fractional date; both
    // entries must decode.
    const QByteArray good =
        R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":757382400,"module":"Deep Clean",)"
        R"("title":"Cleaned","detail":"1.2 GB","symbol":"sparkles"},)"
        R"({"id":"0b5e9a3c-1111-4222-8333-944455556666","date":757382400.5,"module":"Apps",)"
        R"("title":"Removed","detail":"Foo","symbol":"trash"}])";
    defaults.setData(DashboardCoordinator::activityKey, good);
    auto dashboard = make();
    ASSERT_EQ(dashboard->activity().size(), 2u);
    const auto& first = dashboard->activity()[0];
    EXPECT_EQ(first.id, QUuid::fromString(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));
    // 757382400 is 8766 days of 86400 seconds, the days from 2001-01-01 to 2025-01-01, so stored
    // dates count seconds from 2001-01-01, as weekStartedAt 0 shows further down.
    EXPECT_EQ(first.date, sys_days{2025y / 1 / 1});
    EXPECT_EQ(first.module, "Deep Clean");
    EXPECT_EQ(first.symbol, "sparkles");
    EXPECT_EQ(dashboard->activity()[1].module, "Apps");

    // Each bad list fails on one point: an id that is not a UUID or is wrapped in braces, a date
    // that is not a number, a missing symbol, an object instead of an array, or invalid JSON. Each
    // one leaves the activity empty.
    for (const QByteArray& bad : {
             QByteArray(R"([{"id":"not-a-uuid","date":1,"module":"m","title":"t","detail":"d","symbol":"s"}])"),
             QByteArray(R"([{"id":"{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}","date":1,"module":"m","title":"t","detail":"d","symbol":"s"}])"),
             QByteArray(R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":"today","module":"m","title":"t","detail":"d","symbol":"s"}])"),
             QByteArray(R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":1,"module":"m","title":"t","detail":"d"}])"),
             QByteArray("{}"),
             QByteArray("[,]"),
         }) {
        SCOPED_TRACE(bad.toStdString());
        defaults.setData(DashboardCoordinator::activityKey, bad);
        EXPECT_TRUE(make()->activity().empty());
    }
}

TEST(WeeklyStats, StoredFormRoundTripsAndRejectsBadFields)
{
    const WeeklyStats stats{.bytesFreed = 9'000'000'000'000, .scansRun = 12, .threatsFound = 2,
                            .weekStartedAt = sys_days{2025y / 1 / 6}};
    EXPECT_EQ(WeeklyStats::fromJson(stats.toJson()), stats);
    // A weekStartedAt of 0 is 2001-01-01, the day that stored dates count from.
    EXPECT_EQ(WeeklyStats::fromJson(R"({"bytesFreed":0,"scansRun":0,"threatsFound":0,"weekStartedAt":0})"),
              WeeklyStats::freshWeek(sys_days{2001y / 1 / 1}));
    // A missing field, a field of the wrong type, a fractional count, or a top-level array each
    // gives nullopt.
    for (const char* bad : {
             R"({"scansRun":0,"threatsFound":0,"weekStartedAt":0})",
             R"({"bytesFreed":0,"threatsFound":0,"weekStartedAt":0})",
             R"({"bytesFreed":0,"scansRun":0,"weekStartedAt":0})",
             R"({"bytesFreed":0,"scansRun":0,"threatsFound":0})",
             R"({"bytesFreed":"0","scansRun":0,"threatsFound":0,"weekStartedAt":0})",
             R"({"bytesFreed":0,"scansRun":1.5,"threatsFound":0,"weekStartedAt":0})",
             R"({"bytesFreed":0,"scansRun":0,"threatsFound":0,"weekStartedAt":"2025-01-06"})",
             R"([0,0,0,0])",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(WeeklyStats::fromJson(bad), std::nullopt);
    }
}

TEST(WeeklyStats, StartOfWeekFollowsTheCalendar)
{
    struct Case {
        const char* name;
        sys_seconds now;
        WeekCalendar calendar;
        sys_seconds start;
    };
    const WeekCalendar utcSunday{.firstDayOfWeek = Qt::Sunday, .timeZone = QTimeZone::utc()};
    const WeekCalendar plusTen{.firstDayOfWeek = Qt::Monday, .timeZone = QTimeZone(10 * 3600)};
    // With Sunday first, the week of Wednesday 2025-01-08 starts on Sunday 2025-01-05. The exact
    // start instant belongs to its own week, and one second earlier belongs to the week before.
    // Ten hours east, the week starts at local Monday 00:00, which is Sunday 14:00 UTC.
    const Case cases[] = {
        {"midweek", wednesday, utcMonday, monday},
        {"Sunday first", wednesday, utcSunday, sys_days{2025y / 1 / 5}},
        {"at the very start", monday, utcMonday, monday},
        {"a second before", monday - 1s, utcMonday, monday - days(7)},
        // Sunday 20:00 UTC is already Monday 06:00 ten hours east.
        {"time zone", sys_days{2025y / 1 / 5} + 20h, plusTen, sys_days{2025y / 1 / 5} + 14h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeeklyStats::startOfWeek(c.now, c.calendar), c.start);
    }
}

TEST(WeeklyStats, RollOver)
{
    const WeeklyStats stats{.bytesFreed = 1, .scansRun = 2, .threatsFound = 3, .weekStartedAt = monday};
    // rolledOver resets only when the given start is later than the stored one; the same or an
    // earlier start keeps every counter.
    EXPECT_EQ(stats.rolledOver(monday), stats);
    EXPECT_EQ(stats.rolledOver(monday - days(7)), stats);
    EXPECT_EQ(stats.rolledOver(monday + days(7)), WeeklyStats::freshWeek(monday + days(7)));
}

}  // namespace
}  // namespace ormelin::system
