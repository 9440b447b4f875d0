// What a hostile home can put in front of the Quick Boost, Dashboard and Toolkit screens (a
// process's name in a finding, the subjects of recorded activity, a failed tool's reason) is
// shown as the text it is: never as markup, never fetching or opening what markup points at,
// and names show their hidden reordering and line breaks.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "overview_fixture.h"
#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "system/dashboard_recorder.h"

namespace ormelin::screens::overview {
namespace {

using namespace std::chrono_literals;
using ormelin::test::HostileNames;
using ormelin::test::showsLiterally;
using ormelin::test::textsRenderingMarkup;

void expectNothingTouched(const HostileNames& hostile)
{
    QTest::qWait(200);  // nothing is to happen: room for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
}

TEST(OverviewHostileNames, RecordedActivityShowsItsSubjectsLiterally)
{
    test::OverviewHome home;
    HostileNames hostile;
    const QStringList titles = hostile.texts();
    const QStringList details = hostile.fileNames();
    system::DashboardRecorder recorder(home.env.environment());
    for (qsizetype i = 0; i < titles.size(); ++i)
        recorder.addActivity({.module = "Apps",
                              .title = titles[i],
                              .detail = details.value(i, QStringLiteral("Moved to the Trash")),
                              .symbol = "trash"});

    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor(QStringLiteral("activityRow:%1").arg(titles.size() - 1)));

    auto* root = harness.window()->contentItem();
    EXPECT_TRUE(textsRenderingMarkup(root, titles + details).isEmpty())
        << textsRenderingMarkup(root, titles + details).join('\n').toStdString();
    for (const QString& name : titles + details) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(showsLiterally(root, name));
    }
    expectNothingTouched(hostile);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(OverviewHostileNames, TheTopProcessOfAFindingIsShownLiterally)
{
    test::OverviewHome home;
    HostileNames hostile;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    test::shortenPauses(harness.root());
    auto& driver = harness.driver();
    harness.show("Quick Boost");
    // The process that uses the most memory gets each name in turn.
    home.env.addProc({"8/statm", ormelin::test::Text{"1 9000\n"}});
    for (const QString& name : hostile.texts()) {
        SCOPED_TRACE(name.toStdString());
        std::ofstream(home.env.procRoot() / "8/comm", std::ios::trunc) << name.toStdString() << '\n';
        if (driver.find("quickBoostRescanButton")) {
            ASSERT_TRUE(driver.press("quickBoostRescanButton"));
        }
        ASSERT_TRUE(driver.waitFor("quickBoostHero:idle"));
        ASSERT_TRUE(driver.press("quickBoostPrimaryButton"));
        ASSERT_TRUE(driver.waitFor("quickBoostHero:ready", 30s));
        ASSERT_TRUE(driver.waitFor("findingDetail:performance"));
        auto* root = harness.window()->contentItem();
        EXPECT_TRUE(textsRenderingMarkup(root, {name}).isEmpty());
        EXPECT_TRUE(showsLiterally(driver.find("findingDetail:performance"), name))
            << driver.find("findingDetail:performance")->property("text").toString().toStdString();
    }
    expectNothingTouched(hostile);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(OverviewHostileNames, AToolsReasonIsShownAsPlainText)
{
    test::OverviewHome home;
    HostileNames hostile;
    ormelin::test::ScreenHarness harness(home.env.environment());
    ASSERT_TRUE(harness.loaded());
    const QString reason = hostile.texts().at(1) + QStringLiteral(" ") + hostile.texts().at(0);
    harness.root().toolkit()->setRunner([reason](platform::HousekeepingCommand) {
        return platform::CommandOutcome::failed(1, reason.toStdString());
    });
    auto& driver = harness.driver();
    harness.show("Toolkit");
    ASSERT_TRUE(driver.press("toolRun:runMaintenance"));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.find("toolRun:runMaintenance")->isEnabled(); }));
    ASSERT_TRUE(driver.find("toolStatusText:runMaintenance"));
    EXPECT_TRUE(textsRenderingMarkup(harness.window()->contentItem(), hostile.texts()).isEmpty());
    expectNothingTouched(hostile);
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::overview
