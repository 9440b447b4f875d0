// The Disk Map screen's decisions: panels, byte texts, crumbs, contents rows, marks, the
// selection bar, the hover card and the questions and reports around a move.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "memory_tree.h"
#include "platform/file_system.h"
#include "screens/storage/disk_map_byte_formatter.h"
#include "screens/storage/disk_map_view_model.h"
#include "screens/storage/sunburst_layout.h"
#include "support/fixture_tree.h"
#include "support/qt_print.h"
#include "support/platform_words_check.h"
#include "support/test_environment.h"
#include "ui/kit/proportion_bar.h"
#include "ui/kit/removal_result.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using ormelin::storage::DiskMapCoordinator;
using Role = DiskMapContentsModel::Role;
namespace fs = std::filesystem;

// The cases pin the rules in decimal units (1000 bytes to a KB). Zero reads "Zero KB", and any
// other amount below a kilobyte still reads "1 KB". Kilobytes round half up: 1499 gives 1 KB and
// 1500 gives 2 KB. 999,500 rounds up into "1 MB" rather than "1000 KB". Megabytes show one decimal
// (1,250,000 gives 1.3 MB) and gigabytes two (1.25 GB). Terabytes is the top unit, so 2.5e15 bytes
// reads "2500 TB".
TEST(DiskMapByteFormatter, KilobytesToTerabytesOnly)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, "Zero KB"},          {1, "1 KB"},           {999, "1 KB"},
        {1000, "1 KB"},          {1499, "1 KB"},        {1500, "2 KB"},
        {999'499, "999 KB"},     {999'500, "1 MB"},     {1'250'000, "1.3 MB"},
        {1'250'000'000, "1.25 GB"}, {3'000'000'000'000, "3 TB"}, {2'500'000'000'000'000, "2500 TB"},
    };
    // Streaming the byte count labels any failure with the input that produced it.
    for (const auto& c : cases)
        EXPECT_EQ(diskMapByteFormatter(c.bytes).toStdString(), c.text) << c.bytes;
}

// The mapping is checked twice: first through the static panelFor and panelName pair, then live,
// by driving a coordinator that the view model follows.
TEST(DiskMapPanels, EveryStateHasItsPanel)
{
    using C = DiskMapCoordinator;
    struct Case {
        C::State state;
        const char* panel;
    };
    // Picking and Scanning both map to the scanning panel, so the wait for a folder picker looks
    // the same as a scan in progress.
    const std::vector<Case> cases = {
        {C::Idle{}, "start"},   {C::Picking{}, "scanning"}, {C::Scanning{}, "scanning"},
        {C::Ready{}, "ready"},  {C::Error{"gone"}, "error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskMapViewModel::panelName(DiskMapViewModel::panelFor(c.state)).toStdString(), c.panel);

    TestEnvironment env;
    DiskMapCoordinator coordinator(env.environment());
    DiskMapViewModel model;
    // After setCoordinator, the model's panel, texts and path are read from whatever state is set
    // on the coordinator.
    model.setCoordinator(&coordinator);
    coordinator.setState(C::Picking{});
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::scanning);
    // Picking carries no byte count or path, so the texts fall back to "Zero KB" and an empty
    // path.
    EXPECT_EQ(model.scannedText(), "Zero KB");
    EXPECT_TRUE(model.activePath().isEmpty());
    // The Scanning state carries the running byte total and the path being read: 2,500,000 bytes
    // formats as "2.5 MB".
    coordinator.setState(C::Scanning{{.scannedBytes = 2'500'000, .activePath = fs::path("/a/b")}});
    EXPECT_EQ(model.scannedText(), "2.5 MB");
    EXPECT_EQ(model.activePath(), "/a/b");
    coordinator.setState(C::Error{"It went away."});
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::error);
    EXPECT_EQ(model.errorMessage(), "It went away.");
    // tryAgain leaves the error panel for the start panel, not for a new scan.
    model.tryAgain();
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::start);
}

TEST(DiskMapPanels, StartChoices)
{
    TestEnvironment env;
    // One file under Applications gives the applications choice something to scan.
    env.addSystem({"Applications/Tool.app/Contents/Info.plist", 4 * KiB});
    DiskMapCoordinator coordinator(env.environment());
    DiskMapViewModel model;
    model.setCoordinator(&coordinator);
    const auto choices = model.startChoices();
    // The choices come in a fixed order (home, applications, folder picker), which the index-based
    // checks below and the Linux test's at(1) rely on.
    ASSERT_EQ(choices.size(), 3);
    const QStringList titles{"Home", "Applications", "Choose a folder\u2026"};
    const QStringList symbols{"house.fill", "app.fill", "folder.fill.badge.plus"};
    const QStringList tints{"indigo", "pink", "orange"};
    for (int i = 0; i < 3; ++i) {
        const auto& choice = choices[i];
        EXPECT_EQ(choice.title, titles[i]);
        EXPECT_EQ(choice.symbol, symbols[i]);
        EXPECT_EQ(choice.tint, tints[i]);
    }

    QSignalSpy picks(&coordinator, &DiskMapCoordinator::folderPickRequested);
    // Choosing a folder only raises folderPickRequested; no scan starts until a picker reports
    // back.
    model.chooseStart(DiskMapStart::folder);
    EXPECT_EQ(picks.count(), 1);
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::start);  // the picker answers later
    model.chooseStart(DiskMapStart::applications);
    // The scan runs asynchronously, so the test polls for the ready panel for up to ten seconds
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.panel() == DiskMapViewModel::Panel::ready; }, 10000));
    EXPECT_EQ(coordinator.focused().url(), env.systemRoot() / "Applications");
    // newScan returns to the start panel. Choosing home then shows the scanning panel as soon as
    // the call returns, and cancelScan leaves it without waiting for the scan to end.
    model.newScan();
    model.chooseStart(DiskMapStart::home);
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::scanning);
    model.cancelScan();  // back to the start at once
    EXPECT_EQ(model.panel(), DiskMapViewModel::Panel::start);
}

// A Linux machine has no /Applications: the card scans /usr, where its programs and
// libraries are installed, and says so in this platform's words.
TEST(DiskMapPanels, InstalledSoftwareOnALinuxMachineIsUsr)
{
    // This environment has a usr tree and no Applications folder, and that difference is what
    // turns the second card into "Installed Software".
    TestEnvironment env;
    env.addSystem({"usr/bin/editor", 8 * KiB});
    env.addSystem({"usr/lib/libeditor.so", 16 * KiB});
    DiskMapCoordinator coordinator(env.environment());
    DiskMapViewModel model;
    model.setCoordinator(&coordinator);
    // Index 1 is the applications slot, the same place the card holds in StartChoices.
    const auto choice = model.startChoices().at(1);
    EXPECT_EQ(choice.place, DiskMapStart::applications);
    EXPECT_EQ(choice.title, "Installed Software");
    EXPECT_EQ(choice.subtitle, "Programs and libraries in /usr");
    // foreignPlatformWords must find nothing, so neither text uses another platform's vocabulary.
    EXPECT_TRUE(ormelin::test::foreignPlatformWords(choice.title + " " + choice.subtitle).isEmpty());

    model.chooseStart(DiskMapStart::applications);
    // The wait ends on any panel other than scanning, so a failed scan stops the wait early and
    // the next assertion prints the error message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.panel() != DiskMapViewModel::Panel::scanning; }, 10000));
    ASSERT_EQ(model.panel(), DiskMapViewModel::Panel::ready) << model.errorMessage().toStdString();
    EXPECT_EQ(coordinator.focused().url(), env.systemRoot() / "usr");
    // The ring's centre is named after the scanned folder itself.
    EXPECT_EQ(model.centreName(), "usr");
}

// A scanned fixture folder shared by the explorer tests.
class DiskMapExplorerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree is sized so the expected row order is easy to follow: photos holds three
        // children (a.jpg, b.jpg, old), one holds a single file, and empty holds nothing.
        env.addHome({"scan/big.bin", 64 * KiB});
        env.addHome({"scan/photos/a.jpg", 40 * KiB});
        env.addHome({"scan/photos/b.jpg", 20 * KiB});
        env.addHome({"scan/photos/old/c.jpg", 8 * KiB});
        env.addHome({"scan/one/only.txt", 4 * KiB});
        env.addHome({"scan/empty", Folder{}});
        // As big as "one" with its folder's own blocks, so the two tie.
        const auto folderBlocks = platform::fileInfo(env.home() / "scan/one")->allocatedSize;
        env.addHome({"scan/small.txt", 4 * KiB + folderBlocks});
        // The model is attached before startScan, so it already follows the coordinator when the
        // scan's states arrive.
        model.setCoordinator(&coordinator);
        coordinator.startScan(env.home() / "scan");
        // An ASSERT in SetUp ends the test before its body runs if the scan does not reach ready
        // within ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.panel() == DiskMapViewModel::Panel::ready; }, 10000));
    }

    // node climbs parent() links from the focused entity up to the root, so names always resolve
    // from the scanned folder, however far a test has drilled. A missing name yields the null
    // entity that descend returns.
    ormelin::storage::FSEntity node(std::initializer_list<std::string_view> names) const
    {
        auto root = coordinator.focused();
        while (root.parent())
            root = root.parent();
        return test::descend(root, names);
    }
    // Entity ids are passed as strings, the form the view model's slots take.
    QString id(std::initializer_list<std::string_view> names) const { return node(names).id().toString(); }
    // Names are read in the contents model's row order, so comparisons check ordering as well as
    // membership.
    QStringList rowNames() const
    {
        QStringList names;
        for (const auto& row : model.contents()->rows())
            names << row.name;
        return names;
    }
    // Moves to the Trash finish asynchronously; tests poll isTrashing before they check files,
    // rows or outcome texts.
    void waitForMove()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing(); }, 10000));
    }

    // Declaration order matters: members are built top to bottom, so env exists before coordinator
    // is built from env.environment(). The model is destroyed first, before the coordinator it
    // follows.
    TestEnvironment env;
    DiskMapCoordinator coordinator{env.environment()};
    DiskMapViewModel model;
};

TEST_F(DiskMapExplorerTest, CrumbsComeFromTheDrillHistory)
{
    // The tester checks the contents model's consistency through every reset the drills and jumps
    // cause.
    QAbstractItemModelTester tester(model.contents());
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList crumbs;
        bool canGoBack;
    };
    // The steps run in order, and each starts from the state the previous one left.
    const std::vector<Step> steps = {
        {"right after the scan", [] {}, {"scan"}, false},
        {"a double click on a folder row drills in", [&] { model.doubleTapped(id({"photos"})); }, {"scan", "photos"}, true},
        {"back", [&] { model.back(); }, {"scan"}, false},
        {"a slice on the second ring drills past the folder between",
         [&] { model.doubleTapped(id({"photos", "old"})); }, {"scan", "old"}, true},
        {"a double click on a file does nothing", [&] { model.doubleTapped(id({"photos", "old", "c.jpg"})); },
         {"scan", "old"}, true},
        {"the first crumb", [&] { model.jump(0); }, {"scan"}, false},
        {"an empty folder does not drill", [&] { model.doubleTapped(id({"empty"})); }, {"scan"}, false},
        {"Open in Disk Map", [&] { model.drill(id({"one"})); }, {"scan", "one"}, true},
    };
    // Each step is checked three ways: the crumb names, whether only the final crumb is flagged as
    // last, and that the centre shows the last crumb's name.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        QStringList crumbs;
        for (const auto& crumb : model.crumbs()) {
            crumbs << crumb.name;
            EXPECT_EQ(crumb.isLast, crumb.index == s.crumbs.size() - 1);
        }
        EXPECT_EQ(crumbs, s.crumbs);
        EXPECT_EQ(model.canGoBack(), s.canGoBack);
        EXPECT_EQ(model.centreName(), s.crumbs.back());
    }
}

TEST_F(DiskMapExplorerTest, ContentsRowsAreOrderedBySizeWithTheirSliceColours)
{
    QAbstractItemModelTester tester(model.contents());
    // Rows are sorted by size, largest first; small.txt and one tie by construction, so this order
    // also fixes the tie-break.
    EXPECT_EQ(rowNames(), (QStringList{"photos", "big.bin", "small.txt", "one", "empty"}));  // equal sizes: files first
    // The count covers the focused folder's direct children only, not the files nested in photos.
    EXPECT_EQ(model.itemCountText(), "5 items");
    const auto& rows = model.contents()->rows();
    const auto folder = coordinator.focused();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        // Each row uses the colour of its slice on the innermost ring, passing the row index as
        // the slice index, so a row and its slice match.
        EXPECT_EQ(rows[i].colour, sliceColor(rows[i].isDirectory, 0, int(i)));
        // share is the entry's size divided by the focused folder's size, the fraction the row's
        // proportion bar draws.
        EXPECT_DOUBLE_EQ(rows[i].share, double(rows[i].entity.size()) / double(folder.size()));
        EXPECT_EQ(rows[i].sizeText, diskMapByteFormatter(std::int64_t(rows[i].entity.size())));
    }
    const auto index = [&](int row) { return model.contents()->index(row); };
    // A folder row counts its direct children: photos gives "3 items" (a.jpg, b.jpg and old), one
    // gives the singular "1 item", and a file gives an empty text.
    EXPECT_EQ(model.contents()->data(index(0), int(Role::itemsText)).toString(), "3 items");
    EXPECT_EQ(model.contents()->data(index(3), int(Role::itemsText)).toString(), "1 item");
    EXPECT_EQ(model.contents()->data(index(1), int(Role::itemsText)).toString(), "");
    EXPECT_EQ(model.contents()->data(index(0), int(Role::symbol)).toString(), "folder.fill");
    EXPECT_EQ(model.contents()->data(index(1), int(Role::symbol)).toString(), "doc");
    // canDrill is set for a folder with contents and cleared for the empty folder, matching the
    // doubleTapped step in the crumbs test.
    EXPECT_TRUE(model.contents()->data(index(0), int(Role::canDrill)).toBool());
    EXPECT_FALSE(model.contents()->data(index(4), int(Role::canDrill)).toBool());
    EXPECT_EQ(model.centreSizeText(), diskMapByteFormatter(std::int64_t(folder.size())));

    // The share bar: a 2 point stub for any share too small to show, and for a folder of 0.
    struct Bar {
        double width, share, expected;
    };
    // The width is width times share with a floor of 2: 200 × 0.5 gives 100, 200 × 0.001 gives 0.2
    // and so 2, width 0 gives 2, and 300 × 1 gives 300.
    for (const auto& b : std::vector<Bar>{{200, 0.5, 100}, {200, 0, 2}, {200, 0.001, 2}, {0, 0.5, 2}, {300, 1, 300}})
        EXPECT_DOUBLE_EQ(ui::proportionFillWidth(b.width, b.share), b.expected);
    model.drill(id({"empty"}));  // nothing to show: stays
    EXPECT_EQ(model.contents()->count(), 5);
}

TEST_F(DiskMapExplorerTest, TheSelectionBarCountsWhatAMoveTakes)
{
    const auto photos = node({"photos"}), big = node({"big.bin"}), a = node({"photos", "a.jpg"});
    const auto c = node({"photos", "old", "c.jpg"}), small = node({"small.txt"});
    // bytes sums raw entity sizes, then formats the total, matching the single size the bar shows
    // for all the marks.
    auto bytes = [](std::initializer_list<ormelin::storage::FSEntity> nodes) {
        std::uint64_t sum = 0;
        for (const auto& n : nodes)
            sum += n.size();
        return diskMapByteFormatter(std::int64_t(sum));
    };
    struct Case {
        const char* what;
        std::vector<ormelin::storage::FSEntity> marks;
        QString text;
        bool enabled;
    };
    // The cases set marks directly on the coordinator rather than by clicks; the bar reads the
    // selection from there.
    const std::vector<Case> cases = {
        {"nothing marked", {}, "Click a slice or row to mark \u00b7 double-click to drill in", false},
        {"two rows", {big, small}, "2 selected \u00b7 " + bytes({big, small}), true},
        {"two rows and a slice on an outer ring", {big, small, c}, "3 selected \u00b7 " + bytes({big, small, c}), true},
        {"a folder and something inside it count once", {photos, a, c}, "1 selected \u00b7 " + bytes({photos}), true},
    };
    // Each case replaces the whole selection, so marks from one case never carry into the next.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        std::set<ormelin::storage::FSEntityId> ids;
        for (const auto& n : k.marks)
            ids.insert(n.id());
        coordinator.setSelectedIDs(ids);
        EXPECT_EQ(model.hasMarks(), !k.marks.empty());
        EXPECT_EQ(model.selectionText(), k.text);
        EXPECT_EQ(model.collectEnabled(), k.enabled);
    }
    model.clearMarks();
    EXPECT_FALSE(model.hasMarks());
}

// System items (here the system root's usr and etc, and lib inside usr) can be marked, and
// say so as they are: a mark heard with the reason it stays, "Collect for deletion" off with
// the reason, and each row's own "Move to Trash" off with its own.
TEST(DiskMapSelectionBar, ASystemItemAmongTheMarksSaysWhyNothingMoves)
{
    TestEnvironment env;
    env.addSystem({"usr/lib/x.so", 16 * KiB});
    env.addSystem({"etc/conf", 4 * KiB});
    env.addSystem({"junk.bin", 4 * KiB});
    DiskMapCoordinator coordinator(env.environment());
    DiskMapViewModel model;
    model.setCoordinator(&coordinator);
    coordinator.startScan(env.systemRoot());
    // The whole system root is scanned, so usr, etc and junk.bin sit side by side as top-level
    // rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.panel() == DiskMapViewModel::Panel::ready; }, 10000));
    const auto root = coordinator.focused();
    const auto usr = test::descend(root, {"usr"}), etc = test::descend(root, {"etc"});
    const auto lib = test::descend(root, {"usr", "lib"}), junk = test::descend(root, {"junk.bin"});
    // These preconditions, usr not purgeable and junk purgeable, are what the expected reasons
    // below depend on.
    ASSERT_FALSE(usr.isPurgeable());
    ASSERT_TRUE(junk.isPurgeable());
    // reason passes the coordinator's protection text through visibleMessage, the same conversion
    // the model's texts must match.
    const auto reason = [&](const ormelin::storage::FSEntity& node) {
        return ui::visibleMessage(QString::fromStdString(coordinator.protectionReason(node.url())));
    };
    // Only usr's sentence is spelled out; lib's is compared against the coordinator's reason, and
    // a purgeable item has no protection text.
    EXPECT_EQ(model.protectionText(usr.id().toString()),
              "\u201cusr\u201d is a system folder. System folders are never moved to the Trash.");
    EXPECT_EQ(model.protectionText(lib.id().toString()), reason(lib));
    EXPECT_TRUE(model.protectionText(junk.id().toString()).isEmpty());

    // What a move would take lists the system items in the folder's order.
    const auto firstName = [&](std::vector<ormelin::storage::FSEntity> nodes) {
        coordinator.setSelectedIDs({});
        std::set<ormelin::storage::FSEntityId> ids;
        for (const auto& n : nodes)
            ids.insert(n.id());
        coordinator.setSelectedIDs(ids);
        for (const auto& n : coordinator.selectedEntities())
            if (!n.isPurgeable())
                return ui::quotedName(n.displayName());
        return QString();
    };
    struct Case {
        const char* what;
        std::vector<ormelin::storage::FSEntity> marks;
        bool enabled;
        std::function<QString()> reason;
    };
    // Mixing a protected item with a purgeable one adds a hint to unmark. Two protected items are
    // counted as the first one's name plus "1 other".
    const std::vector<Case> cases = {
        {"nothing marked", {}, false, [] { return QString(); }},
        {"an item of the user's", {junk}, true, [] { return QString(); }},
        {"a system folder", {usr}, false, [&] { return reason(usr); }},
        {"a system folder beside an item of the user's", {usr, junk}, false,
         [&] { return reason(usr) + " Unmark it to move the others."; }},
        {"an item inside a system folder, on an outer ring", {lib}, false, [&] { return reason(lib); }},
        {"two system folders", {usr, etc}, false,
         [&] {
             return firstName({usr, etc}) + " and 1 other marked item are system items. "
                                            "System files are never moved to the Trash.";
         }},
        {"two system folders beside an item of the user's", {usr, etc, junk}, false,
         [&] {
             return firstName({usr, etc, junk}) + " and 1 other marked item are system items. System files are "
                                                  "never moved to the Trash. Unmark them to move the others.";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is built before this case's selection is set, because firstName itself
        // changes the selection and would otherwise replace the case's marks.
        const QString expected = c.reason();
        std::set<ormelin::storage::FSEntityId> ids;
        for (const auto& n : c.marks)
            ids.insert(n.id());
        coordinator.setSelectedIDs(ids);
        EXPECT_EQ(model.collectEnabled(), c.enabled);
        EXPECT_EQ(model.collectReason(), expected);
        // askToCollect opens a question only when collecting is enabled; cancel clears any
        // question before the next case.
        model.askToCollect();
        EXPECT_EQ(model.prompt()->pending(), c.enabled);
        model.prompt()->cancel();
    }
    model.askToTrashRow(usr.id().toString());  // its own menu command is off too
    EXPECT_FALSE(model.prompt()->pending());

    // Marked by a click or Space, a system item says at once that it stays where it is.
    QSignalSpy said(&model, &DiskMapViewModel::announced);
    coordinator.setSelectedIDs({});
    // The selection is cleared first, so the first tap marks usr and the second unmarks it.
    model.tapped(usr.id().toString());
    ASSERT_FALSE(said.isEmpty());
    // Marking a protected item appends its reason to the announcement; unmarking it, or marking a
    // purgeable item, adds nothing.
    EXPECT_EQ(said.last().at(0).toString(), "usr, checked. " + reason(usr));
    model.tapped(usr.id().toString());
    EXPECT_EQ(said.last().at(0).toString(), "usr, not checked");
    model.tapped(junk.id().toString());
    EXPECT_EQ(said.last().at(0).toString(), "junk.bin, checked");
}

TEST_F(DiskMapExplorerTest, ADoubleClickThatDoesNotDrillLeavesTheMarksAsTheyWere)
{
    const auto big = node({"big.bin"}), small = node({"small.txt"}), empty = node({"empty"});
    struct Case {
        const char* what;
        std::set<ormelin::storage::FSEntityId> before;
        ormelin::storage::FSEntity target;
    };
    const std::vector<Case> cases = {
        {"an unmarked file", {small.id()}, big},
        {"a marked file", {big.id(), small.id()}, big},
        {"an empty folder", {}, empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a known selection; the file cases start with a mark either absent
        // from or present on the target, so both directions of the first click's toggle are
        // covered.
        coordinator.setSelectedIDs(c.before);
        // A double click: its first click marks or unmarks, then the double click.
        model.tapped(c.target.id().toString());
        model.doubleTapped(c.target.id().toString());
        // The selection after both clicks equals the one before, and the single crumb shows no
        // drill happened.
        EXPECT_EQ(coordinator.selectedIDs(), c.before);
        EXPECT_EQ(model.crumbs().size(), 1);
    }
    // A lone click still marks.
    coordinator.setSelectedIDs({});
    // With no double click after it, the tap's mark stays.
    model.tapped(big.id().toString());
    EXPECT_EQ(coordinator.selectedIDs(), (std::set{big.id()}));
}

// The row of the contents list the keyboard is on: the new folder's first after a drill
// (whatever row the folder before had), the folder left after Back or a crumb, the row a
// click chose; Up, Down, Home and End move it within the list, and a move that takes the
// last rows leaves it on the last row that stays.
TEST_F(DiskMapExplorerTest, TheKeyboardsRowFollowsDrillsBackCrumbsAndKeys)
{
    // A current row of -1 means no row, read here as an empty name.
    const auto currentName = [&] {
        const int row = model.currentRow();
        return row < 0 ? QString() : model.contents()->rows().at(std::size_t(row)).name;
    };
    // key wraps a key press into a step that also expects moveCurrentRow to report the key
    // handled.
    const auto key = [&](int key) { return [this, key] { EXPECT_TRUE(model.moveCurrentRow(key)); }; };
    QSignalSpy moved(&model, &DiskMapViewModel::currentRowChanged);
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* row;
    };
    // Read the rows against the sorted list photos, big.bin, small.txt, one, empty: End lands on
    // empty, and Up from there lands on one, the fourth row, before the drill.
    const std::vector<Step> steps = {
        {"right after the scan", [] {}, "photos"},
        {"End", key(Qt::Key_End), "empty"},
        {"Down at the end", key(Qt::Key_Down), "empty"},
        {"Up", key(Qt::Key_Up), "one"},
        {"Open in Disk Map from the fourth row: the folder's first", [&] { model.drill(id({"one"})); }, "only.txt"},
        {"Back: the folder left", [&] { model.back(); }, "one"},
        {"a drill by a double click", [&] { model.doubleTapped(id({"photos"})); }, "a.jpg"},
        {"Down", key(Qt::Key_Down), "b.jpg"},
        {"Home", key(Qt::Key_Home), "a.jpg"},
        {"Up at the start", key(Qt::Key_Up), "a.jpg"},
        {"End", key(Qt::Key_End), "old"},
        {"a drill into the last row", [&] { model.drill(id({"photos", "old"})); }, "c.jpg"},
        {"the crumb of photos: the folder on the way", [&] { model.jump(1); }, "old"},
        {"a click on a row", [&] { model.setCurrentRow(1); }, "b.jpg"},
        {"a row past the end: the last", [&] { model.setCurrentRow(9); }, "old"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(currentName(), step.row);
    }
    // Moves across the steps must be announced through currentRowChanged at least once.
    EXPECT_GT(moved.count(), 0);
    // Only the plain keys move it; the list handles the rest.
    EXPECT_FALSE(model.moveCurrentRow(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_FALSE(model.moveCurrentRow(Qt::Key_Space));
    EXPECT_EQ(currentName(), "old");

    // The last row moved to the Trash: the keyboard stays on the last row left.
    model.tapped(id({"photos", "old"}));
    model.askToCollect();
    model.prompt()->confirm();
    waitForMove();
    EXPECT_EQ(rowNames(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(currentName(), "b.jpg");
}

TEST_F(DiskMapExplorerTest, HoverIsSharedByTheChartAndTheRows)
{
    QAbstractItemModelTester tester(model.contents());
    const QString photos = id({"photos"}), big = id({"big.bin"});
    QSignalSpy changes(&model, &DiskMapViewModel::hoverChanged);
    model.rowEntered(photos);
    EXPECT_TRUE(model.hoverVisible());
    EXPECT_EQ(model.hoverName(), "photos");
    // A folder's hover card counts its direct children with "inside" appended; a file's count text
    // is empty.
    EXPECT_EQ(model.hoverItemsText(), "3 items inside");
    // The hovered row is flagged through the hovered role, so the list can draw the same highlight
    // the chart shows.
    EXPECT_TRUE(model.contents()->data(model.contents()->index(0), int(Role::hovered)).toBool());
    // Into the next row before the old one reports its exit: the new row keeps the hover.
    model.rowEntered(big);
    model.rowExited(photos);
    EXPECT_EQ(model.hoveredId(), big);
    EXPECT_EQ(model.hoverItemsText(), "");  // a file
    EXPECT_FALSE(model.contents()->data(model.contents()->index(0), int(Role::hovered)).toBool());
    model.rowExited(big);
    EXPECT_FALSE(model.hoverVisible());
    model.chartHovered(id({"photos", "old", "c.jpg"}));
    EXPECT_EQ(model.hoverName(), "c.jpg");
    model.chartHovered({});
    EXPECT_FALSE(model.hoverVisible());
    // Six calls but five changes: the stale exit of photos after big took the hover adds none.
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(DiskMapExplorerTest, ALateLeaveNeverClearsAHoverTheOtherSideSet)
{
    const QString photos = id({"photos"}), big = id({"big.bin"});
    // Each step: who reports ("chart", "enter" or "exit" for a row) and the entry named.
    struct Step {
        const char* who;
        QString id;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString hovered;
    };
    // Across the cases, a leave clears the hover only when it comes from the side that set the
    // current hover. After a row takes over, the ring's empty report keeps the row's entry, and
    // the reverse also holds.
    const Case cases[] = {
        {"ring, then a row, then the ring's leave", {{"chart", photos}, {"enter", big}, {"chart", {}}}, big},
        {"ring, then the same entry's row", {{"chart", photos}, {"enter", photos}, {"chart", {}}}, photos},
        {"row, then the ring, then the row's exit", {{"enter", big}, {"chart", photos}, {"exit", big}}, photos},
        {"row, then the same entry on the ring", {{"enter", photos}, {"chart", photos}, {"exit", photos}}, photos},
        {"the ring alone, then left", {{"chart", photos}, {"chart", {}}}, {}},
        {"a row alone, then left", {{"enter", big}, {"exit", big}}, {}},
        {"a leave from the ring after the row's own exit", {{"chart", photos}, {"enter", big}, {"exit", big},
                                                            {"chart", {}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& step : c.steps) {
            const std::string who = step.who;
            if (who == "chart")
                model.chartHovered(step.id);
            else if (who == "enter")
                model.rowEntered(step.id);
            else
                model.rowExited(step.id);
        }
        EXPECT_EQ(model.hoveredId(), c.hovered);
        EXPECT_EQ(model.hoverVisible(), !c.hovered.isEmpty());
        // Exactly the row whose entity id matches the hovered id, and no other, carries the
        // hovered flag.
        for (int row = 0; row < model.contents()->rowCount(); ++row) {
            const auto index = model.contents()->index(row);
            EXPECT_EQ(model.contents()->data(index, int(Role::hovered)).toBool(),
                      !c.hovered.isEmpty() && model.contents()->data(index, int(Role::entityId)) == c.hovered);
        }
        // A row exit for the hovered id and a chart leave clear whichever side holds the hover.
        model.rowExited(model.hoveredId());  // a clean start for the next case
        model.chartHovered({});
    }
}

// What a screen reader is told, once each: the folder a drill, Back or a crumb shows (as the
// ring's centre reads), a mark's new state, and what a move did.
TEST_F(DiskMapExplorerTest, SaysEachFolderShownEachMarkAndTheMove)
{
    QSignalSpy said(&model, &DiskMapViewModel::announced);
    const auto last = [&] { return said.isEmpty() ? QString() : said.last().at(0).toString(); };
    // folder builds the expected announcement from the centre's name, size text and item count,
    // the same pieces the ring's centre shows.
    const auto folder = [&] { return model.centreName() + ", " + model.centreSizeText() + ". " + model.itemCountText(); };

    model.doubleTapped(id({"photos"}));
    EXPECT_EQ(last(), folder());
    EXPECT_TRUE(last().startsWith("photos, ")) << last().toStdString();
    model.back();
    EXPECT_EQ(last(), folder());
    model.drill(id({"one"}));
    model.jump(0);
    // Four announcements for photos, back, one and the crumb: each navigation is spoken exactly
    // once.
    EXPECT_EQ(said.size(), 4);
    EXPECT_TRUE(last().startsWith("scan, ")) << last().toStdString();

    model.tapped(id({"big.bin"}));
    EXPECT_EQ(last(), "big.bin, checked");
    model.tapped(id({"big.bin"}));
    EXPECT_EQ(last(), "big.bin, not checked");
    model.tapped(id({"small.txt"}));
    model.tapped(id({"big.bin"}));
    // small.txt and big.bin are marked when clearMarks runs, hence the count of two in the
    // announcement.
    model.clearMarks();
    // How many went, and how to mark again in the keyboard's words, not the pointer's.
    EXPECT_EQ(last(), "2 marks cleared. In the list, Space marks a row and Enter opens a folder");
    EXPECT_EQ(model.selectionText(), "Click a slice or row to mark \u00b7 double-click to drill in");

    model.tapped(id({"big.bin"}));
    // The count before the move lets the test wait for the announcement the move itself adds.
    const qsizetype before = said.size();
    model.askToCollect();
    model.prompt()->confirm();
    waitForMove();
    // The move's report arrives after the move ends, so it is polled for rather than read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return said.size() > before; }, 5000));
    // Heard as shown, the figure's no-break space a space.
    EXPECT_EQ(last(), "1 item \u00B7 " + model.outcome().freedText.replace(QChar(0x00A0), QLatin1Char(' ')));
}

TEST_F(DiskMapExplorerTest, MovingMarksAsksFirstAndReportsWhatHappened)
{
    const auto root = coordinator.focused();
    const auto big = node({"big.bin"}), small = node({"small.txt"}), c = node({"photos", "old", "c.jpg"});
    const auto rootSize = root.size();
    const auto moved = big.size() + small.size() + c.size();
    // c.jpg is hovered and then marked, so the test can check how the hover card behaves once its
    // entry is moved away.
    model.rowEntered(c.id().toString());  // the hover card shows an entry about to go
    coordinator.setSelectedIDs({big.id(), small.id(), c.id()});

    model.askToCollect();
    ASSERT_TRUE(model.prompt()->pending());
    // With several entries marked, the title counts them (3), and the message gives their summed
    // size.
    EXPECT_EQ(model.prompt()->title(), "Move 3 items to the Trash?");
    EXPECT_EQ(model.prompt()->message(), "They take " + diskMapByteFormatter(std::int64_t(moved))
                                       + " on disk. You can put them back from the Trash.");
    // Cancelling leaves the file on disk and all three marks in place.
    model.prompt()->cancel();
    EXPECT_FALSE(model.prompt()->pending());
    EXPECT_TRUE(platform::exists(env.home() / "scan/big.bin"));
    EXPECT_EQ(coordinator.selectedIDs().size(), 3u);

    // The move reports that it runs and then that it ended (a small move may end before the
    // confirmation returns, so both are read from the signals, not from the state in between).
    QSignalSpy trashingChanges(&coordinator, &DiskMapCoordinator::trashingChanged);
    model.askToCollect();
    model.prompt()->confirm();
    waitForMove();
    // Exactly two trashingChanged signals: one as the move starts and one as it ends.
    EXPECT_EQ(trashingChanges.count(), 2);
    EXPECT_FALSE(model.outcome().isTrashing);
    EXPECT_FALSE(platform::exists(env.home() / "scan/big.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "scan/photos/old/c.jpg"));
    // The root entity read before the move reports the reduced size afterwards: rootSize minus the
    // three moved sizes.
    EXPECT_EQ(root.size(), rootSize - moved);
    EXPECT_EQ(model.centreSizeText(), diskMapByteFormatter(std::int64_t(rootSize - moved)));
    EXPECT_TRUE(model.outcome().showsFreed);
    // The freed size is kept together by ui::keptTogether; the screen-reader test replaces its
    // no-break space with a plain space.
    EXPECT_EQ(model.outcome().freedText, ui::keptTogether(diskMapByteFormatter(std::int64_t(moved))) + " moved to the Trash");
    EXPECT_TRUE(model.outcome().failureTitle.isEmpty());
    EXPECT_FALSE(model.hasMarks());
    // big.bin and small.txt leave the list; photos stays because only c.jpg, deep inside it, was
    // moved.
    EXPECT_EQ(rowNames(), (QStringList{"photos", "one", "empty"}));
    EXPECT_FALSE(model.hoverVisible());  // never a node that went to the Trash
    // The hovered id survives the move, though the card no longer shows.
    EXPECT_EQ(model.hoveredId(), c.id().toString());
}

TEST_F(DiskMapExplorerTest, MoveToTrashOnARowMovesThatRowAlone)
{
    const auto big = node({"big.bin"}), small = node({"small.txt"});
    coordinator.setSelectedIDs({big.id()});
    // The row's own command asks about that row alone, naming it, while big.bin's mark stays
    // untouched.
    model.askToTrashRow(small.id().toString());
    EXPECT_EQ(model.prompt()->title(), "Move \u201csmall.txt\u201d to the Trash?");
    EXPECT_EQ(model.prompt()->message(), "It takes " + diskMapByteFormatter(std::int64_t(small.size()))
                                       + " on disk. You can put it back from the Trash.");
    EXPECT_EQ(coordinator.selectedIDs(), (std::set{big.id()}));  // nothing changes before the answer
    model.prompt()->confirm();
    waitForMove();
    EXPECT_FALSE(platform::exists(env.home() / "scan/small.txt"));
    EXPECT_TRUE(platform::exists(env.home() / "scan/big.bin"));
    // A finished row move leaves no marks, including big.bin's, which was never moved.
    EXPECT_FALSE(model.hasMarks());
}

// The question names what goes when one entry does; several go by their count.
TEST_F(DiskMapExplorerTest, TheQuestionNamesTheOneEntryMarked)
{
    // A single mark is named whether it is a file or a folder; two marks fall back to a count.
    const auto big = node({"big.bin"}), photos = node({"photos"});
    const struct {
        std::set<ormelin::storage::FSEntityId> marked;
        const char* title;
    } cases[] = {
        {{big.id()}, "Move \u201cbig.bin\u201d to the Trash?"},
        {{photos.id()}, "Move \u201cphotos\u201d to the Trash?"},
        {{big.id(), photos.id()}, "Move 2 items to the Trash?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        coordinator.setSelectedIDs(c.marked);
        model.askToCollect();
        ASSERT_TRUE(model.prompt()->pending());
        EXPECT_EQ(model.prompt()->title(), QString::fromUtf8(c.title));
        model.prompt()->cancel();
    }
}

TEST_F(DiskMapExplorerTest, FailedMovesAreReportedWithTheirReasons)
{
    // The substituted mover lets small.txt through and fails every other item with the same
    // message, so every outcome field can be predicted.
    coordinator.setTrashMover([](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        if (path.filename() == "small.txt")
            return platform::TrashMove{path, path, {}};
        return platform::TrashMove{path, {}, "The Trash is full."};
    });
    const auto big = node({"big.bin"}), small = node({"small.txt"}), photos = node({"photos"});
    coordinator.setSelectedIDs({big.id(), small.id(), photos.id()});
    model.askToCollect();
    model.prompt()->confirm();
    waitForMove();
    // big.bin and photos fail, giving two failure lines. The freed text covers only small.txt's
    // size, and both failed rows remain in the list.
    EXPECT_EQ(model.outcome().failureTitle, "2\u00A0items couldn't be moved");
    EXPECT_EQ(model.outcome().failureLines, (QStringList{"The Trash is full.", "The Trash is full."}));
    EXPECT_EQ(model.outcome().freedText,
              ui::keptTogether(diskMapByteFormatter(std::int64_t(small.size()))) + " moved to the Trash");
    EXPECT_EQ(rowNames(), (QStringList{"photos", "big.bin", "one", "empty"}));

    // When nothing moves the notice goes.
    coordinator.setSelectedIDs({big.id()});
    model.askToCollect();
    model.prompt()->confirm();
    waitForMove();
    EXPECT_FALSE(model.outcome().showsFreed);
    EXPECT_EQ(model.outcome().failureTitle, "Nothing was moved or freed: 1\u00A0item couldn't be moved");
}

}  // namespace
}  // namespace ormelin::screens::storage
