// An uninstall whose app stays (an AppImage marked immutable) but whose leftovers go, driven
// as a person drives it: the leftovers land in the test Trash, the report says what moved,
// and Recent Activity records the same words.
#include <gtest/gtest.h>

#include "apps/item_allocated_size.h"
#include "apps_screen_fixture.h"
#include "platform/file_system.h"
#include "support/inode_flag.h"
#include "support/screen_harness.h"
#include "system/dashboard_recorder.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::test::ScreenHarness;
using test::textOf;

TEST(AppsKeptApp, AnUninstallThatKeptItsAppButMovedItsLeftoversIsReportedAndRecordedAlike)
{
    ormelin::test::TestEnvironment env;
    const auto sketch = env.addHome({"Applications/Sketch-2.0-x86_64.AppImage", 512 * ormelin::test::KiB});
    const auto entry = env.addHome({".local/share/applications/appimagekit_1-Sketch.desktop",
                                    ormelin::test::Text{"[Desktop Entry]\nType=Application\nName=Sketch\nExec=\"" +
                                                        sketch.native() + "\" %U\n"}});
    const ormelin::test::InodeFlag locked(sketch, FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "cannot mark a file immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    const auto leftoverBytes = ormelin::apps::itemAllocatedSize(entry);
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    harness.show("Apps");
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "Scan"
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "See All"
    ASSERT_TRUE(driver.waitFor("appsListView"));

    ASSERT_TRUE(driver.press("appRowCheck:Sketch")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.press("appsRemovalConfirm"));
    ASSERT_TRUE(driver.waitFor("appsRemovalReport"));
    // The app stays; its desktop entry is in the Trash.
    EXPECT_TRUE(platform::exists(sketch));
    EXPECT_FALSE(platform::exists(entry));
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files" / entry.filename()));

    const QString title = textOf(driver, "appsRemovalReportTitle");
    const QString freed = textOf(driver, "appsRemovalReportFreed");
    EXPECT_EQ(title, "Nothing was uninstalled");
    const ui::RemovalResult moved{.movedCount = 1, .movedBytes = leftoverBytes};
    EXPECT_EQ(freed, moved.bytesText());
    // Recorded as the report says it.
    const auto activity = system::DashboardRecorder(harness.root().environment()).activity();
    ASSERT_EQ(activity.size(), 1u);
    EXPECT_EQ(activity[0].title, title);
    EXPECT_EQ(activity[0].detail, QString(freed).replace(QChar(0x00A0), QLatin1Char(' ')));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::apps
