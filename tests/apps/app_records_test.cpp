/*
 * Checks the small value types of the apps module and the conversions between them. It covers the
 * exact raw strings of UpdateSource and of the coordinator's Tab, and the equality and hash of
 * InstalledApp. It also covers how AppUpdate turns an InstalledApp into an update row, the round
 * trip through recordKey and recordId, and which feed addresses may be opened. Most tests are
 * tables of inputs with their expected results, each case under its own trace.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "apps/app_update.h"
#include "apps/applications_coordinator.h"
#include "apps/installed_app.h"
#include "apps/record_key.h"
#include "apps/update_feed.h"

namespace ormelin::apps {
namespace {

// The match is exact: lower case or a trailing space gives no value, and "Manual" maps to unknown
// rather than to a source of its own.
TEST(UpdateSource, IsCreatedOnlyFromAnExactRawValue)
{
    struct Case {
        QString text;
        std::optional<UpdateSource> expected;
    };
    const Case cases[] = {
        {"Sparkle", UpdateSource::sparkle}, {"App Store", UpdateSource::mas}, {"Manual", UpdateSource::unknown},
        {"Package", UpdateSource::package}, {"Flatpak", UpdateSource::flatpak}, {"AppImage", UpdateSource::appImage},
        {"app store", std::nullopt},        {"Sparkle ", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(updateSourceFromRawValue(c.text), c.expected);
    }
    // Each of the six sources must turn into a raw string that reads back as the same source.
    for (auto source : {UpdateSource::sparkle, UpdateSource::mas, UpdateSource::unknown, UpdateSource::package,
                        UpdateSource::flatpak, UpdateSource::appImage})
        EXPECT_EQ(updateSourceFromRawValue(rawValue(source)), source);
}

// Tab strings too match only with the same case, and an empty string gives no tab.
TEST(ApplicationsTab, RoundTripsItsRawValuesExactly)
{
    using Tab = ApplicationsCoordinator::Tab;
    EXPECT_EQ(ApplicationsCoordinator::rawValue(Tab::uninstaller), "Uninstaller");
    EXPECT_EQ(ApplicationsCoordinator::rawValue(Tab::updater), "Updater");
    EXPECT_EQ(ApplicationsCoordinator::rawValue(Tab::leftovers), "Leftovers");
    EXPECT_EQ(ApplicationsCoordinator::tabFromRawValue("Updater"), Tab::updater);
    EXPECT_EQ(ApplicationsCoordinator::tabFromRawValue("updater"), std::nullopt);
    EXPECT_EQ(ApplicationsCoordinator::tabFromRawValue(""), std::nullopt);
}

// A base record that each test copies and changes. Its leftoverSizeBytes of 3 equals the sum of
// its two leftoverSizes, 1 + 2, and it sets no update channel.
InstalledApp sampleApp()
{
    return InstalledApp{
        .id = "com.example.Notes",
        .bundleURL = "/Applications/Notes.app",
        .name = "Notes",
        .bundleIdentifier = "com.example.Notes",
        .version = std::nullopt,
        .shortVersion = std::nullopt,
        .isAppStore = false,
        .isSystem = false,
        .isRunning = false,
        .lastOpened = std::nullopt,
        .bundleSizeBytes = 4096,
        .leftoverSizeBytes = 3,
        .leftoverPaths = {"/home/u/Library/Caches/a", "/home/u/Library/Logs/b"},
        .leftoverSizes = {1, 2},
        .hasSparkleFeed = false,
        .sparkleFeedURL = std::nullopt,
    };
}

// The reordered copy changes only the order of leftoverPaths, not their sizes, so equality must
// compare the paths in order.
TEST(InstalledApp, EqualityAndHashCoverEveryFieldIncludingLeftoverOrder)
{
    const auto app = sampleApp();
    auto reordered = app;
    std::swap(reordered.leftoverPaths[0], reordered.leftoverPaths[1]);
    auto resized = app;
    resized.bundleSizeBytes += 1;

    EXPECT_EQ(app, sampleApp());
    EXPECT_EQ(std::hash<InstalledApp>{}(app), std::hash<InstalledApp>{}(sampleApp()));
    EXPECT_NE(app, reordered);
    EXPECT_NE(app, resized);  // same id, different value
    // Four values go in, but app and sampleApp() are equal, so the set keeps three.
    std::unordered_set<InstalledApp> set{app, reordered, resized, sampleApp()};
    EXPECT_EQ(set.size(), 3u);
}

// The sample has no Sparkle feed, yet a record that is not from the App Store still gets the
// sparkle source; an App Store record gets mas.
TEST(AppUpdate, ShowsShortVersionThenVersionThenADash)
{
    struct Case {
        std::optional<QString> shortVersion, version;
        bool appStore;
        QString expectedVersion;
        UpdateSource expectedSource;
    };
    // The first case has both strings and shows the short version; the third has neither and shows
    // an em dash.
    const Case cases[] = {
        {"2.1", "210", false, "2.1", UpdateSource::sparkle},
        {std::nullopt, "210", true, "210", UpdateSource::mas},
        {std::nullopt, std::nullopt, false, "—", UpdateSource::sparkle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedVersion.toStdString());
        auto app = sampleApp();
        app.shortVersion = c.shortVersion;
        app.version = c.version;
        app.isAppStore = c.appStore;
        const auto row = AppUpdate::forApp(app);
        EXPECT_EQ(row.id, app.id);
        EXPECT_EQ(row.currentVersion, c.expectedVersion);
        EXPECT_EQ(row.updateSource, c.expectedSource);
        // A new row carries no available version.
        EXPECT_FALSE(row.availableVersion);
    }
}

// A Linux application's row comes from its channel, whatever else it declares; one with
// neither a feed nor a channel has no row.
TEST(AppUpdate, ALinuxApplicationsSourceIsItsChannel)
{
    using Kind = UpdateChannel::Kind;
    // isAppStore is set on every case, yet the channel's kind alone decides the source.
    const std::pair<Kind, UpdateSource> cases[] = {
        {Kind::aptArchive, UpdateSource::package},
        {Kind::flatpakRemote, UpdateSource::flatpak},
        {Kind::appImageFeed, UpdateSource::appImage},
    };
    for (const auto& [kind, source] : cases) {
        auto app = sampleApp();
        app.hasSparkleFeed = false;
        app.sparkleFeedURL.reset();
        app.isAppStore = true;
        app.updateChannel = UpdateChannel{.kind = kind, .origin = "somewhere"};
        EXPECT_TRUE(AppUpdate::hasRow(app));
        EXPECT_EQ(AppUpdate::forApp(app).updateSource, source);
    }
    // The sample is not from the App Store and has no channel; with its feed cleared as well, it
    // has no row.
    auto app = sampleApp();
    app.hasSparkleFeed = false;
    app.sparkleFeedURL.reset();
    EXPECT_FALSE(AppUpdate::hasRow(app));
}

TEST(RecordKey, GivesBackAnyIdByteForByte)
{
    // The ids include two bytes that are not valid UTF-8, an empty string, a space and a percent
    // sign, so the key must carry any byte back unchanged.
    const std::string ids[] = {"com.example.Notes", "/Applications/Ex ample.app", std::string("/Applications/\xff\xfe.app"),
                               "", "100%"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(recordId(recordKey(id)), id);
    }
    // A plain reverse-DNS id is its own key, so such ids and their keys can be used
    // interchangeably.
    EXPECT_EQ(recordKey("com.example.Notes"), "com.example.Notes");
}

TEST(UpdateFeed, OnlyWebAddressesAreOpened)
{
    struct Case {
        QString address;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/appcast.xml", true},
        {"http://example.com/feed", true},
        {"HTTPS://example.com/feed", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/feed", false},
        {"smb://server/share", false},
        {"/Applications/Example.app", false},
        {"x-apple.systempreferences:com.apple.preference", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(isOpenableFeedURL(c.address), c.openable);
    }
}

}  // namespace
}  // namespace ormelin::apps
