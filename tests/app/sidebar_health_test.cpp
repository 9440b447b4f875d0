// The sidebar's health card in the window: its figures follow the disk while it is shown,
// after an action that changes what the disk holds and on its own timer, as the Dashboard's do.
#include <gtest/gtest.h>

#include <QQuickItem>

#include <atomic>

#include "support/byte_units.h"
#include "support/qt_print.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "system/toolkit_coordinator.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::app {
namespace {

using namespace std::chrono_literals;
using ormelin::test::MiB;
using ormelin::test::Text;

constexpr std::int64_t megabyte = 1'000'000;

QString shownText(UiDriver& driver, const QString& name)
{
    auto* item = driver.find(name);
    return item ? item->property("text").toString() : QString();
}

TEST(SidebarHealth, FollowsTheDiskWhileShown)
{
    ormelin::test::TestEnvironment env;
    env.addHome({".local/share/Trash/files/old.iso", 3 * MiB});
    env.addHome({".local/share/Trash/info/old.iso.trashinfo", Text{"[Trash Info]\nPath=/old.iso\n"}});
    ormelin::test::ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();

    // A disk of 10 MB, of which 1 MB is used, with the test Trash and whatever the test adds.
    std::atomic<std::int64_t> added = 0;
    const auto environment = env.environment();
    auto used = [&] { return megabyte + added + system::ToolkitCoordinator::allTrashesSize(environment); };
    auto* footer = harness.root().footer();
    footer->setStorageReader(
        [&] { return SidebarFooterModel::Reading{.used = used(), .total = 10 * megabyte, .available = 10 * megabyte - used()}; });
    footer->setRefreshInterval(1h);  // only actions read the disk, for now
    ASSERT_TRUE(footer->isRefreshing()) << "the card refreshes while it is shown";
    footer->refresh();
    auto usage = [&] { return ui::formatByteCount(used()) + " used of " + ui::formatByteCount(10 * megabyte); };
    const QString full = usage();
    EXPECT_EQ(shownText(driver, "sidebarHealthUsage"), full);

    // The Trash emptied from the Toolkit: the card says so as soon as it is done.
    harness.show("Toolkit");
    ASSERT_TRUE(driver.press("toolRun:emptyAllTrashes")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitFor("overviewConfirmProceed"));
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));
    ASSERT_TRUE(driver.waitUntil([&] { return system::ToolkitCoordinator::allTrashesSize(environment) == 0; }));
    EXPECT_TRUE(driver.waitUntil([&] { return shownText(driver, "sidebarHealthUsage") != full; }, 5s));
    EXPECT_EQ(shownText(driver, "sidebarHealthUsage"), ui::formatByteCount(megabyte) + " used of " + ui::formatByteCount(10 * megabyte));
    EXPECT_EQ(shownText(driver, "sidebarHealthPercent"), "90%");

    // Something else fills the disk: the card follows on its timer while it is shown.
    added = 6 * megabyte;
    footer->setRefreshInterval(20ms);
    EXPECT_TRUE(driver.waitUntil([&] { return shownText(driver, "sidebarHealthPercent") == "30%"; }, 5s));
    EXPECT_EQ(shownText(driver, "sidebarHealthUsage"), usage());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
