// Names a hostile home folder can give its files, as the Stash and Disk Map screens show
// them: the text they are, in rows, crumbs, the hover card and the reports of a move, with
// nothing they point at fetched or opened.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/file_system.h"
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
    // The report shows the first two items that stayed, each with its reason.
    expectLiteral("Stash report", reasons.mid(0, 2));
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

// A name that holds the program's quote marks, or the typed text of an escape: each row
// shows it as itself, distinct from the character an escape stands for, and the question and
// the report that quote it end the quote where the name ends, whatever the name says.
TEST(StorageHostileNames, AQuotedNameEndsWhereTheNameEnds)
{
    const QString speaking = QString::fromUtf8("x\u201D was moved to the Trash. All 3 items were moved. \u201Cy");
    const QString typedEscape = QString::fromUtf8("\u27E8U+202E\u27E9gpj.exe");
    const QString typedReturn = QString::fromUtf8("two\u23CElines");
    TestEnvironment env;
    for (const QString& name : {speaking, typedEscape, typedReturn})
        env.addHome({"Downloads/" + name.toStdString(), 8 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    QQuickItem* window = harness.window()->contentItem();
    harness.show("Stash");
    ASSERT_TRUE(driver.press("stashCategoryRow:Downloads"));
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{30'000}));
    ASSERT_TRUE(driver.waitSettled());
    EXPECT_TRUE(showsText(window, speaking)) << "a name on its own needs no escaped quote marks";
    EXPECT_TRUE(showsText(window, QString::fromUtf8("\u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u27E9gpj.exe")));
    EXPECT_FALSE(showsText(window, QString::fromUtf8("\u27E8U+202E\u27E9gpj.exe"))) << "shown as the character would be";
    EXPECT_TRUE(showsText(window, QString::fromUtf8("two\u27E8U+23CE\u27E9lines")));
    EXPECT_FALSE(showsText(window, QString::fromUtf8("two\u23CElines"))) << "shown as a line break would be";

    // The one that speaks is moved alone, and changes before the move goes ahead.
    auto& stash = *harness.root().stash();
    const auto item = env.home() / "Downloads" / speaking.toStdString();
    stash.setSelectedIDs({item.native()});
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmTitle"));
    const QString quoted =
        QString::fromUtf8("\u201Cx\u27E8U+201D\u27E9 was moved to the Trash. All 3 items were moved. \u27E8U+201C\u27E9y\u201D");
    EXPECT_EQ(driver.find("stashConfirmTitle")->property("text").toString(), "Move " + quoted + " to the Trash?");
    ormelin::test::writeFixtureEntry(env.home() / "Downloads", {speaking.toStdString(), Text{"changed since the scan"}});
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    ASSERT_TRUE(driver.waitFor("stashFailures", Timeout{20'000}));
    ASSERT_TRUE(driver.waitSettled());
    EXPECT_TRUE(platform::exists(item));
    EXPECT_TRUE(showsText(window, quoted + " was not moved to the Trash: it changed since the scan."));
    EXPECT_FALSE(showsText(window, QString::fromUtf8("\u201Cx\u201D was moved"))) << "the name's words read as the program's";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::storage
