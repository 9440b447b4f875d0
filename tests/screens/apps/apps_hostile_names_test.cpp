// What a hostile disk can put in front of the Apps screens (applications' names, bundle file
// names and identifiers, leftover folders) is shown as the text it is on the start page, in
// the list's rows, an unfolded breakdown, the leftovers list and its hover, and both
// confirmations: never as markup, never fetching or opening what markup points at, with
// hidden reordering and line breaks made visible.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include "apps_screen_fixture.h"
#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::app::UiDriver;
using ormelin::test::HostileNames;
using ormelin::test::ScreenHarness;
using ormelin::test::showsLiterally;
using ormelin::test::textsRenderingMarkup;

// The names, on the whole window (popups and tooltips included): none rendered as markup,
// each of `expected` shown literally somewhere.
void expectLiteral(ScreenHarness& harness, const QStringList& all, const QStringList& expected, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    auto* root = harness.window()->contentItem();
    const QStringList markup = textsRenderingMarkup(root, all);
    EXPECT_TRUE(markup.isEmpty()) << markup.join('\n').toStdString();
    for (const QString& name : expected)
        EXPECT_TRUE(showsLiterally(root, name)) << name.toStdString();
}

TEST(AppsHostileNames, NamesFromTheDiskShowLiterallyEverywhereAndTouchNothing)
{
    HostileNames hostile;
    test::AppsScreenFixture f;
    const auto root = f.env.systemRoot();
    const QStringList appNames = hostile.texts();
    const QStringList fileNames = hostile.fileNames();
    // Applications named by their Info.plist, each with an identifier that is a hostile file
    // name too, and a leftover folder under that identifier.
    QStringList identifiers;
    for (qsizetype i = 0; i < appNames.size(); ++i) {
        const QString identifier = "org." + fileNames.value(i % fileNames.size()) + QString::number(i);
        identifiers << identifier;
        test::addBundle(root, {.path = "Applications/Hostile" + std::to_string(i) + ".app",
                               .info = test::appInfo(identifier, appNames[i])});
        f.env.addHome({"Library/Caches/" + identifier.toStdString() + "/cache.bin", 200 * test::KiB});
    }
    // An application named by its bundle's file name alone, and orphans of hostile names.
    QStringList bundleNames, orphans;
    for (const QString& name : fileNames) {
        bundleNames << name;
        test::addBundle(f.env.home(), {.path = "Applications/" + name.toStdString() + ".app", .info = {}});
        orphans << "net." + name;
        f.env.addHome({"Library/Logs/net." + name.toStdString() + "/log.txt", 400 * test::KiB});
    }
    const QStringList all = appNames + fileNames + identifiers + orphans;

    ScreenHarness harness(f.env.environment());
    ASSERT_TRUE(harness.loaded());
    harness.window()->resize(1400, 2400);  // every row of the lists made at once
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    harness.show("Apps");
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill"));
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(driver.waitFor("appsLeftoversSection"));
    expectLiteral(harness, all, {}, "start page");

    ASSERT_TRUE(driver.press("appsHeroPrimaryPill"));  // "See All"
    ASSERT_TRUE(driver.waitFor("appsListView"));
    expectLiteral(harness, all, appNames + bundleNames, "the list's rows");

    // Each hostile application unfolded: its leftover folder by its hostile identifier.
    for (qsizetype i = 0; i < appNames.size(); ++i) {
        const QString row = "appRow:" + ui::visibleText(appNames[i]);
        ASSERT_TRUE(driver.press("appRowChevron:" + ui::visibleText(appNames[i]))) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitFor("leftoverBreakdown:" + ui::visibleText(appNames[i])));
        expectLiteral(harness, all, {appNames[i]}, "a breakdown");
        EXPECT_TRUE(driver.find(row));
    }

    // Every hostile application asked about at once: the confirmation's lines.
    ASSERT_TRUE(driver.press("appsSelectFilterButton"));
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    expectLiteral(harness, all, appNames + bundleNames, "the uninstall confirmation");
    ASSERT_TRUE(driver.press("appsRemovalCancel"));
    ASSERT_TRUE(driver.waitGone("appsRemovalConfirm"));

    // The leftovers list, a hover over each path, and the move's confirmation.
    ASSERT_TRUE(driver.press("appsTab:Leftovers"));
    ASSERT_TRUE(driver.waitFor("appsLeftoversList"));
    expectLiteral(harness, all, orphans, "the leftovers list");
    for (const QString& orphan : orphans) {
        const QString detail = "leftoverRowDetail:" + ui::visibleText(orphan);
        ASSERT_TRUE(driver.hover(detail)) << driver.lastError().toStdString();
        QObject* tip = nullptr;
        for (QObject* child : driver.find(detail)->children()) {
            if (child->inherits("QQuickToolTip"))
                tip = child;
        }
        ASSERT_TRUE(tip);
        ASSERT_TRUE(driver.waitUntil([&] { return tip->property("opened").toBool(); })) << "the path's tooltip";
        expectLiteral(harness, all, {orphan}, "a leftover's hover");
        ASSERT_TRUE(driver.press("leftoverRowCheck:" + ui::visibleText(orphan)));
    }
    ASSERT_TRUE(driver.press("appsFooterButton"));
    ASSERT_TRUE(driver.waitFor("appsRemovalConfirm"));
    expectLiteral(harness, all, orphans, "the move's confirmation");
    ASSERT_TRUE(driver.press("appsRemovalCancel"));

    QTest::qWait(200);  // nothing is to happen: room for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::screens::apps
