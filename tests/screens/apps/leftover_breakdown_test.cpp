// The leftover breakdown of an expanded row: classification by Library folder, groups with
// measured sizes, largest first, ties in table order; and what a screen reader hears of it.
#include <gtest/gtest.h>

#include "screens/apps/leftover_breakdown.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/symbol_map.h"

namespace ormelin::screens::apps {
namespace {

namespace fs = std::filesystem;

// The tests create no files at these paths. Items and library folders are given as paths only.
const fs::path home = "/home/user";
const fs::path library = home / "Library";

// Keeps leftoverPaths and leftoverSizes parallel and leftoverSizeBytes equal to their sum. The
// bundle defaults to 4096 bytes, which the rows tests expect.
InstalledApp appWith(std::vector<std::pair<fs::path, std::int64_t>> leftovers, std::int64_t bundle = 4096)
{
    InstalledApp a{.id = "com.example.Notes", .bundleURL = "/Applications/Notes.app", .name = "Notes",
                   .bundleSizeBytes = bundle};
    for (const auto& [path, size] : leftovers) {
        a.leftoverPaths.push_back(path);
        a.leftoverSizes.push_back(size);
        a.leftoverSizeBytes += size;
    }
    return a;
}

// categoryIndex returns an index into leftoverCategories(). Inside the given library, the first
// folder below it decides, without regard to letter case. Several folders can share one category,
// and unknown folders go to "Other support files". Outside the library, the item's parent folder
// decides, and the XDG home folders have their own mappings.
TEST(LeftoverBreakdown, ClassifiesByTheFolderBelowTheLibrary)
{
    struct Case {
        fs::path item;
        fs::path library;
        const char* label;
    };
    const Case cases[] = {
        {library / "Caches/com.example.Notes", library, "Caches"},
        {library / "Preferences/com.example.Notes.plist", library, "Preferences"},
        {library / "Logs/Notes", library, "Logs"},
        {library / "Application Support/Notes", library, "Application Support"},
        {library / "Containers/com.example.Notes", library, "Application Support"},
        {library / "Saved Application State/com.example.Notes.savedState", library, "Saved State"},
        {library / "LaunchAgents/com.example.Notes.helper.plist", library, "Login Items"},
        {library / "LaunchDaemons/com.example.Notes.plist", library, "Login Items"},
        {library / "Group Containers/group.com.example.Notes", library, "Other support files"},
        {library / "HTTPStorages/com.example.Notes", library, "Other support files"},
        {library / "WebKit/com.example.Notes", library, "Other support files"},
        {library / "caches/lower", library, "Caches"},  // letter case plays no part
        // A home folder whose own path holds a marker: only the Library folder counts.
        {"/home/Logs/Library/Application Support/Notes", "/home/Logs/Library", "Application Support"},
        {"/srv/caches/me/Library/Preferences/x.plist", "/srv/caches/me/Library", "Preferences"},
        {"/srv/preferences/Library/Caches/x", "/srv/preferences/Library", "Caches"},
        // An entry whose own name holds a marker word.
        {library / "Application Support/logs", library, "Application Support"},
        // Outside the Library: its parent folder decides.
        {"/elsewhere/Logs/notes.log", library, "Logs"},
        {"/elsewhere/misc/notes", library, "Other support files"},
        // The XDG folders of applications outside bundles, and Flatpak's data folder.
        {home / ".cache/org.example.Notes", library, "Caches"},
        {home / ".config/notes", library, "Preferences"},
        {home / ".local/share/notes", library, "Application Support"},
        {home / ".var/app/org.example.Notes", library, "Application Support"},
        {home / ".local/state/notes", library, "Saved State"},
        {home / ".local/share/applications/notes.desktop", library, "Other support files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.string());
        // The result is used directly as an index, so it must always lie within the category
        // table.
        EXPECT_EQ(leftoverCategories()[categoryIndex(c.item, c.library)].label, c.label);
    }
}

// The table's order matters because groups of equal size follow it. Each symbol must exist in the
// symbol map.
TEST(LeftoverBreakdown, CategoriesInTableOrderWithTheirSymbolsAndTints)
{
    const std::vector<LeftoverCategory> expected = {
        {"Caches", "tray.fill", "purple"},
        {"Preferences", "slider.horizontal.3", "indigo"},
        {"Logs", "doc.text", "gray"},
        {"Application Support", "folder.fill", "blue"},
        {"Saved State", "clock.arrow.circlepath", "teal"},
        {"Login Items", "bolt.fill", "orange"},
        {"Other support files", "doc.fill.badge.ellipsis", "gray"},
    };
    EXPECT_EQ(leftoverCategories(), expected);
    for (const auto& category : expected)
        EXPECT_TRUE(ui::hasSymbol(category.symbol)) << category.symbol.toStdString();
}

// leftoverGroups adds each category's measured sizes, orders groups by total with the largest
// first, and breaks ties by table order. Items of zero bytes still form groups.
TEST(LeftoverBreakdown, GroupsAddTheMeasuredSizesLargestFirstTiesInTableOrder)
{
    struct Case {
        const char* name;
        InstalledApp app;
        std::vector<std::tuple<QString, std::size_t, std::int64_t>> expected;  // label, items, bytes
    };
    // In the first case, Caches' 900 + 10 = 910 beats Logs' 90. Four items of 50 entered as
    // WebKit, Logs, Caches and Preferences come out in table order: Caches, Preferences, Logs,
    // Other.
    const Case cases[] = {
        {"measured, not an even split",
         appWith({{library / "Caches/a", 900}, {library / "Caches/b", 10}, {library / "Logs/c", 90}}),
         {{"Caches", 2, 910}, {"Logs", 1, 90}}},
        {"containers join application support",
         appWith({{library / "Application Support/a", 5}, {library / "Preferences/p.plist", 100},
                  {library / "Containers/a", 7}}),
         {{"Preferences", 1, 100}, {"Application Support", 2, 12}}},
        {"equal sizes follow the table order",
         appWith({{library / "WebKit/a", 50}, {library / "Logs/a", 50}, {library / "Caches/a", 50},
                  {library / "Preferences/a.plist", 50}}),
         {{"Caches", 1, 50}, {"Preferences", 1, 50}, {"Logs", 1, 50}, {"Other support files", 1, 50}}},
        {"all zero", appWith({{library / "Logs/a", 0}, {library / "Caches/b", 0}}), {{"Caches", 1, 0}, {"Logs", 1, 0}}},
        {"none", appWith({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::tuple<QString, std::size_t, std::int64_t>> got;
        // Only each group's label, item count and total are compared.
        for (const auto& g : leftoverGroups(c.app, library))
            got.emplace_back(g.category.label, g.urls.size(), g.totalBytes);
        EXPECT_EQ(got, c.expected);
    }
}

// breakdownForQml puts a bundle row first, then one row per group. A group's path is its first
// item's path. countText appears only for more than one item. spoken joins label, count, path and
// size with commas, leaving out the empty ones.
TEST(LeftoverBreakdown, RowsForQml)
{
    const auto bytes = [](std::int64_t n) { return ui::formatByteCount(n); };
    {
        SCOPED_TRACE("bundle, a group of two with its first path, a group of one");
        const auto rows = breakdownForQml(
            appWith({{library / "Caches/first", 600'000}, {library / "Logs/l", 333}, {library / "Caches/second", 66'000}}),
            library);
        ASSERT_EQ(rows.size(), 3);
        const auto& bundle = rows[0];
        EXPECT_EQ(bundle.label, "Application bundle");
        EXPECT_EQ(bundle.symbol, "app.fill");
        EXPECT_EQ(bundle.path, "/Applications/Notes.app");
        EXPECT_EQ(bundle.sizeText, bytes(4096));
        EXPECT_EQ(bundle.tint, "blue");
        EXPECT_EQ(bundle.countText, "");
        const auto& caches = rows[1];
        EXPECT_EQ(caches.label, "Caches");
        EXPECT_EQ(caches.path, QString::fromStdString((library / "Caches/first").string()));
        EXPECT_EQ(caches.countText, "· 2 items");
        // 600'000 + 66'000 = 666'000 for the two cache items, even though the logs item lies
        // between them in the input.
        EXPECT_EQ(caches.sizeText, bytes(666'000));
        const auto& logs = rows[2];
        EXPECT_EQ(logs.countText, "");
        EXPECT_EQ(logs.sizeText, bytes(333));
        // Each line whole, as a screen reader reads it.
        EXPECT_EQ(bundle.spoken, "Application bundle, /Applications/Notes.app, " + bytes(4096));
        EXPECT_EQ(caches.spoken, "Caches, 2 items, " + caches.path + ", " + bytes(666'000));
        EXPECT_EQ(logs.spoken, "Logs, " + logs.path + ", " + bytes(333));
    }
    {
        SCOPED_TRACE("no leftovers, no bundle size");
        // With no leftovers, a single placeholder row stands in for the groups. A bundle size of 0
        // leaves sizeText empty, and spoken drops the size.
        const auto rows = breakdownForQml(appWith({}, 0), library);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].sizeText, "");
        EXPECT_EQ(rows[0].path, "/Applications/Notes.app");
        const auto& none = rows[1];
        EXPECT_EQ(none.label, "No leftover support files");
        EXPECT_EQ(none.symbol, "checkmark.seal");
        EXPECT_EQ(none.tint, "green");
        EXPECT_EQ(none.path, "");
        EXPECT_EQ(none.sizeText, "");
        EXPECT_EQ(rows[0].spoken, "Application bundle, /Applications/Notes.app");
        EXPECT_EQ(none.spoken, "No leftover support files");
    }
    {
        SCOPED_TRACE("leftovers of 0 bytes show their paths and counts, no size");
        // A group measured at zero bytes still shows its count and first path but no size.
        const auto rows = breakdownForQml(appWith({{library / "Logs/a", 0}, {library / "Logs/b", 0}}), library);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1].countText, "· 2 items");
        EXPECT_EQ(rows[1].sizeText, "");
        EXPECT_FALSE(rows[1].path.isEmpty());
    }
}

// What a screen reader hears as the breakdown opens (every line, whole, a sentence each) and
// closes.
TEST(LeftoverBreakdown, OpenedAndClosedAsAScreenReaderHearsThem)
{
    // Passing home shortens paths under it to "~", as in "~/Library/Caches/first". The bundle path
    // lies outside home and stays whole.
    const auto lines = breakdownForQml(appWith({{library / "Caches/first", 600'000}, {library / "Caches/second", 66'000}}),
                                       library, home);
    // Opening reads the title plus ", opened", then each line's spoken text, joined by ". " with
    // no final period. Closing says only the title and ", closed", and no lines leaves only the
    // opened part.
    EXPECT_EQ(breakdownAnnouncement("What Notes takes", lines, true),
              "What Notes takes, opened. Application bundle, /Applications/Notes.app, " + ui::formatByteCount(4096) +
                  ". Caches, 2 items, ~/Library/Caches/first, " + ui::formatByteCount(666'000));
    EXPECT_EQ(breakdownAnnouncement("What Notes takes", lines, false), "What Notes takes, closed");
    EXPECT_EQ(breakdownAnnouncement("What Notes takes", {}, true), "What Notes takes, opened");
}

// The first row's label depends on the app's kind. A Flatpak's label also depends on whether it is
// a system installation, and a package's label names its package.
TEST(LeftoverBreakdown, TheFirstRowNamesWhatKindOfApplicationItIs)
{
    using ormelin::apps::AppKind;
    struct Case {
        AppKind kind;
        bool systemInstallation;
        const char* label;
    };
    const Case cases[] = {
        {AppKind::bundle, false, "Application bundle"},
        {AppKind::appImage, false, "AppImage file"},
        {AppKind::flatpak, false, "Flatpak app, installed for you"},
        {AppKind::flatpak, true, "Flatpak app, installed for all users"},
        {AppKind::package, false, "Package vim-common"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto app = appWith({});
        app.kind = c.kind;
        app.isSystemInstallation = c.systemInstallation;
        // packageName is set in every case, but only the package kind shows it.
        app.packageName = "vim-common";
        // breakdownRows is checked here rather than breakdownForQml, and only its first row
        // matters.
        EXPECT_EQ(breakdownRows(app, library).front().label, c.label);
    }
}

}  // namespace
}  // namespace ormelin::screens::apps
