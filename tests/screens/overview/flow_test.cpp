// End to end through the real screens, as a person would: Quick Boost's check and care-all
// landing in the test Trash and on the Dashboard; a finding's buttons; the Toolkit's
// Flush DNS against a fake command and "Empty All Trashes" cancelled.
#include <gtest/gtest.h>

#include <algorithm>

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include "overview_fixture.h"
#include "cleanup/engine/cleanup_category.h"
#include "platform/file_system.h"
#include "platform/system_commands.h"
#include "support/fake_program.h"
#include "support/screen_harness.h"
#include "support/tmpfs_mount.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using system::QuickBoostState;

QString textOf(app::UiDriver& driver, const QString& name)
{
    auto* item = driver.find(name);
    return item ? item->property("text").toString() : QString();
}

TEST(OverviewFlow, QuickScanCareThenTheDashboardShowsTheClean)
{
    test::OverviewHome home;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");
    const auto advisorBrief = [&] {
        const auto& context = harness.root().agent()->screenContext();
        return context ? context->systemBrief : QString();
    };
    EXPECT_TRUE(advisorBrief().contains("State: idle"));

    ASSERT_TRUE(driver.press("quickBoostPrimaryButton")) << driver.lastError().toStdString();  // "Quick Scan"
    ASSERT_TRUE(driver.waitFor("findingRow:junk", 30s)) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready"));
    EXPECT_EQ(textOf(driver, "quickBoostHeadline"), "Your computer needs attention");
    // The advisor's context follows the check while the screen stays shown.
    EXPECT_TRUE(advisorBrief().contains("State: scan complete")) << advisorBrief().toStdString();
    EXPECT_TRUE(advisorBrief().contains("Hygiene = 1 suspicious")) << advisorBrief().toStdString();

    // "Care" asks first, naming what it will clean and the total.
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    EXPECT_EQ(textOf(driver, "overviewConfirmTitle"), "Apply all fixes?");
    const auto selected = harness.root().cleanup()->totalSelectedBytes();
    ASSERT_GT(selected, 0);
    EXPECT_TRUE(driver.find("overviewConfirmLine:Total"));
    EXPECT_EQ(harness.root().quickBoost()->state(), QuickBoostState::ready());
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));

    ASSERT_TRUE(driver.waitFor("quickBoostHero:cared", 30s)) << driver.lastError().toStdString();
    EXPECT_FALSE(platform::exists(home.junkFolder));
    EXPECT_TRUE(platform::exists(home.trashFiles / "com.example.junk/blob.bin"));
    const auto cared = harness.root().quickBoost()->state();
    EXPECT_EQ(cared.reclaimedBytes, selected);
    ASSERT_EQ(cared.fixedItems, 1);
    EXPECT_EQ(textOf(driver, "quickBoostHeadline"),
              ui::keptTogether(ui::formatByteCount(selected)) + " moved to the Trash \u00B7 1\u00A0item addressed");

    // The Dashboard, opened from its tile, shows that clean: its junk is in the Trash, from
    // where it can be put back, so nothing is freed yet.
    ASSERT_TRUE(driver.press("moduleTile:Dashboard"));
    ASSERT_TRUE(driver.waitFor("dashboardScreen"));
    ASSERT_TRUE(driver.waitFor("activityRow:0"));
    EXPECT_EQ(textOf(driver, "weeklyValue:Freed this week"), "0 B");
    EXPECT_EQ(textOf(driver, "weeklyValue:Scans"), "1");
    EXPECT_EQ(textOf(driver, "weeklyValue:Threats"), "1");
    EXPECT_EQ(textOf(driver, "activityTitle:0"), "Quick Boost care");
    EXPECT_EQ(textOf(driver, "activityDetail:0"),
              "1\u00A0item \u00B7 " + ui::keptTogether(ui::formatByteCount(selected)) + " moved to the Trash");
    EXPECT_EQ(textOf(driver, "activityCount"), "1 event");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The text a confirmation line shows beside its label.
QString lineValue(app::UiDriver& driver, const QString& name)
{
    auto* line = driver.find(name);
    if (!line)
        return {};
    for (auto* child : line->childItems())
        if (child->objectName().isEmpty() && child->property("text").isValid())
            return child->property("text").toString();
    return {};
}

// A cache folder of an early category is made anew after the check (a program recreated it),
// so it is no longer what the check listed and cannot be moved; the categories after it (the
// Trash Bins, the old downloads) still hold junk. Care-all cleans all of them, and the hero
// says that one item stayed, with the list under it.
TEST(OverviewFlow, CareAllGoesOnPastAnItemItCannotMoveAndListsIt)
{
    test::OverviewHome home;
    const auto flaky = home.env.addHome({".cache/com.example.flaky/data.bin", 2 * ormelin::test::MiB}).parent_path();
    const auto trashed = home.env.addHome({".local/share/Trash/files/old.bin", 64 * ormelin::test::KiB});
    home.env.addHome({".local/share/Trash/info/old.bin.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/old.bin\n"}});
    const auto download = home.env.addHome({"Downloads/old-installer.iso", ormelin::test::Allocated{101'000'000}});
    ormelin::test::setModifiedTime(download, std::chrono::system_clock::now() - std::chrono::hours(24 * 60));

    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    QStringList said;  // what a screen reader hears
    QObject::connect(ui::Announcer::of(*qmlEngine(harness.window())), &ui::Announcer::announced, harness.window(),
                     [&](const QString& text) { said << text; });
    harness.show("Quick Boost");
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton")) << driver.lastError().toStdString();  // "Quick Scan"
    ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s)) << driver.lastError().toStdString();
    const auto* results = harness.root().cleanup()->results();
    ASSERT_TRUE(results);
    for (auto category : {cleanup::CleanupCategory::systemJunk, cleanup::CleanupCategory::trashBins,
                          cleanup::CleanupCategory::downloads})
        ASSERT_TRUE(results->contains(category)) << cleanup::title(category);

    // Made anew after the check.
    std::filesystem::rename(flaky, home.env.base() / "flaky, as it was");
    home.env.addHome({".cache/com.example.flaky/data.bin", 2 * ormelin::test::MiB});

    // "Care" asks first, with how many items each category and the whole take.
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    EXPECT_EQ(lineValue(driver, "overviewConfirmLine:System Junk"),
              "2 items \u00B7 " + ui::formatByteCount(cleanup::selectedBytes(results->at(cleanup::CleanupCategory::systemJunk))));
    EXPECT_TRUE(lineValue(driver, "overviewConfirmLine:Total").startsWith("4 items \u00B7 "))
        << lineValue(driver, "overviewConfirmLine:Total").toStdString();
    ASSERT_TRUE(driver.press("overviewConfirmProceed"));

    ASSERT_TRUE(driver.waitFor("quickBoostHero:cared", 30s)) << driver.lastError().toStdString();
    // Every category after the one that left an item was cleaned.
    EXPECT_TRUE(platform::exists(home.trashFiles / "com.example.junk/blob.bin"));
    EXPECT_FALSE(platform::exists(download));
    EXPECT_TRUE(platform::exists(home.trashFiles / "old-installer.iso"));
    EXPECT_FALSE(platform::exists(trashed)) << "the Trash Bins were emptied of what the check measured";
    EXPECT_TRUE(platform::exists(flaky / "data.bin")) << "the folder made anew stays where it is";

    EXPECT_EQ(textOf(driver, "quickBoostEyebrow").toLower(), "partly done");
    // The headline keeps to the figures; what stayed is counted beneath it.
    EXPECT_FALSE(textOf(driver, "quickBoostHeadline").contains("could not")) << textOf(driver, "quickBoostHeadline").toStdString();
    EXPECT_TRUE(textOf(driver, "quickBoostSubtitle").startsWith(QString::fromUtf8("1\u00A0item could not be moved. ")))
        << textOf(driver, "quickBoostSubtitle").toStdString();
    ASSERT_TRUE(driver.waitFor("quickBoostLeftItems"));
    EXPECT_EQ(textOf(driver, "quickBoostLeftItemsTitle"), "1\u00A0item could not be moved");
    ASSERT_TRUE(driver.find("quickBoostLeftItem:com.example.flaky"));
    // A screen reader hears why it stayed, not only that a list shows it.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& text) {
        return text.contains(QString::fromUtf8("\u201Ccom.example.flaky\u201D")) && text.contains("changed since the scan");
    })) << said.join(" | ").toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(OverviewFlow, FindingButtonsLeadToTheirModules)
{
    test::OverviewHome home;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");
    ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
    ASSERT_TRUE(driver.waitFor("findingRow:hygiene", 30s));

    // The hygiene fix opens Tune Up on its launch agents.
    ASSERT_TRUE(driver.press("findingAction:hygiene"));
    ASSERT_TRUE(driver.waitUntil([&] { return harness.root().selection() == "Tune Up"; }));
    EXPECT_EQ(harness.root().performance()->selectedSection(),
              system::PerformanceCoordinator::PerformanceSection::launchAgents);

    // Back on Quick Boost the findings are still there; "Open" on junk leads to Deep Clean.
    harness.show("Quick Boost");
    ASSERT_TRUE(driver.press("findingOpen:junk"));
    ASSERT_TRUE(driver.waitUntil([&] { return harness.root().selection() == "Deep Clean"; }));

    // The junk finding's own "Clean" asks too; cancelling cleans nothing.
    harness.show("Quick Boost");
    ASSERT_TRUE(driver.press("findingAction:junk"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    EXPECT_EQ(textOf(driver, "overviewConfirmTitle"), "Clean junk files?");
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));
    driver.spin(100ms);  // nothing is to happen: time for a clean, were one started
    EXPECT_TRUE(platform::exists(home.junkFolder));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The settings' disk is full: the Toolkit's Flush DNS works, but what it would add to the
// Dashboard's record cannot be written, and the Dashboard says so.
TEST(OverviewFlow, TheDashboardSaysWhatCouldNotBeSaved)
{
    test::OverviewHome home;
    ormelin::test::TmpfsMount disk(home.env.home() / ".config");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const auto bin = home.env.base() / "bin";
    ormelin::test::writeFakeProgram(bin, "pkexec", ormelin::test::grantingPkexecBody);
    ormelin::test::writeDispatchingAdministratorHelper(bin);
    ormelin::test::writeRecordingProgram(bin, "resolvectl");
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.root().toolkit()->setRunner(system::ToolkitCoordinator::runnerFor(
        platform::SystemCommands(home.env.environment(), {bin}, {}, bin / "ormelin-admin-helper")));
    auto& driver = harness.driver();
    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor("dashboardScreen"));
    EXPECT_FALSE(driver.find("dashboardRecordNotice"));  // not shown

    disk.fill();
    harness.show("Toolkit");
    ASSERT_TRUE(driver.press("toolRun:flushDNS")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitUntil([&] { return textOf(driver, "toolStatusText:flushDNS") == "DNS cache flushed."; }, 20s));
    ASSERT_TRUE(driver.waitUntil([&] { return harness.root().dashboardRecordNotSaved(); }));
    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor("dashboardRecordNotice"));
    EXPECT_EQ(textOf(driver, "dashboardRecordNoticeTitle"), "Some recent activity could not be saved.");
    harness.grab("dashboard-not-saved");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(OverviewFlow, ToolkitFlushesDnsAndKeepsTheTrashWhenEmptyingIsCancelled)
{
    test::OverviewHome home;
    const auto trashed = home.env.addHome({".local/share/Trash/files/old.iso", 64 * ormelin::test::KiB});
    home.env.addHome({".local/share/Trash/info/old.iso.trashinfo", ormelin::test::Text{"[Trash Info]\nPath=/old.iso\n"}});
    const auto bin = home.env.base() / "bin";
    ormelin::test::writeFakeProgram(bin, "pkexec", ormelin::test::grantingPkexecBody);
    ormelin::test::writeDispatchingAdministratorHelper(bin);
    ormelin::test::writeRecordingProgram(bin, "resolvectl");

    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.root().toolkit()->setRunner(
        system::ToolkitCoordinator::runnerFor(
            platform::SystemCommands(home.env.environment(), {bin}, {}, bin / "ormelin-admin-helper")));
    auto& driver = harness.driver();
    harness.show("Toolkit");

    ASSERT_TRUE(driver.press("toolRun:flushDNS")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitUntil([&] { return textOf(driver, "toolStatusText:flushDNS") == "DNS cache flushed."; }, 20s));
    EXPECT_EQ(ormelin::test::readText(bin / "ormelin-admin-helper.args"), "flush-dns\n");
    EXPECT_EQ(ormelin::test::callCount(bin, "resolvectl"), 1);
    EXPECT_EQ(ormelin::test::readText(bin / "resolvectl.args"), "flush-caches\n");

    // The outcome belongs to the window's Toolkit, not to the screen: it is there on return.
    harness.show("Dashboard");
    harness.show("Toolkit");
    EXPECT_EQ(textOf(driver, "toolStatusText:flushDNS"), "DNS cache flushed.");

    // "Empty All Trashes" says first that the Trash goes for good, and how much it holds.
    ASSERT_TRUE(driver.press("toolRun:emptyAllTrashes"));
    ASSERT_TRUE(driver.waitFor("overviewConfirmDialog"));
    ASSERT_TRUE(driver.waitUntil([&] { return textOf(driver, "overviewConfirmMessage").contains("deleted for good"); }));
    const auto size = system::ToolkitCoordinator::allTrashesSize(home.env.environment());
    EXPECT_TRUE(textOf(driver, "overviewConfirmMessage").contains(ui::formatByteCount(size)));
    ASSERT_TRUE(driver.press("overviewConfirmCancel"));
    ASSERT_TRUE(driver.waitGone("overviewConfirmDialog"));
    driver.spin(200ms);  // nothing is to happen: time for the Trash to be emptied, were it started
    EXPECT_TRUE(platform::exists(trashed));
    EXPECT_FALSE(harness.root().toolkit()->status().contains(system::ToolItem::emptyAllTrashes));
    EXPECT_FALSE(driver.find("toolStatusText:emptyAllTrashes"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::overview
