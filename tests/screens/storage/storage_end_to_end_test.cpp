// The Stash and Disk Map screens driven as a person would, by object names, against a
// fixture home; results checked where they land: in the test Trash.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QTest>

#include "platform/file_system.h"
#include "screens/storage/bubble_chart_view.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "support/du_size.h"
#include "support/test_environment.h"
#include "storage_screen_steps.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Timeout = app::UiDriver::Timeout;
using storage::test::mapHome;
using storage::test::openStashCategory;

// Collects the names of the entries directly inside the test home's Trash files folder. If that
// folder does not exist yet, the result is an empty set, so comparisons still work before anything
// has moved. A folder that was moved counts as one name, and its contents are not listed.
std::set<std::string> trashedNames(const TestEnvironment& env)
{
    std::set<std::string> names;
    const auto files = env.home() / ".local/share/Trash/files";
    if (!platform::exists(files))
        return names;
    for (const auto& entry : fs::directory_iterator(files))
        names.insert(entry.path().filename().native());
    return names;
}

QString textOf(app::UiDriver& driver, const QString& name)
{
    // If no item has this object name, the result is an empty QString rather than a crash, so an
    // expectation of non-empty text simply fails.
    auto* item = driver.find(name);
    return item ? item->property("text").toString() : QString();
}

// Clicks the middle of a shown item with keys held down.
bool clickWith(app::UiDriver& driver, const QString& name, Qt::KeyboardModifiers modifiers)
{
    auto* item = driver.find(name);
    if (!item)
        return false;
    // QTest::mouseClick takes positions in window coordinates, so the item's centre is mapped from
    // its own coordinates into the scene first.
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(driver.window(), Qt::LeftButton, modifiers, middle.toPoint());
    // The caller's assertion sees false if the interface does not settle after the click, not only
    // when the item is missing.
    return driver.waitSettled();
}

// In the fixture, projects holds three files and an app subtree two levels deep, so with projects
// focused there are files on the third ring. Files elsewhere in the home must stay where they are.
TEST(StorageEndToEnd, DiskMapDrillMarkRowsAndAnOuterSliceThenCollect)
{
    TestEnvironment env;
    env.addHome({"projects/alpha.bin", 96 * KiB});
    env.addHome({"projects/beta.bin", 64 * KiB});
    env.addHome({"projects/gamma.bin", 48 * KiB});
    env.addHome({"projects/app/src/main.bin", 80 * KiB});
    env.addHome({"projects/app/src/util.bin", 40 * KiB});
    env.addHome({"projects/app/readme.bin", 24 * KiB});
    env.addHome({"music/song.bin", 128 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& diskMap = *harness.root().diskMap();

    // Scan the fixture home, then drill into a folder by double-clicking its row.
    ASSERT_TRUE(mapHome(harness));
    ASSERT_TRUE(driver.doubleClick("diskMapRow:projects")) << driver.lastError().toStdString();
    // A crumb at index 1 means the view has drilled one level below the home.
    ASSERT_TRUE(driver.waitFor("diskMapCrumb:1"));
    EXPECT_EQ(diskMap.focused().name(), "projects");
    EXPECT_TRUE(diskMap.selectedIDs().empty());  // the double click left no mark behind
    // The test expects this same handle to report the smaller size after the move without a
    // rescan.
    const auto projects = diskMap.focused();
    const auto before = projects.size();
    EXPECT_EQ(textOf(driver, "diskMapCentreSize"), diskMapByteFormatter(std::int64_t(before)));

    // Mark two rows and one slice on an outer ring.
    ASSERT_TRUE(driver.press("diskMapRow:alpha.bin"));
    ASSERT_TRUE(driver.press("diskMapRow:gamma.bin"));
    auto* chart = qobject_cast<BubbleChartView*>(driver.find("diskMapChart"));
    ASSERT_TRUE(chart);
    const SunburstSlice* outer = nullptr;
    // The loop keeps the last file on ringIndex 2, the third ring. Under projects, only the
    // children of app/src lie that deep: main.bin or util.bin. That is why the name is read from
    // the entity below instead of being written out.
    for (const auto& slice : chart->slices()) {
        if (slice.ringIndex == 2 && !slice.isDirectory)
            outer = &slice;
    }
    ASSERT_TRUE(outer) << "no file on the third ring";
    const auto outerEntity = diskMap.entity(outer->entity);
    ASSERT_EQ(outerEntity.parent().name(), "src");
    const QString outerName = outerEntity.displayName();
    // slicePoint is keyed by the entity id's string form and gives a point inside that slice for
    // clickAt to hit.
    const QPointF point = chart->slicePoint(outer->entity.toString());
    ASSERT_TRUE(driver.clickAt(chart, point));
    // The test polls for the selection instead of checking it at once after the slice click; three
    // marks means two rows plus the slice.
    ASSERT_TRUE(driver.waitUntil([&] { return diskMap.selectedIDs().size() == 3; }));

    // The expected freed amount is the sum of the selected nodes' sizes as the map measured them.
    // Nominally that is 96 + 48 + 80 KiB or 96 + 48 + 40 KiB, depending on which file the slice
    // was.
    std::uint64_t moved = 0;
    std::set<std::string> expected;
    for (const auto& node : diskMap.selectedEntities()) {
        moved += node.size();
        expected.insert(std::string(node.name()));
    }
    EXPECT_EQ(expected, (std::set<std::string>{"alpha.bin", "gamma.bin", outerName.toStdString()}));
    // The selection text is the count, a middle dot, then the total in the Disk Map byte format.
    EXPECT_EQ(textOf(driver, "diskMapSelectionText"),
              "3 selected \u00b7 " + diskMapByteFormatter(std::int64_t(moved)));

    // Collect, confirm, and find exactly those three in the Trash.
    ASSERT_TRUE(driver.press("diskMapCollect"));
    ASSERT_TRUE(driver.waitFor("diskMapConfirmDialog"));
    ASSERT_TRUE(driver.press("diskMapConfirmMove"));
    ASSERT_TRUE(driver.waitGone("diskMapConfirmDialog"));
    // Moving to the Trash can take a while, so the wait for the freed banner gets a longer
    // timeout.
    ASSERT_TRUE(driver.waitFor("diskMapFreed", Timeout{20'000}));
    // Comparing whole sets also catches any extra entry in the Trash; the checks that follow
    // confirm that unmarked files stay in the home.
    EXPECT_EQ(trashedNames(env), expected);
    EXPECT_FALSE(platform::exists(env.home() / "projects/alpha.bin"));
    EXPECT_TRUE(platform::exists(env.home() / "projects/beta.bin"));
    EXPECT_EQ(projects.size(), before - moved);
    EXPECT_EQ(textOf(driver, "diskMapCentreSize"), diskMapByteFormatter(std::int64_t(before - moved)));
    // A moved entry's row disappears from the list, while its unmarked sibling's row remains.
    EXPECT_FALSE(driver.find("diskMapRow:alpha.bin"));
    EXPECT_TRUE(driver.find("diskMapRow:beta.bin"));
    // Any warning the harness recorded during the run fails the test.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Only two top-level folders exist, so the ring and the rows each have a projects entry and a
// music entry to hover.
TEST(StorageEndToEnd, DiskMapHoverMovesFromTheRingStraightOntoARow)
{
    TestEnvironment env;
    env.addHome({"projects/alpha.bin", 96 * KiB});
    env.addHome({"projects/beta.bin", 64 * KiB});
    env.addHome({"music/song.bin", 128 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& diskMap = *harness.root().diskMap();
    ASSERT_TRUE(mapHome(harness));

    auto* chart = qobject_cast<BubbleChartView*>(driver.find("diskMapChart"));
    ASSERT_TRUE(chart);
    // A default FSEntity stays null when the focused node has no child named projects; the
    // assertion below catches that.
    FSEntity projects;
    for (const auto& child : diskMap.focused().children()) {
        if (child.name() == "projects")
            projects = child;
    }
    ASSERT_FALSE(projects.isNull());
    // The pointer rests inside the projects slice, which should bring up the hover card for that
    // folder.
    ASSERT_TRUE(driver.hoverAt(chart, chart->slicePoint(projects.id().toString())));
    ASSERT_TRUE(driver.waitFor("diskMapHoverCard"));
    EXPECT_EQ(textOf(driver, "diskMapHoverName"), "projects");

    // Straight from the ring onto a row: the ring's "pointer left" comes after the row's
    // "pointer entered" and leaves the row's hover alone.
    ASSERT_TRUE(driver.hover("diskMapRow:music"));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    // After the pointer has left the ring, the chart holds no hovered id.
    EXPECT_EQ(chart->hoverIdText(), "");
    ASSERT_TRUE(driver.find("diskMapHoverCard"));
    EXPECT_EQ(textOf(driver, "diskMapHoverName"), "music");
    // Only the row under the pointer reports hovered; the projects row must not keep the hover
    // from the ring.
    EXPECT_TRUE(driver.find("diskMapRow:music")->property("hovered").toBool());
    EXPECT_FALSE(driver.find("diskMapRow:projects")->property("hovered").toBool());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Each group's members share their contents byte for byte, and the two groups differ in both
// content and size. Smart select is expected to keep the newest copy of each group, so three of
// the five files get ticked.
TEST(StorageEndToEnd, StashSmartSelectKeepsOneCopyOfEachGroup)
{
    TestEnvironment env;
    const auto now = std::chrono::system_clock::now();
    const std::string first(96 * 1024, 'f'), second(200 * 1024, 's');
    // The budget copies are 90, 3 and 30 days old, so the one on the Desktop is newest. The video
    // copies are 5 and 50 days old, so the one in Documents stays.
    env.addHome({"Documents/budget.bin", Text{first}, now - 24h * 90});
    env.addHome({"Desktop/budget copy.bin", Text{first}, now - 24h * 3});
    env.addHome({"Downloads/budget (1).bin", Text{first}, now - 24h * 30});
    env.addHome({"Documents/video.bin", Text{second}, now - 24h * 5});
    env.addHome({"Downloads/video.bin", Text{second}, now - 24h * 50});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Stash");

    ASSERT_TRUE(driver.press("stashRunFullScan"));
    // The test takes the appearance of stashRescan as the sign that the full scan has finished.
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{30'000})) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.press("stashChip:Duplicates"));
    ASSERT_TRUE(driver.waitFor("stashList"));
    ASSERT_TRUE(driver.press("stashSmartSelect"));
    EXPECT_EQ(textOf(driver, "stashStat:SELECTED"), "3");
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmDialog"));
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    ASSERT_TRUE(driver.waitFor("stashFreed", Timeout{20'000}));

    // The newest copy of each group stays where it was; the others are in the Trash.
    EXPECT_TRUE(platform::exists(env.home() / "Desktop/budget copy.bin"));
    EXPECT_TRUE(platform::exists(env.home() / "Documents/video.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Documents/budget.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Downloads/budget (1).bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Downloads/video.bin"));
    // Both moved video.bin and budget.bin names come from different folders but do not clash with
    // each other, so the set holds exactly three names.
    EXPECT_EQ(trashedNames(env), (std::set<std::string>{"budget.bin", "budget (1).bin", "video.bin"}));
    // After the move, nothing is selected, so the summary shows the prompt again.
    EXPECT_EQ(textOf(driver, "stashSummary"), "Select items to clean up.");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(StorageEndToEnd, StashListSelectsByClicksKeysAndCheckboxesThenMovesTheSelection)
{
    TestEnvironment env;
    // All four files are the same size, so the test reads the on-screen order below instead of
    // assuming one.
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"})
        env.addHome({std::string("Downloads/") + name, 16 * KiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    Keyboard keys(harness);
    ASSERT_TRUE(openStashCategory(harness, "Downloads"));
    harness.window()->requestActivate();

    // The rows top to bottom, by file name.
    const QString folder = QString::fromStdString((env.home() / "Downloads").native()) + "/";
    QStringList rows{"a.bin", "b.bin", "c.bin", "d.bin"};
    // The list lays its rows out on the next frame after it shows.
    for (const QString& name : rows)
        ASSERT_TRUE(driver.waitFor("stashRow:" + folder + name)) << driver.lastError().toStdString();
    // Sorting by each row's top edge in the scene makes rows[i] the i-th row on screen.
    std::sort(rows.begin(), rows.end(), [&](const QString& a, const QString& b) {
        return driver.find("stashRow:" + folder + a)->mapToScene({0, 0}).y()
               < driver.find("stashRow:" + folder + b)->mapToScene({0, 0}).y();
    });
    // Lists the ticked rows in on-screen order, so the comparisons check the order as well as the
    // members.
    auto ticked = [&] {
        QStringList names;
        for (const QString& row : rows) {
            if (driver.find("stashRowCheck:" + folder + row)->property("checkState").toInt() == Qt::Checked)
                names << row;
        }
        return names;
    };
    auto row = [&](int i) { return "stashRow:" + folder + rows[i]; };

    ASSERT_TRUE(clickWith(driver, row(0), Qt::NoModifier));
    EXPECT_EQ(ticked(), (QStringList{rows[0]}));
    // A Shift click extends the tick from row 0 through row 2.
    ASSERT_TRUE(clickWith(driver, row(2), Qt::ShiftModifier));
    EXPECT_EQ(ticked(), (QStringList{rows[0], rows[1], rows[2]}));
    // A Control click toggles only row 1, leaving rows 0 and 2 ticked.
    ASSERT_TRUE(clickWith(driver, row(1), Qt::ControlModifier));
    EXPECT_EQ(ticked(), (QStringList{rows[0], rows[2]}));
    // Pressing a check box adds its row without clearing the others.
    ASSERT_TRUE(driver.press("stashRowCheck:" + folder + rows[3]));
    EXPECT_EQ(ticked(), (QStringList{rows[0], rows[2], rows[3]}));
    // Control+A ticks every row, which the stat confirms as 4.
    keys.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ticked(), rows);
    EXPECT_EQ(textOf(driver, "stashStat:SELECTED"), "4");
    // The arrows move, Space unticks the row they reach.
    keys.press(Qt::Key_End);
    // End reaches rows[3] and Space unticks it. Up reaches rows[2] and the second Space unticks
    // that one, leaving rows 0 and 1 ticked.
    keys.press(Qt::Key_Space);
    keys.press(Qt::Key_Up);
    keys.press(Qt::Key_Space);
    EXPECT_EQ(ticked(), (QStringList{rows[0], rows[1]}));
    EXPECT_EQ(textOf(driver, "stashStat:SELECTED"), "2");

    // The question: Escape drops it, Enter goes ahead.
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmDialog"));
    // Escape closes the question without moving anything, so the dialog must be opened again
    // before Return can confirm.
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(driver.waitGone("stashConfirmDialog"));
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmDialog"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(driver.waitFor("stashFreed", Timeout{20'000}));
    // Only the two rows still ticked reach the Trash; the others remain in Downloads.
    EXPECT_EQ(trashedNames(env), (std::set<std::string>{rows[0].toStdString(), rows[1].toStdString()}));
    EXPECT_TRUE(platform::exists(env.home() / "Downloads" / rows[2].toStdString()));
    EXPECT_TRUE(platform::exists(env.home() / "Downloads" / rows[3].toStdString()));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The label inside an item, beside its symbol: its last text.
QString labelInside(app::UiDriver& driver, const QString& name)
{
    // The loop keeps the text of the last child that has a text property. If the item is missing
    // or no child has text, the result is empty.
    auto* item = driver.find(name);
    QString label;
    for (auto* child : item ? item->childItems() : QList<QQuickItem*>{}) {
        if (const auto text = child->property("text"); text.isValid())
            label = text.toString();
    }
    return label;
}

// A Downloads folder holding a copy of a file kept elsewhere: the copy moves as a duplicate,
// then the folder moves. The folder's row reads what it holds after the first move, the
// second move says what moved then, Recent Activity repeats it, and the Disk Map scanned
// before both shows the home as it is now.
TEST(StorageEndToEnd, AFolderThatHeldAMovedDuplicateShowsAndMovesWhatItHoldsThen)
{
    TestEnvironment env;
    // part1 has the same content as Documents/part-1.csv, so the two form a duplicate group, while
    // part2 has no twin.
    const std::string part1(160 * 1024, 'a'), part2(120 * 1024, 'b');
    env.addHome({"Downloads/Old Dataset/part-1.csv", Text{part1}});
    env.addHome({"Downloads/Old Dataset/part-2.csv", Text{part2}});
    env.addHome({"Documents/part-1.csv", Text{part1}});
    const auto dataset = env.home() / "Downloads/Old Dataset";
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    // The map is scanned before either move, and the final checks expect this scan to reflect both
    // moves.
    ASSERT_TRUE(mapHome(harness));

    // The copy in the folder moves from Duplicates.
    harness.show("Stash");
    ASSERT_TRUE(driver.press("stashRunFullScan"));
    ASSERT_TRUE(driver.waitFor("stashRescan", Timeout{30'000})) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.press("stashChip:Duplicates"));
    const QString inDataset = QString::fromStdString(dataset.native()) + "/";
    ASSERT_TRUE(driver.waitFor("stashRowCheck:" + inDataset + "part-1.csv")) << driver.lastError().toStdString();
    // Only the copy inside Old Dataset is ticked, so the Documents copy stays.
    ASSERT_TRUE(driver.press("stashRowCheck:" + inDataset + "part-1.csv"));
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmDialog"));
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    ASSERT_TRUE(driver.waitFor("stashFreed", Timeout{20'000}));
    EXPECT_EQ(trashedNames(env), std::set<std::string>{"part-1.csv"});

    // The folder's row reads what it holds now.
    const auto holds = ormelin::test::duSize(dataset);
    ASSERT_TRUE(driver.press("stashChip:Downloads"));
    const QString downloads = QString::fromStdString((env.home() / "Downloads").native());
    const QString row = "stashRow:" + downloads + "/Old Dataset";
    ASSERT_TRUE(driver.waitFor(row)) << driver.lastError().toStdString();
    EXPECT_EQ(driver.find(row)->property("sizeText").toString(), ui::formatByteCount(holds));

    // Its move says what moved.
    ASSERT_TRUE(driver.press("stashRowCheck:" + downloads + "/Old Dataset"));
    ASSERT_TRUE(driver.press("stashMove"));
    ASSERT_TRUE(driver.waitFor("stashConfirmDialog"));
    ASSERT_TRUE(driver.press("stashConfirmMove"));
    // The folder's row disappears once the move is done, before the freed banner is read.
    ASSERT_TRUE(driver.waitGone(row, Timeout{20'000}));
    ASSERT_TRUE(driver.waitFor("stashFreed"));
    // The banner states the measured size, passed through ui::keptTogether, followed by the fixed
    // words.
    const QString moved = ui::keptTogether(ui::formatByteCount(holds)) + " moved to the Trash";
    EXPECT_EQ(labelInside(driver, "stashFreed"), moved);
    // The Trash now holds two entries: the file moved first, and the folder moved whole.
    EXPECT_EQ(trashedNames(env), (std::set<std::string>{"part-1.csv", "Old Dataset"}));
    // The folder keeps its disk usage when it lands in the Trash.
    EXPECT_EQ(ormelin::test::duSize(env.home() / ".local/share/Trash/files/Old Dataset"), holds);

    // Recent Activity repeats it.
    harness.show("Dashboard");
    ASSERT_TRUE(driver.waitFor("activityRow:0"));
    EXPECT_EQ(textOf(driver, "activityTitle:0"), "Stash cleanup");
    // The activity detail is the item count with a no-break space, a middle dot, and then the same
    // text as the banner.
    EXPECT_EQ(textOf(driver, "activityDetail:0"), "1\u00A0item \u00B7 " + moved);

    // The Disk Map scanned before both moves shows the home as it is now.
    auto& diskMap = *harness.root().diskMap();
    // (The program writes its settings and records in the home meanwhile: those are not the
    // move's.)
    const auto at = [&](std::initializer_list<const char*> names) {
        // The lookup walks down one name at a time from the focused node; at each level the last
        // child with a matching name wins. If a name is missing, the node becomes a default
        // FSEntity, which the assertions below reject.
        auto node = diskMap.focused();
        for (const char* name : names) {
            ormelin::storage::FSEntity next;
            for (const auto& child : node.children())
                next = child.name() == name ? child : next;
            node = next;
        }
        return node;
    };
    // Only Downloads and the Trash folder are compared with du, because the program writes
    // elsewhere in the home during the test.
    for (const auto& folder : {at({"Downloads"}), at({".local", "share", "Trash"})}) {
        ASSERT_TRUE(folder);
        EXPECT_EQ(std::int64_t(folder.size()), ormelin::test::duSize(folder.url())) << folder.url();
    }
    const auto files = at({".local", "share", "Trash", "files"});
    EXPECT_EQ(files.leavesCount(), 2);  // part-1.csv, and Old Dataset with part-2.csv
    // The map must show the moved folder with its remaining file at its new place inside the
    // Trash.
    EXPECT_TRUE(at({".local", "share", "Trash", "files", "Old Dataset", "part-2.csv"}));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::storage
