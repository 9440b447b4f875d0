// One reading of the disk and one of the memory for the whole window: the sidebar, Tune Up
// and the Dashboard show the same figures in the same units for the same machine.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "app/sidebar_footer_model.h"
#include "screens/overview/dashboard_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"
#include "system/memory_stats_scanner.h"
#include "system/performance_coordinator.h"
#include "system/system_probe.h"

namespace ormelin::app {
namespace {

using ormelin::test::TestEnvironment;
using ormelin::test::Text;

TEST(ShownFigures, TuneUpAndTheDashboardShowOneMemoryReadingInOneUnit)
{
    TestEnvironment env;
    // 24,682,152 kB of RAM, of which 18,005,000 kB are available.
    env.addProc({"meminfo", Text{"MemTotal: 24682152 kB\nMemFree: 6637000 kB\nMemAvailable: 18005000 kB\n"
                                 "Inactive: 500000 kB\n"}});
    const auto memory = system::MemoryStatsScanner(QStringLiteral("Memory")).scan(env.environment());
    const auto probe = system::SystemProbe::memory(env.environment());
    const auto gauge = screens::overview::memoryGauge(probe);
    EXPECT_EQ(screens::tuneup::usedOfTotalText(memory), "6.37 GB of 23.54 GB");
    EXPECT_EQ(gauge.detail, screens::tuneup::usedOfTotalText(memory));
    EXPECT_EQ(gauge.valueText, screens::tuneup::ramCell(memory).value);
}

// Tune Up reads the volume that holds the home folder, as the sidebar and the Dashboard do,
// and all three show df's Use% of it.
TEST(ShownFigures, EveryDiskFigureIsOneReadingOfTheHomeVolume)
{
    TestEnvironment env;
    ormelin::test::TmpfsMount home(env.base() / "home on its own volume");
    if (!home.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    ormelin::test::writeFixtureEntry(home.path(), {"data.bin", 3 * ormelin::test::MiB});
    env.addProc({"meminfo", Text{"MemTotal: 1000 kB\nMemAvailable: 500 kB\n"}});
    env.addProc({"stat", Text{"cpu 1 0 1 8\ncpu0 1 0 1 8\n"}});
    auto environment = env.environment();
    environment.home = home.path();

    system::PerformanceCoordinator tuneUp(environment);
    tuneUp.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tuneUp.isInspecting(); }, 10'000));
    ASSERT_TRUE(tuneUp.snapshot());
    const auto disk = tuneUp.snapshot()->disk;
    const auto storage = system::SystemProbe::storage(environment);
    EXPECT_EQ(disk.totalBytes, std::uint64_t(storage.total)) << "the home folder's volume, not the system root's";
    EXPECT_EQ(disk.totalBytes, 8u * 1024 * 1024);

    SidebarFooterModel footer([&] { return SidebarFooterModel::Reading{storage.used, storage.total, storage.available}; });
    const auto cell = screens::tuneup::diskCell(disk);
    const auto gauge = screens::overview::storageGauge(storage);
    EXPECT_EQ(cell.value, gauge.valueText);
    EXPECT_EQ(cell.value, QString::number(disk.usedPercent()) + '%');
    EXPECT_EQ(footer.percentText(), QString::number(100 - disk.usedPercent()) + '%');
}

// The window's other tests read fixed readings (support/fixed_readings.h); this one reads
// this machine's own, which move as it looks: each figure is shown, in its form.
TEST(ShownFigures, ThisMachinesOwnReadingsAreShownInTheirForm)
{
    TestEnvironment env;
    auto environment = env.environment();
    environment.procRoot = "/proc";
    environment.sysRoot = "/sys";
    ormelin::test::ScreenHarness harness(environment);
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    const auto textOf = [&](const QString& name) {
        QQuickItem* item = driver.find(name);
        return item ? item->property("text").toString() : QStringLiteral("(not shown)");
    };
    const QRegularExpression percent(QStringLiteral("^\\d{1,3}%$"));
    const QRegularExpression bytes(QStringLiteral("(Zero KB|\\d+(\\.\\d{1,2})? (bytes|KB|MB|GB|TB))"));
    const QRegularExpression usage(QStringLiteral("^%1 used of %1$").arg(bytes.pattern()));
    const QRegularExpression usedOfTotal(QStringLiteral("^%1 of %1$").arg(bytes.pattern()));
    const QRegularExpression uptime(QStringLiteral("^(\\d+m|\\d+h \\d+m|\\d+d \\d+h)$"));
    const auto expectForm = [&](const QString& name, const QRegularExpression& form) {
        EXPECT_TRUE(form.match(textOf(name)).hasMatch()) << name.toStdString() << ": " << textOf(name).toStdString();
    };

    expectForm("sidebarHealthPercent", percent);
    expectForm("sidebarHealthUsage", usage);

    harness.show("Tune Up");
    ASSERT_TRUE(driver.press("tuneUpInspect")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    expectForm("tuneUpMemoryPercent", percent);
    for (const char* cell : {"RAM", "CPU", "Disk"})
        expectForm(QStringLiteral("tuneUpStatValue:") + cell, percent);

    harness.show("Dashboard");
    expectForm("gaugeValue:Storage", percent);
    expectForm("gaugeDetail:Memory", usedOfTotal);
    expectForm("weeklyValue:Uptime", uptime);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
