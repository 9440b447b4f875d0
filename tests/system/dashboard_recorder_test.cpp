// The Dashboard's record of what was done: figures of the week and activity entries written
// in the stored forms, read back by a Dashboard opened afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "dashboard_week.h"
#include "platform/user_defaults.h"
#include "support/test_environment.h"
#include "system/dashboard_coordinator.h"
#include "system/dashboard_recorder.h"

namespace ormelin::system {
namespace {

using namespace std::chrono;
using test::monday;
using test::utcMonday;
using test::wednesday;

// Each recorder() call makes a new DashboardRecorder over the same environment, so a figure added
// by one recorder reaches the next only through what was stored.
class DashboardRecorderTest : public ::testing::Test {
protected:
    ormelin::test::TestEnvironment env;
    platform::UserDefaults defaults{env.environment()};

    DashboardRecorderTest() { env.setNow(wednesday); }

    DashboardRecorder recorder() { return DashboardRecorder(env.environment(), utcMonday); }
    DashboardRecorder::Activity activity(const char* title)
    {
        return {.module = "Deep Clean", .title = QString::fromUtf8(title), .detail = "Cleaned 1 MB", .symbol = "sparkles"};
    }
};

// Figures add up across calls and land in the weekly key in its stored form. A coordinator opened
// afterwards with the real system probes reads those figures and the activity list back.
TEST_F(DashboardRecorderTest, FiguresAndEntriesReachTheDashboard)
{
    auto record = recorder();
    record.addFreedBytes(1'000'000);
    record.addFreedBytes(500);
    record.addScan();
    record.addScan();
    record.addThreats(3);
    record.addActivity(activity("First"));
    // Moving the clock gives the second entry its own date, which the coordinator must report.
    env.setNow(wednesday + 1min);
    recorder().addActivity(activity("Second"));

    const auto stored = defaults.data(DashboardCoordinator::weeklyKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(WeeklyStats::fromJson(*stored),
              (WeeklyStats{.bytesFreed = 1'000'500, .scansRun = 2, .threatsFound = 3, .weekStartedAt = monday}));

    DashboardCoordinator dashboard(env.environment(), DashboardCoordinator::Probes::system(env.environment()),
                                   utcMonday);
    EXPECT_EQ(dashboard.weekly().bytesFreed, 1'000'500);
    EXPECT_EQ(dashboard.weekly().scansRun, 2);
    EXPECT_EQ(dashboard.weekly().threatsFound, 3);
    ASSERT_EQ(dashboard.activity().size(), 2u);
    // Newest first, dated when recorded, each with its own id.
    EXPECT_EQ(dashboard.activity()[0].title, "Second");
    EXPECT_EQ(dashboard.activity()[0].date, wednesday + 1min);
    EXPECT_EQ(dashboard.activity()[1].title, "First");
    EXPECT_EQ(dashboard.activity()[1].module, "Deep Clean");
    EXPECT_EQ(dashboard.activity()[1].detail, "Cleaned 1 MB");
    EXPECT_EQ(dashboard.activity()[1].symbol, "sparkles");
    EXPECT_NE(dashboard.activity()[0].id, dashboard.activity()[1].id);
}

TEST_F(DashboardRecorderTest, AWeekThatEndedStartsAfresh)
{
    struct Case {
        const char* name;
        QByteArray stored;
        WeeklyStats expected;
    };
    const auto lastWeek = WeeklyStats{.bytesFreed = 9, .scansRun = 9, .threatsFound = 9, .weekStartedAt = monday - days(7)};
    const auto thisWeek = WeeklyStats{.bytesFreed = 9, .scansRun = 9, .threatsFound = 9, .weekStartedAt = monday};
    // addScan on a stored record from last week, or on one that does not decode, starts this
    // week's figures from zero before it counts the scan; this week's record simply grows.
    const Case cases[] = {
        {"last week's counters are dropped", lastWeek.toJson(),
         {.bytesFreed = 0, .scansRun = 1, .threatsFound = 0, .weekStartedAt = monday}},
        {"this week's counters grow", thisWeek.toJson(),
         {.bytesFreed = 9, .scansRun = 10, .threatsFound = 9, .weekStartedAt = monday}},
        {"an unreadable record starts a fresh week", "{\"bytesFreed\":1}",
         {.bytesFreed = 0, .scansRun = 1, .threatsFound = 0, .weekStartedAt = monday}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.setData(DashboardCoordinator::weeklyKey, c.stored);
        recorder().addScan();
        // A fresh recorder reads the week back from storage, so the result shows what addScan
        // wrote.
        EXPECT_EQ(recorder().weekly(), c.expected);
    }
}

TEST_F(DashboardRecorderTest, NothingIsAddedForNothing)
{
    auto record = recorder();
    record.addFreedBytes(0);
    record.addFreedBytes(-5);
    record.addThreats(0);
    // Zero and negative amounts write nothing, so the weekly key is still absent.
    EXPECT_FALSE(defaults.data(DashboardCoordinator::weeklyKey));
    record.addFreedBytes(std::numeric_limits<std::int64_t>::max());
    // Adding to the largest int64 holds the total there instead of wrapping it.
    record.addFreedBytes(10);
    EXPECT_EQ(record.weekly().bytesFreed, std::numeric_limits<std::int64_t>::max());
}

TEST_F(DashboardRecorderTest, ActivityKeepsTheNewestEntries)
{
    auto record = recorder();
    // Titles are the indices 0 to capacity + 4. The five oldest, 0 to 4, fall out, so the newest,
    // capacity + 4, comes first and 5 comes last.
    for (std::size_t i = 0; i < DashboardRecorder::activityCapacity + 5; ++i)
        record.addActivity(activity(QByteArray::number(qulonglong(i)).constData()));
    const auto list = record.activity();
    ASSERT_EQ(list.size(), DashboardRecorder::activityCapacity);
    EXPECT_EQ(list.front().title, QString::number(DashboardRecorder::activityCapacity + 4));
    EXPECT_EQ(list.back().title, "5");

    // A stored list that does not decode is replaced by the new entry.
    defaults.setData(DashboardCoordinator::activityKey, "[{\"id\":\"not a uuid\"}]");
    record.addActivity(activity("Fresh"));
    ASSERT_EQ(record.activity().size(), 1u);
    EXPECT_EQ(record.activity()[0].title, "Fresh");
}

}  // namespace
}  // namespace ormelin::system
