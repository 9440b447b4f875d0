// The texts and figures of the Apps pages, as pure functions of the coordinator's records.
#include <gtest/gtest.h>

#include "apps/app_update.h"
#include "screens/apps/app_filters.h"
#include "screens/apps/app_texts.h"
#include "screens/apps/apps_summary.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/symbol_map.h"

namespace ormelin::screens::apps {
namespace {

using namespace std::chrono_literals;
using ormelin::apps::UpdateSource;
using State = ApplicationsCoordinator::State;
using Tab = ApplicationsCoordinator::Tab;

// Builds a minimal InstalledApp whose id and bundle identifier are "com.example." plus the name,
// with its bundle under /Applications. Both sizes default to zero, so each case sets only the
// fields it tests.
InstalledApp app(const QString& name, std::int64_t bundle = 0, std::int64_t leftovers = 0)
{
    return InstalledApp{.id = "com.example." + name.toStdString(), .bundleURL = "/Applications/" + name.toStdString() + ".app",
                        .name = name, .bundleIdentifier = "com.example." + name.toStdString(),
                        .bundleSizeBytes = bundle, .leftoverSizeBytes = leftovers};
}

// Builds an orphan whose id and url are the same cache path, with the given id as its inferred
// bundle ID and "Caches" as its category.
OrphanLeftover orphan(const std::string& id, std::int64_t size)
{
    return OrphanLeftover{.id = "/home/u/Library/Caches/" + id, .url = "/home/u/Library/Caches/" + id,
                          .inferredBundleID = id, .sizeBytes = size, .category = "Caches"};
}

// heroCard turns each coordinator state into a title, a subtitle, a pill text and an action. Only
// Idle and Error offer a scan, only Ready offers See All, and Scanning shows its stage text with
// an empty pill and no action.
TEST(AppsHeroCard, TextsPillAndActionFollowTheState)
{
    // The sizes make the Ready total easy to check. Bundles of 1'000'000 and 2'000'000 plus A's
    // 500'000 of leftovers give 3'500'000. The orphan's 200'000 is not part of that total; only
    // its count appears.
    const std::vector<InstalledApp> apps{app("A", 1'000'000, 500'000), app("B", 2'000'000)};
    const std::vector<OrphanLeftover> orphans{orphan("x.y", 200'000)};
    struct Case {
        State state;
        HeroCard expected;
    };
    const Case cases[] = {
        {ApplicationsCoordinator::Idle{},
         {"Find what you can uninstall",
          "Inventory every installed app and see what's quietly hogging disk space.", "Scan", HeroAction::scan}},
        {ApplicationsCoordinator::Scanning{ApplicationsCoordinator::findingAppsStage},
         {"Scanning your apps…", "Finding installed apps…", "", HeroAction::none}},
        {ApplicationsCoordinator::Scanning{ApplicationsCoordinator::searchingLeftoversStage},
         {"Scanning your apps…", "Searching for leftover files…", "", HeroAction::none}},
        {ApplicationsCoordinator::Error{"Disk unreadable"}, {"Scan failed", "Disk unreadable", "Retry", HeroAction::scan}},
        {ApplicationsCoordinator::Ready{},
         {"2 apps installed", ui::formatByteCount(3'500'000) + " total · 1 orphan item", "See All", HeroAction::seeAll}},
    };
    for (const auto& c : cases) {
        // Labels each case by its expected texts, so a failure names the state that produced it.
        SCOPED_TRACE(c.expected.title.toStdString() + " / " + c.expected.subtitle.toStdString());
        EXPECT_EQ(heroCard(c.state, apps, orphans), c.expected);
    }
    // The title's noun follows the count: zero takes "apps" and one takes "app".
    EXPECT_EQ(heroCard(ApplicationsCoordinator::Ready{}, {}, {}).title, "0 apps installed");
    EXPECT_EQ(heroCard(ApplicationsCoordinator::Ready{}, {apps[0]}, {}).title, "1 app installed");
}

// biggestApps ranks by bundle size plus leftover size and keeps at most six. The ordering must be
// stable, so equal totals stay in input order.
TEST(AppsBiggestApps, LargestSixByBundleAndLeftoversEqualTotalsInListOrder)
{
    struct Case {
        const char* name;
        std::vector<InstalledApp> apps;
        std::vector<QString> expected;
    };
    // In "leftovers count", B's 60 + 50 = 110 beats A's 100. In "ties keep list order", Alpha,
    // Gamma and Delta (5 + 5) all total 10 and keep their list order behind Beta's 30. In "only
    // six", A, the smallest, is dropped.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {app("Solo", 5)}, {"Solo"}},
        {"leftovers count", {app("A", 100), app("B", 60, 50), app("C", 10)}, {"B", "A", "C"}},
        {"ties keep list order", {app("Alpha", 10), app("Beta", 30), app("Gamma", 10), app("Delta", 5, 5)},
         {"Beta", "Alpha", "Gamma", "Delta"}},
        {"only six", {app("A", 1), app("B", 2), app("C", 3), app("D", 4), app("E", 5), app("F", 6), app("G", 7)},
         {"G", "F", "E", "D", "C", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> names;
        // Only names are compared, so this checks order and the cap of six, not the other fields
        // of the returned records.
        for (const auto& a : biggestApps(c.apps))
            names.push_back(a.name);
        EXPECT_EQ(names, c.expected);
    }
}

// When shortVersion is missing, the row falls back to version and is empty if both are missing. A
// card falls back to version only for a non-store app and otherwise shows "v—". A store app's card
// puts this platform's store name before the version.
TEST(AppsTexts, VersionLinesOfCardsAndRows)
{
    struct Case {
        bool appStore;
        std::optional<QString> shortVersion;
        std::optional<QString> version;
        QString card;
        QString row;
    };
    const Case cases[] = {
        {false, "1.2", "120", "v1.2", "v1.2"},
        {false, std::nullopt, "120", "v120", "v120"},
        {false, std::nullopt, std::nullopt, "v—", ""},
        // A store app, named by this platform's store.
        {true, "3.0", "300", "Flatpak · v3.0", "v3.0"},
        {true, std::nullopt, "300", "Flatpak · v—", "v300"},  // the build version is not consulted on a card
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        auto a = app("Notes");
        a.isAppStore = c.appStore;
        a.shortVersion = c.shortVersion;
        a.version = c.version;
        EXPECT_EQ(cardVersionLine(a), c.card);
        EXPECT_EQ(rowVersionText(a), c.row);
    }
}

// Leftover texts follow leftoverSizeBytes, not the paths alone. With a path measured at zero
// bytes, all three texts are empty.
TEST(AppsTexts, LeftoverTextsAppearFromOneByte)
{
    auto a = app("Notes", 4096, 0);
    a.leftoverPaths = {"/home/u/Library/Caches/com.example.Notes"};
    a.leftoverSizes = {0};
    EXPECT_EQ(cardLeftoverText(a), "");
    EXPECT_EQ(leftoverCountText(a), "");
    EXPECT_EQ(rowLeftoverText(a), "");
    // One byte is enough: any nonzero total turns the card text on.
    a.leftoverSizeBytes = 1;
    EXPECT_EQ(cardLeftoverText(a), "+" + ui::formatByteCount(1) + " leftovers");
    // The count text needs a nonzero total but counts paths. One path gives the singular "item".
    a.leftoverSizeBytes = 2048;
    EXPECT_EQ(leftoverCountText(a), "· 1 leftover item");
    // Only a path is added, with no size and no change to the total, yet the count becomes two.
    // The count therefore follows leftoverPaths alone.
    a.leftoverPaths.push_back("/home/u/.cache/com.example.Notes");
    EXPECT_EQ(leftoverCountText(a), "· 2 leftover items");
    // The row text is the bare size with a plus sign and no word after it.
    EXPECT_EQ(rowLeftoverText(a), "+" + ui::formatByteCount(2048));
}

// rowTags emits the store, running and unused tags in that fixed order, each with its colour. Any
// tag that does not apply is left out without changing the order of the rest.
TEST(AppsTexts, RowTagsInOrderWithTheirColours)
{
    struct Case {
        bool appStore, running, unused;
        std::vector<Tag> expected;
    };
    const Case cases[] = {
        {false, false, false, {}},
        {true, true, true, {{"Flatpak", "blue"}, {"Running", "green"}, {"Unused", "orange"}}},
        {false, true, false, {{"Running", "green"}}},
        {true, false, true, {{"Flatpak", "blue"}, {"Unused", "orange"}}},
    };
    for (const auto& c : cases) {
        auto a = app("Notes");
        a.isAppStore = c.appStore;
        a.isRunning = c.running;
        // Unused is passed in by the caller rather than read from the app, so it is set here
        // independently of lastOpened.
        EXPECT_EQ(rowTags(a, c.unused), c.expected);
    }
}

// With no lastOpened the text is "never opened". Otherwise the cases fit the largest unit that
// gives at least one: 14 days reads "2 wk." and 400 days reads "1 yr.".
TEST(AppsTexts, LastUseIsRelativeToNowOrNeverOpened)
{
    // now is fixed, so every expected text is independent of the wall clock.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    auto a = app("Notes");
    EXPECT_EQ(lastUseText(a, now), "· never opened");
    struct Case {
        std::chrono::seconds ago;
        const char* expected;
    };
    const Case cases[] = {
        {30s, "· opened 30 sec. ago"},      {5min, "· opened 5 min. ago"},  {3h, "· opened 3 hr. ago"},
        {std::chrono::hours(24 * 2), "· opened 2 days ago"}, {std::chrono::hours(24 * 14), "· opened 2 wk. ago"},
        {std::chrono::hours(24 * 400), "· opened 1 yr. ago"},
    };
    for (const auto& c : cases) {
        // lastOpened is the same epoch second as now minus the offset. For example, 3h leaves a
        // difference of 10'800 seconds, which reads "3 hr.".
        a.lastOpened = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000) - c.ago);
        EXPECT_EQ(lastUseText(a, now), c.expected);
    }
}

// AppUpdate::forApp picks a channel from the app's fields, and updateRow and updateAddress render
// it. The cases show which address schemes open anything: a feed or an AppImage page must be a web
// address, and a software centre channel must use "appstream:". Any other scheme gives no address,
// while the row text stays the same.
TEST(AppsUpdates, RowsAndWhereTheirButtonLeads)
{
    using Kind = ormelin::apps::UpdateChannel::Kind;
    struct Case {
        const char* name;
        bool appStore;
        std::optional<std::string> identifier;
        std::optional<QString> feed;
        std::optional<QString> shortVersion;
        std::optional<ormelin::apps::UpdateChannel> channel;
        UpdateRow row;
        std::optional<QString> address;
    };
    // With no channel, the feed decides, and a store bundle reads "via Flatpak" with the bag
    // symbol. With a channel, its second field follows "via" and its third is the address. Package
    // and Flatpak remotes lead to "Software Centre", and AppImage feeds to "Check Feed".
    const Case cases[] = {
        {"feed", false, "com.example.Paint", "https://example.com/paint.xml", "3.2", std::nullopt,
         {"Paint", "Current v3.2 · via Sparkle", "arrow.triangle.2.circlepath", "Check Feed"},
         "https://example.com/paint.xml"},
        // A store bundle: no store here to open; its feed instead.
        {"store bundle", true, "com.example.Paint", "https://example.com/paint.xml", "3.2", std::nullopt,
         {"Paint", "Current v3.2 · via Flatpak", "bag.fill", "Check Feed"}, "https://example.com/paint.xml"},
        {"store bundle without a web feed", true, "com.example.Paint", "file:///etc/passwd", std::nullopt, std::nullopt,
         {"Paint", "Current v— · via Flatpak", "bag.fill", "Check Feed"}, std::nullopt},
        {"a feed that is no web address opens nothing", false, "com.example.Paint", "file:///etc/passwd", "1",
         std::nullopt, {"Paint", "Current v1 · via Sparkle", "arrow.triangle.2.circlepath", "Check Feed"}, std::nullopt},
        {"a script address opens nothing", false, "com.example.Paint", "javascript:alert(1)", "1", std::nullopt,
         {"Paint", "Current v1 · via Sparkle", "arrow.triangle.2.circlepath", "Check Feed"}, std::nullopt},
        // Linux channels: the archive, the remote, the AppImage's feed.
        {"package", false, "org.example.Paint", std::nullopt, "43.0.1",
         ormelin::apps::UpdateChannel{Kind::aptArchive, "deb.debian.org/debian bookworm/main", "appstream:org.example.Paint"},
         {"Paint", "Current v43.0.1 · via deb.debian.org/debian bookworm/main", "bag.fill", "Software Centre"},
         "appstream:org.example.Paint"},
        {"flatpak", true, "org.example.Paint", std::nullopt, "2.1",
         ormelin::apps::UpdateChannel{Kind::flatpakRemote, "flathub", "appstream:org.example.Paint"},
         {"Paint", "Current v2.1 · via flathub", "bag.fill", "Software Centre"}, "appstream:org.example.Paint"},
        {"a software centre address of another scheme opens nothing", false, "org.example.Paint", std::nullopt, "1",
         ormelin::apps::UpdateChannel{Kind::flatpakRemote, "flathub", "https://example.com/"},
         {"Paint", "Current v1 · via flathub", "bag.fill", "Software Centre"}, std::nullopt},
        {"appimage", false, std::nullopt, std::nullopt, "1.4",
         ormelin::apps::UpdateChannel{Kind::appImageFeed, "github.com/o/p", "https://github.com/o/p/releases"},
         {"Paint", "Current v1.4 · via github.com/o/p", "arrow.triangle.2.circlepath", "Check Feed"},
         "https://github.com/o/p/releases"},
        {"appimage without a page", false, std::nullopt, std::nullopt, "1.4",
         ormelin::apps::UpdateChannel{Kind::appImageFeed, "bintray-zsync", std::nullopt},
         {"Paint", "Current v1.4 · via bintray-zsync", "arrow.triangle.2.circlepath", "Check Feed"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = app("Paint");
        a.isAppStore = c.appStore;
        a.bundleIdentifier = c.identifier;
        a.sparkleFeedURL = c.feed;
        // hasSparkleFeed follows whether a feed string is set, so no case has one without the
        // other.
        a.hasSparkleFeed = c.feed.has_value();
        a.shortVersion = c.shortVersion;
        a.updateChannel = c.channel;
        // forApp reads the fields set above. updateRow and updateAddress are then views of its one
        // result.
        const auto update = ormelin::apps::AppUpdate::forApp(a);
        EXPECT_EQ(updateRow(update), c.row);
        const auto address = updateAddress(update);
        // Presence is compared first, so a missing or unexpected address fails on its own. The
        // strings are compared only when both addresses exist.
        EXPECT_EQ(address.has_value(), c.address.has_value());
        if (address && c.address) {
            // The comparison uses the fully encoded form. None of the expected addresses holds
            // anything that encoding would change.
            EXPECT_EQ(address->toString(QUrl::FullyEncoded), *c.address);
        }
        // No text or address of another platform's store.
        EXPECT_FALSE(updateRow(update).subtitle.contains(QStringLiteral("App Store")));
        EXPECT_FALSE(updateRow(update).action.contains(QStringLiteral("App Store")));
        if (address) {
            EXPECT_NE(address->scheme(), QStringLiteral("macappstore"));
        }
    }
}

// occupiesBytes sums bundles and leftovers: 1000 + 10 + 2000 + 0 + 0 + 5 = 3015. reclaimableBytes
// adds the apps' leftovers to the orphans: 10 + 5 + 100 + 1 = 116. orphansBytes is 100 + 1 = 101.
// Empty input gives zero.
TEST(AppsListFigures, OccupiesAndReclaimableCountEverything)
{
    const std::vector<InstalledApp> apps{app("A", 1000, 10), app("B", 2000, 0), app("C", 0, 5)};
    const std::vector<OrphanLeftover> orphans{orphan("a.b", 100), orphan("c.d", 1)};
    EXPECT_EQ(occupiesBytes(apps), 3015);
    EXPECT_EQ(reclaimableBytes(apps, orphans), 116);
    EXPECT_EQ(orphansBytes(orphans), 101);
    EXPECT_EQ(occupiesBytes({}), 0);
    EXPECT_EQ(reclaimableBytes({}, {}), 0);
}

// footerFor gives a summary, a button text, an enabled flag and a fourth text. The fourth text
// matches the button text until something is selected, then adds the count. The button is enabled
// only with a selection and while nothing is being removed. The Updater footer has no button.
TEST(AppsListFooter, SummaryButtonAndEnabledPerTabAndSelection)
{
    const FooterInput base{.appCount = 12, .selectedAppCount = 0, .selectedAppsBytes = 0, .updateCount = 3,
                           .orphanCount = 4, .orphansBytes = 9'000'000};
    struct Case {
        const char* name;
        Tab tab;
        FooterInput input;
        Footer expected;
    };
    // Copies the base and applies one change, so each case differs from base only in the fields it
    // names.
    auto with = [&](auto change) {
        FooterInput in = base;
        change(in);
        return in;
    };
    // Removing keeps the texts but disables the button. On the Updater, an unread flag with no
    // count replaces the summary. With a count, the unread flag appends a note instead, so no
    // count is shown as if it were complete.
    const Case cases[] = {
        {"apps, none selected", Tab::uninstaller, base,
         {"12 apps · select one or more to uninstall", "Uninstall " + ui::formatByteCount(0), false,
          "Uninstall " + ui::formatByteCount(0)}},
        {"apps, one selected", Tab::uninstaller, with([](FooterInput& in) { in.selectedAppCount = 1, in.selectedAppsBytes = 5'000'000; }),
         {"1 selected · " + ui::formatByteCount(5'000'000), "Uninstall " + ui::formatByteCount(5'000'000), true,
          "Uninstall " + ui::formatByteCount(5'000'000) + ", 1 app"}},
        {"apps while removing", Tab::uninstaller,
         with([](FooterInput& in) { in.selectedAppCount = 2, in.selectedAppsBytes = 7, in.removing = true; }),
         {"2 selected · " + ui::formatByteCount(7), "Uninstall " + ui::formatByteCount(7), false,
          "Uninstall " + ui::formatByteCount(7) + ", 2 apps"}},
        {"one app", Tab::uninstaller, with([](FooterInput& in) { in.appCount = 1; }),
         {"1 app · select one or more to uninstall", "Uninstall " + ui::formatByteCount(0), false,
          "Uninstall " + ui::formatByteCount(0)}},
        {"updater", Tab::updater, base, {"3 apps with available update channels", "", false}},
        {"updater, one app", Tab::updater, with([](FooterInput& in) { in.updateCount = 1; }),
         {"1 app with available update channels", "", false}},
        // The packages' channels unread: no count that leaves them out unsaid.
        {"updater, channels unread", Tab::updater,
         with([](FooterInput& in) { in.updateCount = 0, in.updatesUnread = true; }),
         {"Update channels could not be read", "", false}},
        {"updater, some known, the packages' unread", Tab::updater, with([](FooterInput& in) { in.updatesUnread = true; }),
         {"3 apps with available update channels · the packages' channels could not be read", "", false}},
        {"leftovers, none selected", Tab::leftovers, base,
         {"4 orphan items · " + ui::formatByteCount(9'000'000), "Move " + ui::formatByteCount(0) + " to Trash", false,
          "Move " + ui::formatByteCount(0) + " to Trash"}},
        {"leftovers, one", Tab::leftovers, with([](FooterInput& in) { in.orphanCount = 1; }),
         {"1 orphan item · " + ui::formatByteCount(9'000'000), "Move " + ui::formatByteCount(0) + " to Trash", false,
          "Move " + ui::formatByteCount(0) + " to Trash"}},
        {"leftovers, two selected", Tab::leftovers,
         with([](FooterInput& in) { in.selectedOrphanCount = 2, in.selectedOrphansBytes = 300'000; }),
         {"2 selected · " + ui::formatByteCount(300'000), "Move " + ui::formatByteCount(300'000) + " to Trash", true,
          "Move " + ui::formatByteCount(300'000) + " to Trash, 2 items"}},
        {"leftovers while moving", Tab::leftovers,
         with([](FooterInput& in) { in.selectedOrphanCount = 2, in.selectedOrphansBytes = 300'000, in.removing = true; }),
         {"2 selected · " + ui::formatByteCount(300'000), "Move " + ui::formatByteCount(300'000) + " to Trash", false,
          "Move " + ui::formatByteCount(300'000) + " to Trash, 2 items"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(footerFor(c.tab, c.input), c.expected);
    }
}

// rawValue is the stored name and must round-trip through its parser. chipLabel is the shown text,
// which differs only for the store filter. The parsers are case-sensitive, so "all" and "name" are
// rejected.
TEST(AppsFilters, NamesSymbolsAndRawValues)
{
    QStringList chips;
    for (auto filter : allSmartFilters) {
        chips << rawValue(filter);
        EXPECT_EQ(smartFilterFromRawValue(rawValue(filter)), filter);
        // Each chip symbol must exist in the symbol map, so a symbol missing from the map fails
        // here with its name.
        EXPECT_TRUE(ui::hasSymbol(chipSymbol(filter))) << chipSymbol(filter).toStdString();
    }
    EXPECT_EQ(chips, (QStringList{"All", "Unused", "Largest", "App Store", "Has leftovers", "Auto-update"}));
    // What the chips read: this platform's store for the store's.
    QStringList labels;
    for (auto filter : allSmartFilters)
        labels << chipLabel(filter);
    EXPECT_EQ(labels, (QStringList{"All", "Unused", "Largest", "Flatpak", "Has leftovers", "Auto-update"}));
    QStringList sorts;
    for (auto key : allSortKeys) {
        sorts << rawValue(key);
        EXPECT_EQ(sortKeyFromRawValue(rawValue(key)), key);
    }
    EXPECT_EQ(sorts, (QStringList{"Largest first", "Name", "Last opened", "Vendor"}));
    EXPECT_FALSE(smartFilterFromRawValue("all"));
    EXPECT_FALSE(sortKeyFromRawValue("name"));
}

// Unused means never opened, or last opened strictly more than 90 days before now; a date in the
// future does not count. Largest means bundle plus leftovers of at least 500'000'000 bytes.
// Leftovers are judged by bytes, not by paths. The sparkle filter needs a feed.
TEST(AppsFilters, BoundariesOfTheSmartFilters)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // Turns epoch seconds into a time_point that can be compared with now.
    const auto at = [](qint64 secs) { return std::chrono::system_clock::time_point(std::chrono::seconds(secs)); };
    struct Case {
        const char* name;
        InstalledApp app;
        SmartFilter filter;
        bool passes;
    };
    // Starts each case from a 1000-byte app, so each case changes only the field it tests.
    auto with = [](auto change) {
        auto a = app("X", 1000);
        change(a);
        return a;
    };
    // 7'776'000 seconds is 90 × 86'400. The first boundary case therefore sits exactly on the
    // limit, and the next one second past it. For largest, 400'000'000 + 100'000'000 lands exactly
    // on 500'000'000.
    const Case cases[] = {
        {"all keeps everything", app("X"), SmartFilter::all, true},
        {"never opened is unused", app("X"), SmartFilter::unused, true},
        {"exactly 90 days is not unused", with([&](InstalledApp& a) { a.lastOpened = at(1'800'000'000 - 7'776'000); }),
         SmartFilter::unused, false},
        {"a second more is unused", with([&](InstalledApp& a) { a.lastOpened = at(1'800'000'000 - 7'776'001); }),
         SmartFilter::unused, true},
        {"the future is not unused", with([&](InstalledApp& a) { a.lastOpened = at(1'900'000'000); }), SmartFilter::unused,
         false},
        {"exactly 500 MB is largest", app("X", 400'000'000, 100'000'000), SmartFilter::largest, true},
        {"one byte less is not", app("X", 400'000'000, 99'999'999), SmartFilter::largest, false},
        {"app store", with([](InstalledApp& a) { a.isAppStore = true; }), SmartFilter::appStore, true},
        {"not app store", app("X"), SmartFilter::appStore, false},
        {"leftover paths of 0 bytes are no leftovers",
         with([](InstalledApp& a) { a.leftoverPaths = {"/h/Library/Caches/X"}, a.leftoverSizes = {0}; }),
         SmartFilter::withLeftovers, false},
        {"one leftover byte", app("X", 0, 1), SmartFilter::withLeftovers, true},
        {"feed", with([](InstalledApp& a) { a.hasSparkleFeed = true, a.sparkleFeedURL = "https://e.com/f"; }),
         SmartFilter::sparkle, true},
        {"no feed", app("X"), SmartFilter::sparkle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // passes takes now as an argument, so the unused boundary is measured from the fixed
        // second, not from the clock.
        EXPECT_EQ(passes(c.filter, c.app, now), c.passes);
    }
}

}  // namespace
}  // namespace ormelin::screens::apps
