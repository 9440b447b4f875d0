// The Stash screen's decisions: the category table, search, grouping with its headers, age
// texts, file kinds, the stat strip, the category bar, the footer and the questions and
// reports around a move.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <map>

#include "platform/file_system.h"
#include "screens/storage/clutter_row_texts.h"
#include "screens/storage/stash_category_table.h"
#include "screens/storage/stash_view_model.h"
#include "screens/storage/stash_visible_items_model.h"
#include "support/fixture_tree.h"
#include "support/qt_print.h"
#include "support/test_environment.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using ormelin::storage::ClutterCategory;
using ormelin::storage::ClutterItem;
using ormelin::storage::StashCoordinator;
using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

// Builds a test item that is always filed as a duplicate, whatever the test does with it. The
// tests below treat the item's id as the path given here. No group key means the grouping places
// the item in a section of its own. No modified time means an age text has only what a test
// assigns later.
ClutterItem item(const std::string& path, std::int64_t size, std::optional<std::string> group = std::nullopt,
                 std::optional<Clock::time_point> modified = std::nullopt)
{
    return ormelin::storage::makeClutterItem(path, size, modified, std::nullopt, ClutterCategory::duplicates,
                                             std::move(group));
}

// Checks each category's fixed texts against stashCategoryInfo. It also checks that
// StashViewModel::categories() lists exactly these four rows, in the same order, so the case index
// doubles as the row index.
TEST(StashCategoryTable, TitlesSymbolsTintsAndBlurbs)
{
    struct Case {
        ClutterCategory category;
        const char *title, *symbol, *tint, *blurb;
    };
    const std::vector<Case> cases = {
        {ClutterCategory::largeFiles, "Large Files", "doc.zipper", "indigo", "Large files you haven't opened in a while."},
        {ClutterCategory::duplicates, "Duplicates", "doc.on.doc", "pink", "Identical copies of files in different locations."},
        {ClutterCategory::similarImages, "Similar Images", "photo.on.rectangle", "orange",
         "Nearly identical photos and screenshots."},
        {ClutterCategory::downloads, "Downloads", "arrow.down.circle", "teal",
         "Files in your Downloads folders, ready to review."},
    };
    const auto rows = StashViewModel::categories();
    ASSERT_EQ(rows.size(), 4);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // The table's own lookup. It is checked apart from the rows, so a row built from other
        // data would still fail on its title.
        const auto info = stashCategoryInfo(c.category);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.symbol, c.symbol);
        EXPECT_EQ(info.tint, c.tint);
        EXPECT_EQ(info.blurb, c.blurb);
        EXPECT_EQ(rows[int(i)].title, c.title);  // in declaration order
    }
}

// After "Run a full scan" a screen reader hears what every category found, in order, each
// counted in its title's words.
TEST(StashTexts, AFullScanSaysWhatEveryCategoryFound)
{
    using C = ClutterCategory;
    // Each finding carries a category, a count and a size text that is already formatted. The size
    // text is expected to reappear verbatim in brackets.
    struct Case {
        const char* what;
        QList<StashFinding> findings;
        const char* text;
    };
    // Categories with finds come first, joined by commas, followed by a semicolon and the empty
    // ones as "no <plural>". A count of one switches to the singular. When every count is zero,
    // the sentence opens with "Nothing found:" and lists all four.
    const std::vector<Case> cases = {
        {"two found, two empty",
         {{C::largeFiles, 0, "Zero KB"}, {C::duplicates, 4, "12 MB"}, {C::similarImages, 0, "Zero KB"},
          {C::downloads, 4, "3.1 MB"}},
         "Found 4 duplicates (12 MB), 4 downloads (3.1 MB); no large files, no similar images."},
        {"one of each, in the singular",
         {{C::largeFiles, 1, "2 GB"}, {C::duplicates, 1, "5 KB"}, {C::similarImages, 1, "1 MB"},
          {C::downloads, 1, "9 KB"}},
         "Found 1 large file (2 GB), 1 duplicate (5 KB), 1 similar image (1 MB), 1 download (9 KB)."},
        {"nothing anywhere",
         {{C::largeFiles, 0, "Zero KB"}, {C::duplicates, 0, "Zero KB"}, {C::similarImages, 0, "Zero KB"},
          {C::downloads, 0, "Zero KB"}},
         "Nothing found: no large files, no duplicates, no similar images, no downloads."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fullScanText(c.findings), QString::fromUtf8(c.text));
    }
}

// Checks when a search text keeps an item. The name is tried first, then the folder. Matching
// ignores letter case but not accents.
TEST(StashSearch, NameFirstThenFolder)
{
    const auto report = item("/home/u/Documents/report.pdf", 1);
    const auto photo = item("/home/u/Pictures/Holiday/beach.jpg", 1);
    // The escaped bytes are UTF-8, read by QString::fromUtf8, for an accented letter in the name.
    const auto accented = item("/home/u/Documents/caf\xc3\xa9.txt", 1);
    // Holds a reference, so the three items above must outlive the table. They do, since they are
    // declared first in the same scope.
    struct Case {
        const char* search;
        const ClutterItem& item;
        bool matches;
    };
    // Several cases show rules of matching. "Pictures/Hol" shows that a search may cross a folder
    // separator. The empty search keeps everything, while a single space does not. "CAFÉ" matches
    // "café" because case folding reaches beyond ASCII.
    const std::vector<Case> cases = {
        {"", report, true},
        {"PDF", report, true},             // letters match whatever their case
        {"Report", report, true},
        {"holiday", photo, true},          // the folder, when the name does not hold it
        {"Pictures/Hol", photo, true},
        {"beach.jpg/", photo, false},
        {" ", report, false},              // not trimmed: a space is searched like any text
        {"cafe", accented, false},         // accents count
        {"CAF\xc3\x89", accented, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(StashVisibleItemsModel::matches(c.item, QString::fromUtf8(c.search)), c.matches);
    }
}

// Checks how rows are built for grouped and plain lists. Sections are ranked by the size of their
// first member, with ties ranked by group key. Each section opens with a header that gives its
// key, a copy count and what can be recovered.
TEST(StashGrouping, SectionsOrderedByFirstSizeWithTheirHeaders)
{
    const auto now = Clock::now();
    // Group s has three 10-byte copies of different ages, and group b has a 300-byte copy and a
    // newer 200-byte one. The items "a" and "z" are 10-byte singletons that tie on size.
    const std::vector<ClutterItem> items = {
        item("/d/small-1", 10, "s", now - 48h), item("/d/small-2", 10, "s", now - 24h), item("/d/small-3", 10, "s", now),
        item("/d/big-old", 300, "b", now - 72h), item("/d/big-new", 200, "b", now),
        item("/d/alone", 50),                          // no group key: a section of its own
        item("/d/tie-z", 10, "z"), item("/d/tie-a", 10, "a"),
    };
    struct Row {
        std::string kind;  // "h:<key> <eyebrow> <recoverable>" or the item's path
    };
    // Flattens the model's rows into strings. A header becomes "h:" followed by its key, eyebrow
    // and recoverable text, and an item row becomes the id of the item its source index points at
    // in `items`.
    auto render = [&](const QString& search, bool grouped) {
        std::vector<std::string> out;
        for (const auto& row : StashVisibleItemsModel::rowsFor(items, search, grouped)) {
            if (row.isHeader)
                out.push_back(("h:" + row.sectionKey + " " + row.eyebrow + " " + row.recoverableText).toStdString());
            else
                out.push_back(items[std::size_t(row.source)].id);
        }
        return out;
    };
    // A middle dot and a space, which separate the copy count from the recoverable figure in every
    // header.
    const std::string dot = "\u00b7 ";
    // Groups by first size: b (300), alone (50), then the 10s by key: a, s, z. A header's
    // figure is every member but the newest, the one Smart Select keeps.
    EXPECT_EQ(render("", true), (std::vector<std::string>{
                                    "h:b 2 copies " + dot + "300 bytes recoverable", "/d/big-old", "/d/big-new",
                                    "h:/d/alone 1 copy " + dot + "Zero KB recoverable", "/d/alone",
                                    "h:a 1 copy " + dot + "Zero KB recoverable", "/d/tie-a",
                                    "h:s 3 copies " + dot + "20 bytes recoverable", "/d/small-1", "/d/small-2",
                                    "/d/small-3",
                                    "h:z 1 copy " + dot + "Zero KB recoverable", "/d/tie-z"}));
    // A search that leaves one member of a group: the section stays, with nothing to recover.
    EXPECT_EQ(render("big-new", true), (std::vector<std::string>{"h:b 1 copy " + dot + "Zero KB recoverable",
                                                                  "/d/big-new"}));
    // An ungrouped list has no header rows, only the matching items.
    EXPECT_EQ(render("small", false), (std::vector<std::string>{"/d/small-1", "/d/small-2", "/d/small-3"}));
    // When nothing matches, even the headers go, leaving no rows at all.
    EXPECT_TRUE(render("nothing like it", true).empty());
}

// Checks the whole-months count and the "Not opened" text built on it. Times use the system zone,
// so the milliseconds handed to the items describe the same instants that the QDateTime values
// show.
TEST(ClutterRowTexts, WholeCalendarMonthsAndTheAgeText)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now(QDate(2024, 8, 15), QTime(12, 0), zone);
    struct Months {
        QDateTime from;
        int months;
    };
    // A month counts only once the same day and time have passed. From 15 Feb 12:01 to 15 Aug
    // 12:00 is therefore 5, not 6. A start after `now` gives 0 rather than a negative count.
    const std::vector<Months> months = {
        {QDateTime(QDate(2024, 2, 15), QTime(12, 0), zone), 6},   // exactly six months
        {QDateTime(QDate(2024, 2, 15), QTime(12, 1), zone), 5},   // a minute short
        {QDateTime(QDate(2024, 2, 16), QTime(12, 0), zone), 5},   // a day short
        {QDateTime(QDate(2024, 1, 15), QTime(12, 0), zone), 7},
        {QDateTime(QDate(2022, 8, 15), QTime(12, 0), zone), 24},
        {QDateTime(QDate(2024, 9, 1), QTime(12, 0), zone), 0},    // in the future
        {now, 0},
    };
    for (const auto& m : months)
        EXPECT_EQ(clutter_row_texts::wholeMonthsBetween(m.from, now), m.months) << m.from.toString().toStdString();

    // Turns a QDateTime into a system_clock time point through milliseconds since the epoch. The
    // clock's epoch is the Unix epoch, so no offset is needed.
    auto at = [&](const QDateTime& d) { return Clock::time_point(std::chrono::milliseconds(d.toMSecsSinceEpoch())); };
    // Sets only the dates that are given, so a test can leave the access date or the modified date
    // unset.
    auto withDates = [&](std::optional<QDateTime> accessed, std::optional<QDateTime> modified) {
        ClutterItem i = item("/x", 1);
        if (accessed)
            i.lastAccessed = at(*accessed);
        if (modified)
            i.modified = at(*modified);
        return i;
    };
    struct Case {
        const char* what;
        ClutterItem item;
        const char* text;
    };
    // The access date decides when it is present, even against a much older modified date. Without
    // it the modified date stands in. Six whole months is the threshold, so a date one day short
    // gives an empty text, and an item with neither date gets no text.
    const std::vector<Case> cases = {
        {"accessed seven months ago", withDates(now.addMonths(-7), std::nullopt), "Not opened in 7 months"},
        {"accessed two months ago, modified years ago", withDates(now.addMonths(-2), now.addYears(-3)), ""},
        {"no access date, modified exactly six months ago", withDates(std::nullopt, now.addMonths(-6)),
         "Not opened in 6 months"},
        {"no access date, modified a day less than six months ago",
         withDates(std::nullopt, now.addMonths(-6).addDays(1)), ""},
        {"neither date", withDates(std::nullopt, std::nullopt), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clutter_row_texts::ageText(c.item, now).toStdString(), c.text);
    }
}

// Checks the split of a path into name and folder; the folder keeps no trailing slash. It also
// checks the symbol chosen by extension.
TEST(ClutterRowTexts, NamesFoldersAndKinds)
{
    EXPECT_EQ(clutter_row_texts::fileName("/home/u/Downloads/a b.dmg"), "a b.dmg");
    EXPECT_EQ(clutter_row_texts::folder("/home/u/Downloads/a b.dmg"), "/home/u/Downloads");
    struct Case {
        const char* name;
        const char* symbol;
    };
    // Extensions are matched regardless of case ("JPG"). Only the last extension counts, so
    // ".tar.gz" is an archive. A name without an extension falls back to "doc".
    const std::vector<Case> cases = {
        {"IMG_0001.JPG", "photo"}, {"shot.png", "photo"},       {"clip.mov", "film"},
        {"song.mp3", "music.note"}, {"report.pdf", "doc.richtext"}, {"backup.zip", "doc.zipper"},
        {"logs.tar.gz", "doc.zipper"}, {"notes.txt", "doc.text"}, {"blob", "doc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clutter_row_texts::fileSymbol(std::string("/x/") + c.name).toStdString(), c.symbol) << c.name;
    // With the folder flag set, the name is not consulted and the folder symbol is returned.
    EXPECT_EQ(clutter_row_texts::fileSymbol("/x/Folder", true), "folder.fill");
}

// Runs a real Downloads scan and maps each row's name to its symbol. Because the whole map is
// compared, it also shows that the scan lists only the four top-level entries, not the files
// inside the two folders.
TEST(StashRows, FoldersShowAFolderWhateverTheirName)
{
    TestEnvironment env;
    env.addHome({"Downloads/Project/main.bin", 8 * KiB});
    env.addHome({"Downloads/photos.zip/inside.jpg", 8 * KiB});  // a folder named like an archive
    env.addHome({"Downloads/notes.txt", Text{"notes"}});
    // The link names the Project folder, yet it is expected to show the plain "doc" symbol rather
    // than a folder.
    env.addHome({"Downloads/shortcut", Symlink{"Project"}});  // a link is not the folder it names
    StashCoordinator coordinator{env.environment()};
    StashViewModel model;
    model.setCoordinator(&coordinator);
    coordinator.setTab(ClutterCategory::downloads);
    model.runFullScan();
    // Pumps the event loop for up to 20 seconds until the scan reports ready. Without the wait,
    // the rows would be read before any exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == StashViewModel::Phase::ready; }, 20000));
    std::map<QString, QString> symbols;
    for (int row = 0; row < model.items()->rowCount(); ++row) {
        const auto index = model.items()->index(row);
        symbols[model.items()->data(index, int(StashVisibleItemsModel::Role::name)).toString()] =
            model.items()->data(index, int(StashVisibleItemsModel::Role::symbol)).toString();
    }
    EXPECT_EQ(symbols, (std::map<QString, QString>{{"Project", "folder.fill"},
                                                   {"photos.zip", "folder.fill"},
                                                   {"notes.txt", "doc.text"},
                                                   {"shortcut", "doc"}}));
}

// A home with two groups of copies and a Downloads folder, scanned for real.
class StashScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto now = Clock::now();
        const std::string one(80 * 1024, 'a'), two(160 * 1024, 'b');
        env.addHome({"Documents/report.bin", Text{one}, now - 24h * 40});
        env.addHome({"Desktop/report copy.bin", Text{one}, now - 24h * 2});
        env.addHome({"Downloads/movie.bin", Text{two}, now - 24h * 300});
        env.addHome({"Documents/Old/movie.bin", Text{two}, now - 24h * 10});
        env.addHome({"Documents/Old/movie again.bin", Text{two}, now - 24h * 20});
        // Attaches the model only after the files exist; the coordinator reads the home when a
        // scan runs.
        model.setCoordinator(&coordinator);
    }

    void scan()
    {
        model.runFullScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == StashViewModel::Phase::ready; }, 20000));
    }
    // Finds a stat cell by its label and returns an empty text when no cell has that label.
    QString stat(const char* label) const
    {
        for (const auto& cell : model.stats()) {
            if (cell.label == label)
                return cell.value;
        }
        return {};
    }
    // Item names in list order, with group headers skipped.
    QStringList itemNames() const
    {
        QStringList names;
        for (int row = 0; row < model.items()->rowCount(); ++row) {
            const auto index = model.items()->index(row);
            if (!model.items()->data(index, int(StashVisibleItemsModel::Role::isHeader)).toBool())
                names << model.items()->data(index, int(StashVisibleItemsModel::Role::name)).toString();
        }
        return names;
    }
    // The id the selection uses for a file, built from its absolute path under the test home.
    QString idOf(const std::string& relative) const
    {
        return ormelin::storage::StashItemListModel::displayId((env.home() / relative).native());
    }

    // Declared before the coordinator, which is initialised from its environment; member order
    // fixes construction order.
    TestEnvironment env;
    StashCoordinator coordinator{env.environment()};
    StashViewModel model;
};

// Walks the screen's faces and content kinds. Opening a category starts a scan, and cancelling it
// returns to the home face. A full scan keeps the chosen category, and each kind of empty view has
// its own texts.
TEST_F(StashScreenTest, FacesAndContentFollowTheState)
{
    EXPECT_EQ(model.face(), StashViewModel::Face::home);
    EXPECT_EQ(model.content(), StashViewModel::Content::idle);
    EXPECT_EQ(model.idleText(), "Tap Scan now to look at large files.");
    model.open(ClutterCategory::duplicates);
    EXPECT_EQ(model.face(), StashViewModel::Face::detail);
    EXPECT_EQ(model.content(), StashViewModel::Content::progress);
    EXPECT_EQ(model.tabTitle(), "Duplicates");
    EXPECT_EQ(model.stageText(), "Looking for large files\u2026");  // every scan starts there
    // Cancel while the finders run: back to the home page.
    model.cancelScan();
    EXPECT_EQ(model.face(), StashViewModel::Face::home);
    EXPECT_FALSE(coordinator.isScanning());

    scan();
    EXPECT_EQ(model.tabTitle(), "Duplicates");  // a full scan keeps the category
    EXPECT_EQ(model.content(), StashViewModel::Content::list);
    model.selectCategory(ClutterCategory::largeFiles);
    EXPECT_EQ(model.content(), StashViewModel::Content::empty);
    EXPECT_EQ(model.emptyTitle(), "How did you keep it this tidy?");
    EXPECT_EQ(model.emptyLine(), "There is no large files to be found.");
    model.selectCategory(ClutterCategory::duplicates);
    // A search that matches nothing gives the search's empty title and no second line. The
    // empty-category texts are not used here.
    model.setSearch("no such file");
    EXPECT_EQ(model.content(), StashViewModel::Content::empty);
    EXPECT_EQ(model.emptyTitle(), "No matches for that search.");
    EXPECT_EQ(model.emptyLine(), "");
    EXPECT_EQ(stat("ITEMS"), "5");  // the search does not change the figures
    // A rescan stays on the detail face and keeps the search text.
    model.rescan();
    EXPECT_EQ(model.face(), StashViewModel::Face::detail);
    EXPECT_EQ(model.search(), "no such file");
    model.goBack();
    EXPECT_EQ(model.face(), StashViewModel::Face::home);
}

// Checks chips, stats, footer and move question as the selection changes. Chips follow category
// order, so index 0 is Large Files and index 1 is Duplicates.
TEST_F(StashScreenTest, StatsChipsAndFooterFollowTheSelection)
{
    coordinator.setTab(ClutterCategory::duplicates);
    scan();
    QAbstractItemModelTester tester(model.items());
    const auto chips = model.chips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[1].badge, "5");
    EXPECT_TRUE(chips[1].isCurrent);
    EXPECT_EQ(chips[0].badge, "");  // nothing found: no badge
    EXPECT_EQ(stat("ITEMS"), "5");
    EXPECT_EQ(stat("SIZE"), ui::formatByteCount(coordinator.currentTotalBytes()));
    EXPECT_EQ(stat("SELECTED"), "0");
    EXPECT_EQ(model.summaryText(), "Select items to clean up.");
    // With nothing selected the button still shows a size, "Zero KB", but is disabled.
    EXPECT_EQ(model.moveTitle(), "Move Zero KB to Trash");
    EXPECT_FALSE(model.moveEnabled());
    EXPECT_TRUE(model.showsSmartSelect());

    model.toggle(idOf("Documents/report.bin"));
    // One item: the question names it.
    model.askToMove();
    ASSERT_TRUE(model.prompt()->pending());
    // For a single item the question names the file in curly quotes and uses the singular in the
    // message. cancel() clears it before the next question.
    EXPECT_EQ(model.prompt()->title(), "Move \u201creport.bin\u201d to the Trash?");
    EXPECT_EQ(model.prompt()->message(), "It takes " + ui::formatByteCount(coordinator.selectedBytes())
                                             + " on disk. You can put it back from the Trash.");
    model.prompt()->cancel();
    model.toggle(idOf("Downloads/movie.bin"));
    const auto bytes = ui::formatByteCount(coordinator.selectedBytes());
    EXPECT_EQ(stat("SELECTED"), "2");
    EXPECT_EQ(stat("RECLAIM"), bytes);
    EXPECT_EQ(model.summaryText(), "2 selected \u00b7 " + bytes);
    EXPECT_EQ(model.moveTitle(), "Move " + bytes + " to Trash");
    EXPECT_TRUE(model.moveEnabled());

    // Hidden by the search, still counted; the question says so.
    model.setSearch("report");
    // The hidden movie.bin is still counted in SELECTED, and the plural question adds how many of
    // the selected items the search hides.
    EXPECT_EQ(itemNames(), (QStringList{"report copy.bin", "report.bin"}));
    EXPECT_EQ(stat("SELECTED"), "2");
    model.askToMove();
    ASSERT_TRUE(model.prompt()->pending());
    EXPECT_EQ(model.prompt()->title(), "Move 2 items to the Trash?");
    EXPECT_EQ(model.prompt()->message(),
              "They take " + bytes + " on disk. You can put them back from the Trash. 1 of them is hidden by the search.");
    model.prompt()->cancel();

    // Another category: the selection goes, the search stays, the list is plain.
    model.selectCategory(ClutterCategory::downloads);
    EXPECT_EQ(stat("SELECTED"), "0");
    EXPECT_EQ(model.search(), "report");
    EXPECT_FALSE(model.showsSmartSelect());
}

// Smart Select picks every copy but the newest in each group: report.bin (40 days against 2), and
// movie.bin (300) and "movie again" (20) against Old/movie (10). That gives 3 items, which the
// move takes while the two newest stay.
TEST_F(StashScreenTest, SmartSelectThenMoveKeepsTheNewestCopyOfEachGroup)
{
    coordinator.setTab(ClutterCategory::duplicates);
    scan();
    model.smartSelect();
    EXPECT_EQ(stat("SELECTED"), "3");
    model.askToMove();
    EXPECT_EQ(model.prompt()->title(), "Move 3 items to the Trash?");
    model.prompt()->confirm();
    // Waits on both the coordinator and the model's outcome, so the freed text is read only after
    // the model has taken in the result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing() && !model.outcome().isTrashing; }, 20000));
    EXPECT_TRUE(platform::exists(env.home() / "Desktop/report copy.bin"));
    EXPECT_TRUE(platform::exists(env.home() / "Documents/Old/movie.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Documents/report.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Downloads/movie.bin"));
    EXPECT_FALSE(platform::exists(env.home() / "Documents/Old/movie again.bin"));
    EXPECT_TRUE(model.outcome().showsFreed);
    EXPECT_EQ(model.outcome().freedText,
              ui::keptTogether(ui::formatByteCount(coordinator.lastFreedBytes())) + " moved to the Trash");
    EXPECT_TRUE(model.outcome().failureTitle.isEmpty());
    // After a move that fully succeeded the selection is empty, so the footer returns to its
    // prompt.
    EXPECT_EQ(model.summaryText(), "Select items to clean up.");
}

// What a screen reader is told, once each: the scan's figures, a row ticked with Space and
// every row with Ctrl+A, Smart Select's choice, and what the move did.
TEST_F(StashScreenTest, SaysTheScanTheTicksAndTheMove)
{
    // Records every announcement. `last` returns the newest one's text, or an empty text before
    // any.
    QSignalSpy said(&model, &StashViewModel::announced);
    const auto last = [&] { return said.isEmpty() ? QString() : said.last().at(0).toString(); };
    model.open(ClutterCategory::duplicates);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == StashViewModel::Phase::ready; }, 20000));
    // A category's own scan is announced once, starting with its title and carrying the item
    // count.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(last().startsWith(model.tabTitle() + ". ")) << last().toStdString();
    EXPECT_TRUE(last().contains("items 5")) << last().toStdString();

    // Row 0 is a group header, so Down makes row 1 current. Moving alone announces nothing.
    model.keyPressed(Qt::Key_Down, 0);  // the first row, not ticked
    EXPECT_EQ(said.size(), 1);
    const QString first = model.items()->data(model.items()->index(1), int(StashVisibleItemsModel::Role::name)).toString();
    model.keyPressed(Qt::Key_Space, 0);
    EXPECT_EQ(last(), first + ", checked");
    model.keyPressed(Qt::Key_Space, 0);
    EXPECT_EQ(last(), first + ", not checked");
    // Ctrl+A announces the count of ticked rows, not the names.
    model.keyPressed(Qt::Key_A, int(Qt::ControlModifier));
    EXPECT_EQ(last(), "5 items checked");
    coordinator.clearSelection();

    model.smartSelect();
    EXPECT_EQ(last(), model.summaryText());
    const qsizetype before = said.size();
    model.askToMove();
    model.prompt()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing() && said.size() > before; }, 20000));
    // The move adds exactly one announcement: the count, a middle dot, then the freed text with
    // each no-break space read as a space.
    EXPECT_EQ(said.size(), before + 1);
    // Heard as shown, the figure's no-break space a space.
    EXPECT_EQ(last(), "3 items \u00B7 " + model.outcome().freedText.replace(QChar(0x00A0), QLatin1Char(' ')));
}

// "Run a full scan" opens on the category chosen last, here Large Files, which holds nothing:
// what is heard is what every category found. A category's own scan, and a rescan, are
// heard for the category on screen.
TEST_F(StashScreenTest, AFullScanIsHeardForEveryCategory)
{
    // No category is set first, so the full scan lands on Large Files, which is empty. What is
    // heard is the summary across every category, not that category's empty view.
    QSignalSpy said(&model, &StashViewModel::announced);
    const auto last = [&] { return said.isEmpty() ? QString() : said.last().at(0).toString(); };
    const auto waitReady = [&] {
        return QTest::qWaitFor([&] { return model.phase() == StashViewModel::Phase::ready; }, 20000);
    };
    const auto bytes = [&](ClutterCategory category) { return ui::formatByteCount(coordinator.totalBytes(category)); };
    scan();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(model.tabTitle(), "Large Files");
    EXPECT_EQ(model.content(), StashViewModel::Content::empty);
    EXPECT_EQ(last(), "Found 5 duplicates (" + bytes(ClutterCategory::duplicates) + "), 1 download ("
                          + bytes(ClutterCategory::downloads) + "); no large files, no similar images.");

    // A rescan of the shown category is heard as that category's empty title and line, read
    // together.
    model.rescan();
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(last(), "How did you keep it this tidy? There is no large files to be found.");
    model.goBack();
    model.open(ClutterCategory::duplicates);
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(last().startsWith("Duplicates. items 5")) << last().toStdString();
}

// Swaps in a mover that refuses every item with a fixed reason. Nothing moves, so the outcome
// shows a failure title and no freed figure.
TEST_F(StashScreenTest, FailedMovesAreReported)
{
    coordinator.setTab(ClutterCategory::duplicates);
    scan();
    coordinator.setTrashMover([](const ormelin::storage::TrashBatch::Item& item) {
        const auto& path = item.url;
        return platform::TrashMove{path, {}, "The Trash is not available."};
    });
    model.toggle(idOf("Documents/report.bin"));
    model.askToMove();
    model.prompt()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator.isTrashing(); }, 20000));
    // A no-break space joins the count to "item" in the title.
    EXPECT_EQ(model.outcome().failureTitle, "Nothing was moved or freed: 1\u00A0item couldn't be moved");
    EXPECT_EQ(model.outcome().failureLines.size(), 1);
    EXPECT_FALSE(model.outcome().showsFreed);
    EXPECT_EQ(stat("SELECTED"), "1");  // what stayed stays selected
}

// Checks click, checkbox and keyboard selection on a grouped list of 7 rows. Each case starts from
// an empty selection and a rebuilt list, so no anchor or current row carries over.
TEST_F(StashScreenTest, TheListSelectsAsTheDesktopsListsDoAndTheCheckboxesShowIt)
{
    coordinator.setTab(ClutterCategory::duplicates);
    scan();
    QAbstractItemModelTester tester(model.items());
    // Two groups: row 0 heads the three copies in rows 1 to 3, row 4 the two in rows 5 and 6.
    ASSERT_EQ(model.items()->rowCount(), 7);
    ASSERT_TRUE(model.items()->data(model.items()->index(4), int(StashVisibleItemsModel::Role::isHeader)).toBool());

    using Mods = Qt::KeyboardModifiers;
    struct Step {
        enum { press, check, key } gesture;
        int rowOrKey;
        Mods modifiers = Qt::NoModifier;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Rows whose checkbox is ticked; current is the expected current row, with -1 meaning
        // none.
        std::vector<int> selected;  // rows whose checkbox is ticked
        int current;
    };
    const Mods shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // Shift-click from row 2 to row 5 skips header 4 and ticks 2, 3 and 5. A checkbox moves the
    // current row without touching the anchor's range. Pressing or ticking a header changes
    // nothing and sets no current row.
    const std::vector<Case> cases = {
        {"a click ticks its row, as its checkbox does", {{Step::press, 1}, {Step::press, 3}}, {1, 3}, 3},
        {"a click on a ticked row unticks it", {{Step::press, 1}, {Step::press, 1}}, {}, 1},
        {"Shift-click takes the range from the last row clicked, past a group's header",
         {{Step::press, 2}, {Step::press, 5, shift}}, {2, 3, 5}, 5},
        {"Ctrl-click toggles one row of a range", {{Step::press, 1}, {Step::press, 3, shift}, {Step::press, 2, ctrl}},
         {1, 3}, 2},
        {"the checkbox toggles its row alone", {{Step::check, 5}, {Step::check, 6}, {Step::check, 5}}, {6}, 5},
        {"a header is no row to select", {{Step::press, 0}, {Step::press, 4, shift}, {Step::check, 4}}, {}, -1},
        {"Ctrl+A selects every row shown", {{Step::key, Qt::Key_A, ctrl}}, {1, 2, 3, 5, 6}, -1},
        {"Down moves the current row and leaves the ticks",
         {{Step::press, 2}, {Step::press, 1}, {Step::key, Qt::Key_Down}}, {1, 2}, 2},
        {"Shift+Down extends from the first row", {{Step::key, Qt::Key_Down}, {Step::key, Qt::Key_Down, shift},
                                                   {Step::key, Qt::Key_Down, shift}}, {1, 2, 3}, 3},
        {"the arrows only move, Space ticks the row they reach",
         {{Step::key, Qt::Key_Down}, {Step::key, Qt::Key_Down, ctrl}, {Step::key, Qt::Key_Space}}, {2}, 2},
        {"Down, Space, Down, Space ticks both rows", {{Step::key, Qt::Key_Down}, {Step::key, Qt::Key_Space},
                                                      {Step::key, Qt::Key_Down}, {Step::key, Qt::Key_Space}},
         {1, 2}, 2},
        {"End, then Shift+Home takes every row", {{Step::key, Qt::Key_End}, {Step::key, Qt::Key_Home, shift}},
         {1, 2, 3, 5, 6}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        coordinator.clearSelection();
        model.setSearch("a rebuilt list");  // starts the gestures again
        model.setSearch("");
        for (const auto& step : c.steps) {
            switch (step.gesture) {
            case Step::press: model.pressRow(step.rowOrKey, int(step.modifiers)); break;
            case Step::check: model.toggleRow(step.rowOrKey); break;
            // keyPressed reports whether the list handled the key; every key used here is expected
            // to be handled.
            case Step::key: EXPECT_TRUE(model.keyPressed(step.rowOrKey, int(step.modifiers))); break;
            }
        }
        std::vector<int> ticked;
        for (int row = 0; row < model.items()->rowCount(); ++row) {
            if (model.items()->data(model.items()->index(row), int(StashVisibleItemsModel::Role::selected)).toBool())
                ticked.push_back(row);
        }
        EXPECT_EQ(ticked, c.selected);
        // The SELECTED stat must equal the ticked count, so the checkboxes and the coordinator's
        // selection agree.
        EXPECT_EQ(stat("SELECTED"), QString::number(c.selected.size()));
        EXPECT_EQ(model.currentRow(), c.current);
    }
    // A key the list does not use is reported as not handled.
    EXPECT_FALSE(model.keyPressed(Qt::Key_X, 0));  // not a key of the list
}

// List gestures act only on shown rows. Select-all adds the three movies to the hidden report,
// giving 4. A press on a ticked movie unticks it alone, and the report, hidden by the search,
// stays selected.
TEST_F(StashScreenTest, TheListsGesturesLeaveWhatTheSearchHidesSelected)
{
    coordinator.setTab(ClutterCategory::duplicates);
    scan();
    model.toggle(idOf("Documents/report.bin"));
    model.setSearch("movie");
    ASSERT_EQ(itemNames().size(), 3);
    model.selectAllRows();
    EXPECT_EQ(stat("SELECTED"), "4");  // three shown, and the report the search hides
    // Row 0 is the movie group's header, so row 1 is the first movie.
    model.pressRow(1, 0);              // unticks the first movie
    EXPECT_EQ(stat("SELECTED"), "3");
    // The selection is keyed by the file's absolute native path.
    EXPECT_TRUE(coordinator.selectedIDs().count((env.home() / "Documents/report.bin").native()));
}

}  // namespace
}  // namespace ormelin::screens::storage
