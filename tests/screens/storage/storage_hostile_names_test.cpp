// Names a hostile home folder can give its files, as the Stash and Disk Map screens show
// them: the text they are, in rows, crumbs, the hover card and the reports of a move, with
// nothing they point at fetched or opened.
#include <gtest/gtest.h>

#include <QTest>

#include "storage/trash_batch.h"
#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "storage_screen_steps.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using ormelin::storage::DiskMapCoordinator;
using ormelin::storage::StashCoordinator;
using Timeout = app::UiDriver::Timeout;

TEST(StorageHostileNames, ShownAsTheTextTheyAreAndNeverFollowed)
{
    HostileNames hostile;
    const QStringList names = hostile.fileNames();
    const QStringList reasons = hostile.texts();  // what a refusing Trash says, markup and all
    TestEnvironment env;
    for (int i = 0; i < names.size(); ++i) {
        env.addHome({"Downloads/" + names[i].toStdString(), (i + 1) * 8 * KiB});
        env.addHome({"hostile/" + names[i].toStdString() + (i == 0 ? "/inside.bin" : ""), (i + 1) * 16 * KiB});
    }
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    QQuickItem* window = harness.window()->contentItem();
    auto expectLiteral = [&](const char* where, const QStringList& shown) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        const QStringList markup = textsRenderingMarkup(window, names + reasons);
        EXPECT_TRUE(markup.isEmpty()) << markup.join('\n').toStdString();
        for (const QString& name : shown)
            EXPECT_TRUE(showsLiterally(window, name)) << name.toStdString();
    };
    auto refuseWith = [&](const ormelin::storage::TrashBatch::Item& item) {
        static int refused = 0;
        return platform::TrashMove{item.url, {}, reasons[refused++ % reasons.size()].toStdString()};
    };

    // Stash: the Downloads rows, then a move the Trash refuses with hostile reasons.
    harness.show("Stash");
    ASSERT_TRUE(driver.press("stashCategoryRow:Downloads"));
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{30'000}));
    expectLiteral("Stash rows", names);
    auto& stash = *harness.root().stash();
    stash.setTrashMover(refuseWith);
    std::set<std::string> every;
    for (const auto& item : stash.currentItems())
        every.insert(item.id);
    stash.setSelectedIDs(every);
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    ASSERT_TRUE(driver.waitFor("stashFailures", Timeout{20'000}));
    expectLiteral("Stash report", reasons.mid(0, 3));
    // A finder that fails with an outside error: the error shows as it is.
    stash.setState(StashCoordinator::Error{reasons[0].toStdString()});
    ASSERT_TRUE(driver.waitFor("stashErrorView"));
    expectLiteral("Stash error", {reasons[0]});
    stash.reset();

    // Disk Map: the rows of a folder of hostile names, each in the hover card, a hostile
    // folder in the crumbs, and a refused move's report.
    ASSERT_TRUE(storage::test::mapHome(harness));
    ASSERT_TRUE(driver.doubleClick("diskMapRow:hostile"));
    ASSERT_TRUE(driver.waitFor("diskMapCrumb:1"));
    expectLiteral("Disk Map rows", names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(driver.hover("diskMapRow:" + ui::visibleText(name)));
        ASSERT_TRUE(driver.waitFor("diskMapHoverName"));
        EXPECT_EQ(driver.find("diskMapHoverName")->property("text").toString(), ui::visibleText(name));
        EXPECT_EQ(driver.find("diskMapHoverName")->property("textFormat").toInt(), int(Qt::PlainText));
    }
    ASSERT_TRUE(driver.doubleClick("diskMapRow:" + ui::visibleText(names[0])));
    ASSERT_TRUE(driver.waitFor("diskMapCrumb:2"));
    EXPECT_EQ(driver.find("diskMapCrumb:2")->property("text").toString(), ui::visibleText(names[0]));
    expectLiteral("Disk Map crumbs and centre", {names[0]});
    harness.root().diskMap()->setTrashMover(refuseWith);
    ASSERT_TRUE(driver.press("diskMapRow:inside.bin"));
    ASSERT_TRUE(driver.press("diskMapCollect"));
    ASSERT_TRUE(driver.press("diskMapConfirmMove"));
    ASSERT_TRUE(driver.waitFor("diskMapFailures", Timeout{20'000}));
    expectLiteral("Disk Map report", {});
    // A scan that fails with an outside error.
    harness.root().diskMap()->setState(DiskMapCoordinator::Error{reasons[1]});
    ASSERT_TRUE(driver.waitFor("diskMapErrorPanel"));
    expectLiteral("Disk Map error", {reasons[1]});

    driver.spin(Timeout{200});  // nothing is to happen: time for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::storage
