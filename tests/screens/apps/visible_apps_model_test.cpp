// The Uninstaller list: filter, then search, then a stable sort; the chip counts, the
// select-filter button and the Leftovers tab's search.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "apps/applications_coordinator.h"
#include "apps/record_key.h"
#include "screens/apps/applications_list_view_model.h"
#include "screens/apps/filtered_orphans_model.h"
#include "screens/apps/visible_apps_model.h"
#include "support/test_environment.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::InstalledAppListModel;
using ormelin::apps::OrphanLeftoverListModel;

// A fixed clock, handed to the model through setNow, so "unused" and the relative dates in the
// texts do not drift with the real time.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);

std::chrono::system_clock::time_point daysAgo(int days, const QDateTime& from = now)
{
    // Whole days of 86400 seconds are subtracted, e.g. 2 days before 1,800,000,000 gives
    // 1,799,827,200 seconds.
    return std::chrono::system_clock::time_point(std::chrono::seconds(from.toSecsSinceEpoch() - qint64(days) * 86400));
}

InstalledApp app(const QString& name, std::optional<std::string> identifier, std::int64_t bundle,
                 std::int64_t leftovers = 0, std::optional<int> openedDaysAgo = std::nullopt, const QDateTime& from = now)
{
    // With no identifier the id falls back to the bundle path, so Bare's id is
    // "/Applications/Bare.app"; without openedDaysAgo lastOpened stays empty, which the model
    // treats as never opened.
    InstalledApp a{.id = identifier.value_or("/Applications/" + name.toStdString() + ".app"),
                   .bundleURL = "/Applications/" + name.toStdString() + ".app",
                   .name = name,
                   .bundleIdentifier = identifier,
                   .bundleSizeBytes = bundle,
                   .leftoverSizeBytes = leftovers};
    if (openedDaysAgo)
        a.lastOpened = daysAgo(*openedDaysAgo, from);
    return a;
}

// In the coordinator's order (by name), dates counted back from `from`.
std::vector<InstalledApp> inventory(const QDateTime& from = now)
{
    auto store = app("Atlas", "com.maps.Atlas", 300, 0, 2, from);
    store.isAppStore = true;
    auto editor = app("editor", "com.example.editor", 500, 20, 200, from);
    editor.hasSparkleFeed = true;
    editor.sparkleFeedURL = "https://example.com/feed";
    // Zeta's identifier starts with an upper-case "Com", which places it ahead of the lower-case
    // identifiers in the vendor order, and its 50 + 450 bytes tie it with Clock's 500.
    return {
        store,
        app("Bare", std::nullopt, 100),
        app("Clock", "com.example.Clock", 500, 0, 1, from),
        editor,
        app("Zeta", "Com.example.zeta", 50, 450, 10, from),
    };
}

// Reads the name role row by row from the proxy, so the result is the model's visible order, not
// the source's.
std::vector<QString> names(const VisibleAppsModel& model)
{
    std::vector<QString> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.push_back(model.data(model.index(row, 0), int(InstalledAppListModel::Role::name)).toString());
    return out;
}

struct Fixture {
    InstalledAppListModel source;
    VisibleAppsModel model;
    // Fatal mode aborts the test on the first inconsistent model signal, so every filter, search
    // and reset below must keep the row bookkeeping right.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    Fixture()
    {
        source.setApps(inventory());
        model.setNow(now);
        model.setApps(&source);
    }
};

TEST(VisibleApps, SortKeysAreStableAndFollowTheirRules)
{
    struct Case {
        SortKey key;
        std::vector<QString> expected;
    };
    // Size counts bundle plus leftovers (editor 500 + 20 = 520, Zeta 50 + 450 = 500), and the
    // Clock/Zeta tie keeps inventory order; vendor compares identifiers case-sensitively, so
    // "Com.example.zeta" < "com.example.Clock" < "com.example.editor" < "com.maps.Atlas".
    const Case cases[] = {
        // Clock and editor both take 500 (editor 520): editor first; Atlas 300; Zeta and Bare.
        {SortKey::size, {"editor", "Clock", "Zeta", "Atlas", "Bare"}},
        {SortKey::name, {"Atlas", "Bare", "Clock", "editor", "Zeta"}},
        // Most recent first; never opened (Bare) last.
        {SortKey::lastOpened, {"Clock", "Atlas", "Zeta", "editor", "Bare"}},
        // No identifier first; upper case before lower case.
        {SortKey::vendor, {"Bare", "Zeta", "Clock", "editor", "Atlas"}},
    };
    Fixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.key).toStdString());
        // One model runs through all the keys, so each sort starts from the previous key's order;
        // the expected lists only hold if ties ignore that earlier order.
        f.model.setSortKey(c.key);
        EXPECT_EQ(names(f.model), c.expected);
    }
}

TEST(VisibleApps, EqualKeysKeepTheCoordinatorsOrderWhateverCameBefore)
{
    InstalledAppListModel source;
    // All four sizes are 10, and Beta and Gamma are both opened 5 days ago, so every sort below is
    // decided by ties alone.
    source.setApps({app("Alpha", "a.a", 10), app("Beta", "b.b", 10, 0, 5), app("Gamma", "c.c", 10, 0, 5),
                    app("Delta", "d.d", 10)});
    VisibleAppsModel model;
    model.setNow(now);
    model.setApps(&source);
    model.setSortKey(SortKey::name);
    model.setSortKey(SortKey::size);
    // Equal sizes give source order (Alpha, Beta, Gamma, Delta), not the name order (Alpha, Beta,
    // Delta, Gamma) that the sort before produced.
    EXPECT_EQ(names(model), (std::vector<QString>{"Alpha", "Beta", "Gamma", "Delta"}));
    model.setSortKey(SortKey::lastOpened);  // two dated, two never opened
    // Beta and Gamma keep source order among the dated rows; Alpha and Delta, never opened,
    // follow, also in source order.
    EXPECT_EQ(names(model), (std::vector<QString>{"Beta", "Gamma", "Alpha", "Delta"}));
}

TEST(VisibleApps, FilterThenSearchByNameOrIdentifierIgnoringCase)
{
    struct Case {
        SmartFilter filter;
        QString search;
        std::vector<QString> expected;
    };
    // With no sort key chosen the rows come in the same order as the size case; "com.example" also
    // finds Zeta's "Com.example.zeta", so identifiers are matched ignoring case; unused holds
    // editor (200 days) and Bare (never) but not Zeta (10 days).
    const Case cases[] = {
        {SmartFilter::all, "", {"editor", "Clock", "Zeta", "Atlas", "Bare"}},
        {SmartFilter::all, "ED", {"editor"}},
        {SmartFilter::all, "com.example", {"editor", "Clock", "Zeta"}},  // identifiers, not names
        {SmartFilter::all, "com.maps", {"Atlas"}},
        {SmartFilter::all, "nothing", {}},
        {SmartFilter::all, " ", {}},  // no trimming
        {SmartFilter::unused, "", {"editor", "Bare"}},
        {SmartFilter::withLeftovers, "", {"editor", "Zeta"}},
        {SmartFilter::withLeftovers, "zeta", {"Zeta"}},
        {SmartFilter::appStore, "", {"Atlas"}},
        {SmartFilter::sparkle, "", {"editor"}},
        {SmartFilter::largest, "", {}},
    };
    Fixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.filter).toStdString() + " / " + c.search.toStdString());
        f.model.setSmartFilter(c.filter);
        // The filter is set before the search, and each case replaces both, so no earlier search
        // carries over.
        f.model.setSearch(c.search);
        EXPECT_EQ(names(f.model), c.expected);
        // count() agrees with rowCount() for every case, including the empty ones.
        EXPECT_EQ(f.model.count(), int(c.expected.size()));
    }
}

TEST(VisibleApps, RowTextsComeWithTheRows)
{
    Fixture f;
    f.model.setSearch("editor");
    ASSERT_EQ(f.model.rowCount(), 1);
    const auto index = f.model.index(0, 0);
    EXPECT_EQ(index.data(int(VisibleAppsModel::Role::isUnused)).toBool(), true);
    // Opened 200 days before the fixed clock, editor is shown as 6 months ago and flagged unused.
    EXPECT_EQ(index.data(int(VisibleAppsModel::Role::lastUseText)).toString(), "· opened 6 mo. ago");
    EXPECT_EQ(index.data(int(VisibleAppsModel::Role::tags)).toList().size(), 1);
    EXPECT_TRUE(index.data(int(VisibleAppsModel::Role::iconSource)).toString().startsWith("image://bundleicon/"));
}

TEST(VisibleApps, ANewListFromTheCoordinatorIsFilteredAndSortedAgain)
{
    Fixture f;
    f.model.setSmartFilter(SmartFilter::withLeftovers);
    EXPECT_EQ(f.model.count(), 2);
    // The filter and the sort are applied again to the new list: both apps have leftovers, and Old
    // (9 + 9 = 18) comes before New (5 + 5 = 10) by size.
    f.source.setApps({app("New", "n.n", 5, 5), app("Old", "o.o", 9, 9)});
    EXPECT_EQ(names(f.model), (std::vector<QString>{"Old", "New"}));
    f.source.setApps({});
    // An empty source leaves no rows, and the tester sees no inconsistent signals on the way
    // there.
    EXPECT_EQ(f.model.count(), 0);
}

// A list that lost rows reaches the view row by row: the sort keys follow the rows that stay,
// so the order by name is right after a removal and after a kept row changed its name.
TEST(VisibleApps, RowsLostOrChangedInTheSourceKeepTheSortRight)
{
    Fixture f;
    f.model.setSortKey(SortKey::name);
    ASSERT_EQ(names(f.model), (std::vector<QString>{"Atlas", "Bare", "Clock", "editor", "Zeta"}));
    auto apps = inventory();
    // Index 2 of the inventory is Clock.
    apps.erase(apps.begin() + 2);  // Clock uninstalled
    f.source.setApps(apps);
    EXPECT_EQ(names(f.model), (std::vector<QString>{"Atlas", "Bare", "editor", "Zeta"}));
    // The search is applied to the shortened list, so matching uses the rows that remain.
    f.model.setSearch("zeta");
    EXPECT_EQ(names(f.model), (std::vector<QString>{"Zeta"}));
    f.model.setSearch({});
    apps.erase(apps.begin());  // Atlas
    apps.back().name = "Aaron";  // Zeta, as a rescan reads it now
    f.source.setApps(apps);
    // Aaron comes first although its row is last in the source, so its sort key was read again
    // from the changed name rather than kept from "Zeta".
    EXPECT_EQ(names(f.model), (std::vector<QString>{"Aaron", "Bare", "editor"}));
    f.model.setSearch("aaron");
    // The search also uses the new name; "zeta" would no longer match.
    EXPECT_EQ(names(f.model), (std::vector<QString>{"Aaron"}));
}

// A coordinator holding a list as if a scan had made it.
struct ListPage {
    ormelin::test::TestEnvironment env;
    ApplicationsCoordinator coordinator{env.environment()};
    ApplicationsListViewModel page;
    ListPage()
    {
        // Dates are counted back from the real time because the page reads the real clock, unlike
        // VisibleAppsModel, which was handed a fixed one.
        coordinator.appsModel()->setApps(inventory(QDateTime::currentDateTime()));
        page.setCoordinator(&coordinator);
    }
};

TEST(AppsListPage, ChipCountsIgnoreTheSearch)
{
    ListPage p;
    auto counts = [&] {
        std::vector<qint64> out;
        // Chip counts in chip order; the first chip counts all 5 apps, and the fifth is the one
        // selected by withLeftovers below, counting editor and Zeta.
        for (const auto& chip : p.page.chips())
            out.push_back(chip.count);
        return out;
    };
    // Unused depends on the clock: Bare (never opened) and editor (200 days) are unused today.
    const std::vector<qint64> expected{5, 2, 0, 1, 2, 1};
    EXPECT_EQ(counts(), expected);
    p.page.setSearch("zeta");
    // The search narrows the visible rows to one while every chip count stays as before.
    EXPECT_EQ(p.page.visibleApps()->count(), 1);
    EXPECT_EQ(counts(), expected);
    EXPECT_EQ(p.page.chips()[0].selected, true);
    p.page.chooseFilter(SmartFilter::withLeftovers);
    EXPECT_EQ(p.page.chips()[4].selected, true);
    EXPECT_EQ(p.page.smartFilter(), SmartFilter::withLeftovers);
}

TEST(AppsListPage, SelectFilterSelectsTheVisibleAndDeselectsOnlyThem)
{
    ListPage p;
    using Ids = std::set<std::string>;
    // Atlas has no leftovers, so once withLeftovers is chosen it is selected but hidden.
    p.coordinator.setSelectedAppIDs({"com.maps.Atlas"});  // chosen under another filter
    p.page.chooseFilter(SmartFilter::withLeftovers);
    EXPECT_EQ(p.page.selectionLabel(), "Select filter");
    p.coordinator.toggleApp(std::string("com.example.editor"));
    EXPECT_EQ(p.page.selectionLabel(), "Select filter");  // some but not all
    // With only some visible rows selected, the toggle selects all of them, editor and Zeta, and
    // leaves the hidden Atlas selected.
    p.page.toggleVisibleSelection();
    EXPECT_EQ(p.coordinator.selectedAppIDs(), (Ids{"com.maps.Atlas", "com.example.editor", "Com.example.zeta"}));
    EXPECT_EQ(p.page.selectionLabel(), "Deselect filter");
    EXPECT_EQ(p.page.hiddenSelectedApps(), 1);  // Atlas
    // The second toggle removes only the visible rows, so Atlas, chosen under another filter,
    // stays selected.
    p.page.toggleVisibleSelection();
    EXPECT_EQ(p.coordinator.selectedAppIDs(), (Ids{"com.maps.Atlas"}));

    p.page.setSearch("no such app");
    EXPECT_EQ(p.page.selectionLabel(), "Select filter");
    // With no visible rows the label offers selection, but the toggle has nothing to act on.
    p.page.toggleVisibleSelection();  // nothing visible: nothing changes
    EXPECT_EQ(p.coordinator.selectedAppIDs(), (Ids{"com.maps.Atlas"}));
    EXPECT_EQ(p.page.body(), ApplicationsListViewModel::Body::Idle);  // the coordinator was never made ready here
}

TEST(AppsListPage, ExpandingOneRowCollapsesTheOther)
{
    ListPage p;
    const QString a = ormelin::apps::recordKey("com.maps.Atlas");
    const QString b = ormelin::apps::recordKey("com.example.Clock");
    // Only one key is held: expanding b replaces a, and toggling the expanded key again clears it
    // to an empty string.
    p.page.toggleExpanded(a);
    EXPECT_EQ(p.page.expandedKey(), a);
    p.page.toggleExpanded(b);
    EXPECT_EQ(p.page.expandedKey(), b);
    p.page.toggleExpanded(b);
    EXPECT_EQ(p.page.expandedKey(), "");
}

TEST(AppsListPage, TabsCountTheWholeListsAndShowNoBadgeForZero)
{
    ListPage p;
    auto tab = [&](int i) { return p.page.tabs()[i]; };
    EXPECT_EQ(tab(0).title, "Uninstaller");
    // Badges count the whole lists: 5 apps, 1 with a feed; the third tab's zero shows as an empty
    // badge.
    EXPECT_EQ(tab(0).badge, "5");
    EXPECT_EQ(tab(1).title, "Updater");
    EXPECT_EQ(tab(1).badge, "1");  // editor has a feed
    EXPECT_EQ(tab(2).badge, "");
    EXPECT_TRUE(tab(0).selected);
    p.page.setSearch("zeta");
    // The search narrows the rows, yet the badge still counts all 5 apps.
    EXPECT_EQ(tab(0).badge, "5");
    // Selecting a tab on the page sets the coordinator's tab, and the page's selected flag follows
    // it.
    p.page.selectTab(ApplicationsCoordinator::Tab::leftovers);
    EXPECT_EQ(p.coordinator.tab(), ApplicationsCoordinator::Tab::leftovers);
    EXPECT_TRUE(tab(2).selected);
    EXPECT_EQ(p.page.installedText(), "5 apps");
    EXPECT_EQ(p.page.reclaimableTint(), "orange");
    EXPECT_TRUE(p.page.reclaimableEmphasized());
    EXPECT_EQ(p.page.freedText(), "");
}

TEST(FilteredOrphans, SearchByIdentifierOrFileNameKeepingOrder)
{
    OrphanLeftoverListModel source;
    source.setOrphans({
        {.id = "/h/Library/Caches/com.gone.Big", .url = "/h/Library/Caches/com.gone.Big", .inferredBundleID = "com.gone.Big", .sizeBytes = 900, .category = "Caches"},
        {.id = "/h/Library/Preferences/org.old.Tool.plist", .url = "/h/Library/Preferences/org.old.Tool.plist", .inferredBundleID = "org.old.Tool", .sizeBytes = 500, .category = "Preferences"},
        {.id = "/h/Library/Logs/com.gone.Small", .url = "/h/Library/Logs/com.gone.Small", .inferredBundleID = "com.gone.Small", .sizeBytes = 100, .category = "Logs"},
    });
    FilteredOrphansModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setOrphans(&source);
    struct Case {
        QString search;
        std::vector<std::string> expected;
    };
    // Matching ignores case ("GONE"), uses the inferred identifier or the path's last component
    // (".plist" is only in the file name), never the folders or category ("Caches"), and keeps
    // source order.
    const Case cases[] = {
        {"", {"com.gone.Big", "org.old.Tool", "com.gone.Small"}},
        {"GONE", {"com.gone.Big", "com.gone.Small"}},
        {".plist", {"org.old.Tool"}},  // the file name, not the identifier
        {"Caches", {}},                // the folder is not searched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        model.setSearch(c.search);
        std::vector<std::string> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(model.orphanAt(row).inferredBundleID);
        EXPECT_EQ(ids, c.expected);
    }
    model.setSearch("");
    // The detail text joins the category and the full path with " · ".
    EXPECT_EQ(model.index(0, 0).data(int(FilteredOrphansModel::Role::detailText)).toString(),
              "Caches · /h/Library/Caches/com.gone.Big");
}

}  // namespace
}  // namespace ormelin::screens::apps
