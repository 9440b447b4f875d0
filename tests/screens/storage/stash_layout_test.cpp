// The Stash in the window's smallest size with what a lived-in home gives it: long file and
// folder names, findings in every category (more than a hundred downloads), a move that
// the Trash partly refuses with its own long reasons. In every state nothing reaches past
// the window or past what clips it, no figure, label, button or reason is cut short (a name
// in a row may be shortened in its middle), no two texts are drawn over each other and the
// list keeps room for its rows.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <set>

#include "platform/trash_texts.h"
#include "storage/stash_fixtures.h"
#include "storage/trash_batch.h"
#include "support/layout_walk.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using namespace std::chrono_literals;
using ormelin::storage::ClutterCategory;
using ormelin::storage::StashCoordinator;
using ormelin::storage::TrashBatch;
using Timeout = app::UiDriver::Timeout;
namespace fs = std::filesystem;

const std::string reports = "Documents/Projects/Quarterly financial statements and supporting workpapers 2023";
const std::string holidays = "Movies/Family holidays in the mountains and at the seaside";

std::int64_t roundedUp(std::int64_t bytes, std::int64_t step)
{
    return (bytes + step - 1) / step * step;
}

// Long names in long folders, in every category: four large films (the finder's threshold is
// lowered to 1 MiB), three groups of copies, two groups of look-alike pictures and 140
// downloads.
void fillHome(TestEnvironment& env)
{
    const auto longAgo = std::chrono::system_clock::now() - 24h * 400;
    for (int part = 1; part <= 4; ++part) {
        env.addHome({holidays + "/Summer trip to the lake district with the grandparents, part " +
                         std::to_string(part) + " (uncompressed master copy).mov",
                     Allocated{(2 + part) * MiB}, longAgo});
    }
    const std::string report = "Annual report of the regional cooperative for the board meeting in November "
                               "(final revised version).pdf";
    const std::string slides = "Presentation slides for the customer workshop on the new ordering process.odp";
    const std::string reportBytes = ormelin::storage::test::patternBytes(900 * KiB, 1);
    const std::string slideBytes = ormelin::storage::test::patternBytes(300 * KiB, 2);
    for (const std::string& folder : {std::string("Downloads"), std::string("Desktop"), reports})
        env.addHome({folder + "/" + report, Text{reportBytes}, longAgo});
    env.addHome({"Desktop/" + slides, Text{slideBytes}, longAgo});
    env.addHome({reports + "/" + slides, Text{slideBytes}, longAgo});
    for (int kind = 0; kind < 2; ++kind) {
        const QImage picture = ormelin::storage::test::picture(640, 480, kind + 2);
        const std::string png = ormelin::storage::test::encode(picture, "png");
        const std::string jpeg = ormelin::storage::test::encode(picture, "jpg", 95);
        const std::int64_t allocated = roundedUp(std::int64_t(std::max(png.size(), jpeg.size())), 16 * KiB);
        const std::string name = "Pictures/Screenshots/Screenshot of the shared calendar before the holidays " +
                                 std::to_string(kind + 1);
        ormelin::storage::test::writeBytes(env.home() / (name + ".png"), png, allocated);
        ormelin::storage::test::writeBytes(env.home() / (name + " (exported for the newsletter).jpg"), jpeg,
                                           allocated);
    }
    for (int order = 1; order <= 140; ++order) {
        env.addHome({"Downloads/Invoice and delivery note for order number 2024-" + std::to_string(10000 + order) +
                         " from the office supplies shop.pdf",
                     Text{ormelin::storage::test::patternBytes(std::size_t(order) * KiB, unsigned(order) + 10)},
                     longAgo});
    }
}

// Takes the ids of the first `count` items of the category on screen.
std::set<std::string> firstItems(const StashCoordinator& stash, std::size_t count)
{
    std::set<std::string> ids;
    for (const auto& item : stash.currentItems()) {
        if (ids.size() == count)
            break;
        ids.insert(item.id);
    }
    return ids;
}

TEST(StashLayout, EveryStateFitsTheSmallestWindowWithRealLengthNamesAndReasons)
{
    TestEnvironment env;
    fillHome(env);
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& stash = *harness.root().stash();
    stash.largeFiles.minBytes = 1 * MiB;
    QQuickWindow* window = harness.window();
    window->resize(window->minimumWidth(), window->minimumHeight());
    harness.show("Stash");

    // The Trash refuses every other item with the reasons it gives for a locked file and
    // folder; `hold` keeps a move waiting at its first item (and lets it go however the test
    // ends).
    std::atomic<bool> hold{false};
    struct Release {
        std::atomic<bool>& hold;
        ~Release()
        {
            hold = false;
            hold.notify_all();
        }
    } release{hold};
    const auto toTrash = TrashBatch::toTrash(env.environment());
    auto refuseEveryOther = [&](const TrashBatch::Item& item) {
        hold.wait(true);
        static std::atomic<int> seen{0};
        if (seen++ % 2 == 0)
            return toTrash(item);
        const auto reason = platform::trash_texts::moveReasonFor(
            EPERM, platform::LockAttribute::none, platform::LockAttribute::immutable, item.url.parent_path());
        return platform::TrashMove{item.url, {}, platform::trash_texts::failure(item.url, reason)};
    };

    auto selectFirst = [&](std::size_t count) {
        stash.setSelectedIDs(firstItems(stash, count));
        return driver.waitSettled();
    };
    auto moveSelection = [&] {
        return driver.press("stashMove") && driver.press("stashConfirmMove") &&
               driver.waitUntil([&] { return !stash.isTrashing(); }, Timeout{30'000});
    };

    const struct {
        const char* name;
        std::function<bool()> reach;  // from the state before
        QStringList shown;            // the items the state shows
    } states[] = {
        {"home", [] { return true; }, {"stashHome"}},
        {"results", [&] { return driver.press("stashRunFullScan") && driver.waitFor("stashRescan", Timeout{60'000}); },
         {"stashList"}},
        {"large files, two selected", [&] { return driver.press("stashChip:Large Files") && selectFirst(2); },
         {"stashList"}},
        {"duplicates, smart-selected",
         [&] { return driver.press("stashChip:Duplicates") && driver.press("stashSmartSelect"); }, {"stashList"}},
        {"similar images, smart-selected",
         [&] { return driver.press("stashChip:Similar Images") && driver.press("stashSmartSelect"); }, {"stashList"}},
        {"downloads, a hundred selected", [&] { return driver.press("stashChip:Downloads") && selectFirst(100); },
         {"stashList"}},
        {"no match", [&] { return driver.type("stashSearch", "statements from the accountant of the cooperative"); },
         {"stashEmptyView"}},
        {"the question before a move",
         [&] { return driver.type("stashSearch", "") && driver.press("stashMove"); }, {"stashConfirmDialog"}},
        {"moving",
         [&] {
             stash.setTrashMover(refuseEveryOther);
             hold = true;
             return driver.press("stashConfirmMove") && driver.waitFor("stashTrashProgress");
         },
         {"stashTrashProgress", "stashList"}},
        {"what the move left, with the reasons",
         [&] {
             hold = false;
             hold.notify_all();
             return driver.waitUntil([&] { return !stash.isTrashing(); }, Timeout{30'000});
         },
         {"stashFailures", "stashList"}},
        {"a category emptied by a move",
         [&] {
             stash.setTrashMover(toTrash);
             return driver.press("stashChip:Large Files") && selectFirst(4) && moveSelection();
         },
         {"stashEmptyView"}},
        {"scanning, with what the finders found so far",
         [&] {
             stash.setState(StashCoordinator::Scanning{StashCoordinator::similarImagesStage});
             return driver.press("stashChip:Downloads");
         },
         {"stashProgressView"}},
        {"an error",
         [&] {
             stash.setState(StashCoordinator::Error{
                 "The finders could not read “" + (env.home() / reports).native() +
                 "”: its disk reported a read or write error, so nothing below it was looked at."});
             return true;
         },
         {"stashErrorView"}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        ASSERT_TRUE(state.reach()) << driver.lastError().toStdString();
        for (const QString& name : state.shown)
            ASSERT_TRUE(driver.waitFor(name)) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        ASSERT_EQ(window->size(), QSize(980, 640));
        harness.grab(QStringLiteral("stash-layout-") + QString::fromLatin1(state.name).replace(' ', '-'));

        const QStringList outside = itemsOutOfBounds(window);
        EXPECT_TRUE(outside.isEmpty()) << "shown past an edge:\n  " << outside.join("\n  ").toStdString();
        const QStringList shortened = shortenedTexts(window);
        EXPECT_TRUE(shortened.isEmpty()) << "cut short:\n  " << shortened.join("\n  ").toStdString();
        const QStringList overlapping = overlappingTexts(window);
        EXPECT_TRUE(overlapping.isEmpty()) << "texts drawn over each other:\n  "
                                           << overlapping.join("\n  ").toStdString();
        // What stands over the list (a report of a move) leaves it room for more than a row.
        if (state.shown.contains(QStringLiteral("stashList"))) {
            const QQuickItem* list = driver.findAll("stashList").value(0);
            ASSERT_TRUE(list);
            const qreal rows = list->property("count").toReal();
            const qreal content = list->property("contentHeight").toReal();
            EXPECT_GE(list->height(), std::min(content, 1.5 * content / std::max<qreal>(rows, 1)));
        }
        const QStringList warnings = harness.takeWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace ormelin::screens::storage
