// The Deep Clean screens in the real window, offscreen, driven by object names as a person
// would: every state of the hero card and of the review renders without a QML warning; a
// review-and-clean and a "Clean All" end in the test Trash, also on the demo tree; the
// toolbar's "Start Over"; the banner naming a folder the scan cannot read, probed on activation.
#include <gtest/gtest.h>


#include <set>

#include <QTest>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "support/enforced_permissions.h"
#include "support/screen_harness.h"
#include "tools/demo_tree.h"
#include "support/test_environment.h"
#include "support/wait.h"
#include "deep_clean_fixtures.h"
#include "deep_clean_screen_steps.h"

namespace ormelin::screens::cleanup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace test;
using ormelin::cleanup::JunkNode;
using ormelin::test::MiB;
using ormelin::test::ScreenHarness;
using ormelin::test::TestEnvironment;

using DeepCleanScreens = DeepCleanWindowTest;

TEST_F(DeepCleanScreens, ReviewUntickCleanUpAndStartOver)
{
    addCaches(env);
    // The application of one cache is installed: its row shows the application's name and icon.
    ASSERT_TRUE(test::writePngIcon(test::addApplication(env, "Alpha", "com.example.alpha", QString("Alpha.png")) /
                                   "Contents/Resources/Alpha.png"));
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(60s);  // the report stays up while the test looks at it
    harness.show("Deep Clean");

    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    EXPECT_FALSE(ui.find("startOverButton"));
    const auto caches = cacheItems(*coordinator);
    ASSERT_EQ(caches.size(), 3u);

    ASSERT_TRUE(ui.press("reviewButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("reviewContent")) << ui.lastError().toStdString();
    EXPECT_EQ(coordinator->reviewCategory(), CleanupCategory::systemJunk);  // the largest
    EXPECT_TRUE(ui.find("startOverButton"));

    // Open the cache group and untick one cache.
    ASSERT_TRUE(ui.press("junkRow:User Cache Files")) << ui.lastError().toStdString();
    const JunkNode& unticked = caches[1];
    const QString uncheckName = "junkCheckbox:" + QString::fromStdString(unticked.displayName);
    ASSERT_TRUE(ui.press(uncheckName)) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] {
        auto* icon = ui.find("junkIcon:Alpha");
        return icon && icon->property("hasIcon").toBool();
    })) << "the installed application's icon";
    EXPECT_TRUE(ui.find("junkKindSymbol:com.example.gamma"));  // no application: the kind symbol
    ASSERT_TRUE(ui.waitUntil([&] {
        return cacheItems(*coordinator).size() == 3 && !cacheItems(*coordinator)[1].isSelected;
    }));
    // The advisor's context follows the selection.
    ASSERT_TRUE(harness.root().agent()->screenContext());
    EXPECT_TRUE(harness.root().agent()->screenContext()->systemBrief.contains(
        "Currently selected for cleaning: " + textOf(ui, "selectedText").section(' ', 0, 1)))
        << harness.root().agent()->screenContext()->systemBrief.toStdString();

    ASSERT_TRUE(ui.press("cleanUpButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().is<CleanupState::Cleaned>(); }, slow));
    EXPECT_TRUE(ui.find("reviewPlaceholder"));

    // Exactly the ticked caches are in the test Trash; the unticked one is where it was.
    for (const auto& node : caches) {
        SCOPED_TRACE(node.displayName);
        const bool ticked = node.id != unticked.id;
        EXPECT_EQ(platform::exists(node.url), !ticked);
        EXPECT_EQ(platform::exists(homeTrashFiles(env) / node.url.filename()), ticked);
    }
    std::set<std::string> trashed;
    for (const auto& entry : fs::directory_iterator(homeTrashFiles(env)))
        trashed.insert(entry.path().filename().string());
    EXPECT_EQ(trashed.size(), 2u);

    // "Start Over": the overview with the report; the toolbar slot holds nothing visible.
    ASSERT_TRUE(ui.press("startOverButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:cleaned")) << ui.lastError().toStdString();
    EXPECT_EQ(textOf(ui, "heroTitle"), "Done");
    EXPECT_FALSE(coordinator->reviewCategory());
    EXPECT_FALSE(ui.find("startOverButton"));

    // Another module: the slot is empty.
    harness.show("AI Assistant");
    EXPECT_FALSE(navigationSlotItem(ui));
    EXPECT_FALSE(ui.find("startOverButton"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A "Clean Up" in the review that leaves items behind says why where the user pressed it:
// the category comes back with the items unticked and, above them, each one with its reason.
TEST_F(DeepCleanScreens, ReviewCleanUpThatLeavesItemsSaysWhyInTheReview)
{
    addCaches(env);
    env.addHome({".local/share/Trash", ormelin::test::Text{"not a folder"}});  // no Trash can be made
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(10ms);
    harness.show("Deep Clean");

    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    const auto caches = cacheItems(*coordinator);
    ASSERT_EQ(caches.size(), 3u);
    ASSERT_TRUE(ui.press("reviewButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("reviewContent")) << ui.lastError().toStdString();
    EXPECT_FALSE(ui.find("reviewLeftItems"));

    bool cleaned = false;
    QObject::connect(coordinator, &CleanupCoordinator::stateChanged,
                     [&] { cleaned = cleaned || coordinator->state().is<CleanupState::Cleaned>(); });
    ASSERT_TRUE(ui.press("cleanUpButton")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return cleaned && coordinator->state().is<CleanupState::Ready>(); }, slow));
    ASSERT_TRUE(ui.waitFor("reviewContent")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("reviewLeftItems")) << "the reason is shown in the review";
    EXPECT_EQ(textOf(ui, "reviewLeftItemsTitle"), "3\u00A0items could not be moved");
    for (const auto& node : caches) {
        SCOPED_TRACE(node.displayName);
        EXPECT_TRUE(platform::exists(node.url));
        EXPECT_TRUE(ui.find("reviewLeftItem:" + QString::fromStdString(node.url.filename().native())));
    }
    EXPECT_TRUE(ui.find("startOverButton")) << "still in the review";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(DeepCleanScreens, ScanAgainAfterFindingNothingStartsAnotherScan)
{
    // An empty home: the scan finds nothing and "Scan again" is the only way on.
    int scans = 0;  // scans started, as the state holder publishes them
    Phase last = Phase::idle;
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    QObject::connect(coordinator, &CleanupCoordinator::stateChanged, [&] {
        const Phase now = coordinator->state().phase();
        if (now == Phase::scanning && last != Phase::scanning)
            ++scans;
        last = now;
    });
    harness.show("Deep Clean");

    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    EXPECT_EQ(scans, 1);
    EXPECT_FALSE(ui.find("reviewButton"));
    ASSERT_TRUE(ui.press("heroButton:Scan again")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return scans == 2; })) << "the second scan never started";
    ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().phase() == Phase::ready; }, slow));
    EXPECT_TRUE(ui.waitFor("heroButton:Scan again"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(DeepCleanScreens, CleanAllConfirmsThenCleansEverySelectedCategory)
{
    // Junk of six categories: four that "Clean All" cleans, and Trash Bins and Xcode Junk,
    // which it leaves to their own card and review.
    const auto daysAgo = [](int days) { return std::chrono::system_clock::now() - std::chrono::hours(24 * days); };
    addCaches(env);
    env.addHome({"Library/Logs/Editor/editor.log", 2 * MiB});
    const auto attachments = env.addHome({"Library/Mail/V10/ACCOUNT/INBOX.mbox/Attachments/1042/2/contract.pdf",
                                          ormelin::test::Allocated{3 * MiB}, daysAgo(45)});
    fs::last_write_time(env.home() / "Library/Mail/V10/ACCOUNT/INBOX.mbox/Attachments",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 45));
    env.addHome({"Library/Application Support/Google/Chrome/Default/Cache/Cache_Data/data_0", 9 * MiB});
    env.addHome({"Downloads/Installer.dmg", ormelin::test::Allocated{100'000'000}, daysAgo(45)});
    env.addHome({".local/share/Trash/files/old.bin", 2 * MiB});
    env.addHome({"Library/Developer/Xcode/DerivedData/App-abc/Build/x", 4 * MiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(50ms);
    harness.show("Deep Clean");

    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();

    // What each category holds selected now, and what Clean All leaves alone.
    std::map<CleanupCategory, std::vector<fs::path>> selected;
    for (const auto& [category, nodes] : *coordinator->results())
        selected[category] = ormelin::cleanup::selectedURLs(nodes);
    for (auto category : {CleanupCategory::systemJunk, CleanupCategory::mailAttachments, CleanupCategory::browserCaches,
                          CleanupCategory::downloads, CleanupCategory::xcodeJunk, CleanupCategory::trashBins})
        ASSERT_TRUE(selected.contains(category)) << ormelin::cleanup::title(category);
    (void)attachments;
    const std::set<CleanupCategory> leftOut = {CleanupCategory::trashBins, CleanupCategory::xcodeJunk};

    ASSERT_TRUE(ui.press("heroButton:Clean All")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("cleanConfirmContent")) << ui.lastError().toStdString();
    EXPECT_TRUE(ui.find("confirmLine:Old Large Downloads"));
    EXPECT_TRUE(ui.find("confirmLine:Total"));
    EXPECT_FALSE(ui.find("confirmLine:Trash Bins"));
    EXPECT_FALSE(ui.find("confirmLine:Xcode Junk"));
    EXPECT_EQ(coordinator->state().phase(), Phase::ready);  // nothing moves before the answer

    ASSERT_TRUE(ui.press("cleanConfirmProceed")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitGone("cleanConfirmContent"));
    ASSERT_TRUE(ui.waitUntil(
        [&] {
            auto* results = coordinator->results();
            if (!results || coordinator->state().phase() != Phase::ready)
                return false;
            for (const auto& [category, nodes] : *results)
                if (!leftOut.contains(category) && ormelin::cleanup::selectedBytes(nodes) > 0)
                    return false;
            return true;
        },
        slow))
        << ormelin::cleanup::phaseName(coordinator->state().phase()) << " "
        << coordinator->errorMessage().toStdString();

    for (const auto& [category, urls] : selected) {
        SCOPED_TRACE(std::string(ormelin::cleanup::title(category)));
        ASSERT_FALSE(urls.empty());
        for (const auto& url : urls)
            EXPECT_EQ(platform::exists(url), leftOut.contains(category)) << url;
    }
    EXPECT_TRUE(ui.waitFor("heroCard:ready"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The demo home, where browser caches lie inside cache folders: Clean All cleans every
// category it promised in one clean, reports "Done" once for all of them, and leaves the
// old downloads in the test Trash.
TEST_F(DeepCleanScreens, CleanAllOfTheDemoTreeCleansEveryCategoryItPromised)
{
    const auto demo = ormelin::demo::buildDemoTree(env.base() / "demo");
    ScreenHarness harness(ormelin::demo::environmentIn(demo, env.environment()));
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(50ms);
    harness.show("Deep Clean");
    // The hero's title at each report, as the person sees it.
    std::vector<QString> reports;
    QObject::connect(coordinator, &CleanupCoordinator::stateChanged, [&] {
        const auto phase = coordinator->state().phase();
        if (phase == Phase::cleaned || phase == Phase::error)
            reports.push_back(textOf(ui, "heroTitle") + ": " + coordinator->errorMessage());
    });

    ASSERT_TRUE(ui.press("heroButton:Scan")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();
    const std::set<CleanupCategory> leftOut = {CleanupCategory::trashBins, CleanupCategory::xcodeJunk};
    std::map<CleanupCategory, std::vector<fs::path>> promised;
    for (const auto& [category, nodes] : *coordinator->results())
        if (!leftOut.contains(category))
            promised[category] = ormelin::cleanup::selectedURLs(nodes);
    ASSERT_TRUE(promised.contains(CleanupCategory::downloads));
    ASSERT_TRUE(promised.contains(CleanupCategory::browserCaches));

    ASSERT_TRUE(ui.press("heroButton:Clean All")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitFor("cleanConfirmContent")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.press("cleanConfirmProceed")) << ui.lastError().toStdString();
    ASSERT_TRUE(ui.waitUntil([&] { return !reports.empty(); }, slow));
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow)) << ui.lastError().toStdString();

    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Done: ")});
    for (const auto& [category, urls] : promised) {
        SCOPED_TRACE(std::string(ormelin::cleanup::title(category)));
        EXPECT_FALSE(coordinator->results()->contains(category));
        for (const auto& url : urls)
            EXPECT_FALSE(platform::exists(url)) << url;
    }
    const auto trash = demo.dataHome / "Trash/files";
    EXPECT_TRUE(platform::exists(trash / "Big Installer 4.2.dmg"));
    EXPECT_TRUE(platform::exists(trash / "Old Dataset/part-1.csv"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(DeepCleanScreens, EveryStateOfTheOverviewAndTheReviewRendersWithoutWarnings)
{
    addCaches(env);
    env.addHome({".local/share/Trash/files/old.bin", 2 * MiB});
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    auto* coordinator = harness.root().cleanup();
    coordinator->setCleanedPause(3s);
    harness.show("Deep Clean");

    // No warning up to now; the picture is kept unless the state was drawn as it passed.
    auto expectClean = [&](const char* state, bool grab = true) {
        EXPECT_TRUE(ui.waitSettled()) << state << ": " << ui.lastError().toStdString();
        if (grab)
            harness.grab(QStringLiteral("deep-clean-state-") + state);
        EXPECT_TRUE(harness.warnings().isEmpty()) << state << ": " << harness.takeWarnings().join('\n').toStdString();
    };

    // Idle: the preview of what a scan covers.
    ASSERT_TRUE(ui.waitFor("heroCard:idle"));
    EXPECT_EQ(textOf(ui, "heroTitle"), "Get Started");
    EXPECT_TRUE(ui.find("previewChip:Unused Languages"));
    expectClean("idle");

    // Scanning, looked at as the scan starts.
    {
        WhenPublished scanning(coordinator, Phase::scanning, [&] {
            EXPECT_TRUE(ui.find("heroCard:scanning"));
            EXPECT_EQ(textOf(ui, "heroPercent"), "0%");
            EXPECT_EQ(textOf(ui, "heroSubtitle"), QString::fromUtf8("Scanning System Junk \u00B7 1/7"));
            EXPECT_TRUE(ui.find("heroProgressBar"));
            EXPECT_FALSE(ui.find("scanPreview"));
            EXPECT_FALSE(harness.grab("deep-clean-state-scanning").isNull());
        });
        ASSERT_TRUE(ui.press("heroButton:Scan"));
        ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));
        EXPECT_TRUE(scanning.seen());
    }
    expectClean("scanning", false);
    EXPECT_TRUE(ui.find("cleanupStats"));
    EXPECT_TRUE(ui.find("categoryCard:System Junk"));
    expectClean("ready");

    // The Trash Bins card asks first; cancelling changes nothing.
    ASSERT_TRUE(ui.press("categoryAction:Trash Bins"));
    ASSERT_TRUE(ui.waitFor("cleanConfirmContent"));
    EXPECT_EQ(textOf(ui, "cleanConfirmTitle"), "Empty the Trash?");
    expectClean("empty-trash-question");
    ASSERT_TRUE(ui.press("cleanConfirmCancel"));
    ASSERT_TRUE(ui.waitGone("cleanConfirmContent"));
    EXPECT_TRUE(platform::exists(homeTrashFiles(env) / "old.bin"));

    // Cleaning, looked at as the clean starts, then cleaned, then back to ready.
    {
        WhenPublished cleaning(coordinator, Phase::cleaning, [&] {
            EXPECT_TRUE(ui.find("heroCard:cleaning"));
            EXPECT_EQ(textOf(ui, "heroFigure"), QString::fromUtf8("Removing junk\u2026"));
            EXPECT_FALSE(harness.grab("deep-clean-state-cleaning").isNull());
        });
        ASSERT_TRUE(ui.press("categoryAction:System Junk"));
        ASSERT_TRUE(ui.waitFor("heroCard:cleaned", slow));
        EXPECT_TRUE(cleaning.seen());
    }
    expectClean("cleaning", false);
    EXPECT_EQ(textOf(ui, "heroTitle"), "Done");
    expectClean("cleaned");
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));

    // The review: a category, no category, during a clean, after a failed clean. The caches
    // went to the Trash: new ones, and a new scan.
    addCaches(env);
    // A scan of a small tree may end before startScan returns, so the scanning state is not
    // waited for: the coordinator is ready again once the new scan is done.
    coordinator->startScan();
    ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().is<CleanupState::Ready>(); }, slow));
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));
    ASSERT_TRUE(ui.press("reviewButton"));
    ASSERT_TRUE(ui.waitFor("reviewContent"));
    // The Trash now holds the cleaned caches too, so it is the largest category.
    EXPECT_EQ(textOf(ui, "reviewTitle"), "Trash Bins");
    ASSERT_TRUE(ui.press("sidebarCategory:System Junk"));
    ASSERT_TRUE(ui.press("junkRow:User Cache Files"));
    ASSERT_TRUE(ui.waitFor("junkCheckbox:com.example.beta"));
    expectClean("review");

    coordinator->setReviewCategory(CleanupCategory::mailAttachments);  // not found
    ASSERT_TRUE(ui.waitFor("reviewPlaceholder"));
    expectClean("review-without-category");
    ASSERT_TRUE(ui.press("sidebarCategory:System Junk"));
    ASSERT_TRUE(ui.waitFor("reviewContent"));
    {
        WhenPublished cleaning(coordinator, Phase::cleaning, [&] {
            EXPECT_TRUE(ui.find("reviewPlaceholder"));
            EXPECT_FALSE(ui.find("reviewContent"));
            EXPECT_FALSE(ui.find("sidebarCategory:System Junk"));
            EXPECT_FALSE(harness.grab("deep-clean-state-review-cleaning").isNull());
        });
        ASSERT_TRUE(ui.press("cleanUpButton"));
        ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().is<CleanupState::Ready>(); }, slow));
        EXPECT_TRUE(cleaning.seen());
    }
    expectClean("review-cleaning", false);
    addCaches(env);
    coordinator->startScan();
    ASSERT_TRUE(ui.waitUntil([&] { return coordinator->state().is<CleanupState::Ready>(); }, slow));
    coordinator->setReviewCategory(CleanupCategory::systemJunk);
    ASSERT_TRUE(ui.waitFor("reviewContent"));

    // No Trash can be made (a file stands where it belongs): nothing can be moved. The clean
    // still takes up every item, and the hero and the notice under it say what stayed.
    const auto items = cacheItems(*coordinator);
    ASSERT_FALSE(items.empty());
    fs::rename(homeTrashFiles(env).parent_path(), env.home() / "old Trash");
    env.addHome({".local/share/Trash", ormelin::test::Text{"not a folder"}});
    ASSERT_TRUE(ui.press("startOverButton"));
    ASSERT_TRUE(ui.waitFor("heroCard:ready"));
    ASSERT_TRUE(ui.press("categoryAction:System Junk"));
    ASSERT_TRUE(ui.waitFor("heroCard:cleaned", slow));
    EXPECT_EQ(textOf(ui, "heroTitle"), "Nothing cleaned");
    ASSERT_TRUE(ui.waitFor("cleanupLeftItems"));
    EXPECT_EQ(textOf(ui, "heroFigure"), "Nothing was moved or freed");
    EXPECT_EQ(textOf(ui, "cleanupLeftItemsTitle"), QString("%1\u00A0items could not be moved").arg(items.size()));
    EXPECT_TRUE(ui.find("cleanupLeftItem:" + QString::fromStdString(items[0].url.filename().native())));
    expectClean("cleaned-with-items-left");
    ASSERT_TRUE(ui.waitFor("heroCard:ready", slow));
    EXPECT_TRUE(ui.find("cleanupLeftItems")) << "the notice stays until the next scan";
    expectClean("ready-with-items-left");
    coordinator->setReviewCategory(CleanupCategory::systemJunk);
    ASSERT_TRUE(ui.waitFor("reviewLeftItems"));
    expectClean("review-with-items-left");

    // A scan that fails: the review and the overview show its error.
    coordinator->setEngine(failingEngine("The junk scan failed."));
    coordinator->setReviewCategory(CleanupCategory::systemJunk);
    ASSERT_TRUE(ui.waitFor("reviewContent"));
    coordinator->startScan();
    ASSERT_TRUE(ui.waitFor("reviewError", slow));
    EXPECT_EQ(textOf(ui, "reviewErrorMessage"), "The junk scan failed.");
    expectClean("review-error");

    // The overview shows the same error.
    ASSERT_TRUE(ui.press("startOverButton"));
    ASSERT_TRUE(ui.waitFor("heroCard:error"));
    EXPECT_EQ(textOf(ui, "heroFigure"), "The junk scan failed.");
    expectClean("error");
}

// No "Full Disk Access" on this platform: a folder the scan cannot read is named, with its
// owner and permissions, and the banner follows the probe each time the window comes back.
TEST_F(DeepCleanScreens, FolderAccessBannerFollowsTheProbeOnActivation)
{
    const auto locked = env.addHome({".cache/locked/data.bin", MiB}).parent_path();
    ScreenHarness harness(env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    harness.show("Deep Clean");
    // The screen asks when it is made; the answer comes from a worker.
    auto* access = harness.root().folderAccess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return access->answers() == 1 && !access->probing(); }, ormelin::test::waitMs));
    EXPECT_FALSE(ui.find("folderAccessBanner")) << "every folder can be read";

    ormelin::test::EnforcedPermissions permissions;
    if (!permissions.enforced())
        GTEST_SKIP() << "permission bits cannot be enforced here";
    ::chmod(locked.c_str(), 0);
    EXPECT_FALSE(access->probing());
    EXPECT_FALSE(ui.find("folderAccessBanner")) << "only the next activation probes again";
    harness.root().applicationBecameActive();
    EXPECT_TRUE(access->probing()) << "the window does not wait for the probe";
    ASSERT_TRUE(ui.waitFor("folderAccessBanner"));
    EXPECT_EQ(textOf(ui, "folderAccessBannerTitle"), QString::fromUtf8("\u201C~/.cache/locked\u201D could not be read"));
    EXPECT_TRUE(textOf(ui, "folderAccessBannerMessage").contains("d---------"));
    EXPECT_TRUE(ui.find("folderAccessBannerAction"));
    EXPECT_TRUE(harness.foreignPlatformTexts().isEmpty()) << harness.foreignPlatformTexts().join('\n').toStdString();

    ::chmod(locked.c_str(), 0755);
    harness.root().applicationBecameActive();
    EXPECT_TRUE(ui.waitGone("folderAccessBanner"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A folder already locked when the window opens on Deep Clean: the banner comes with the
// probe's answer while the window is still being laid out, and is laid out whole (a banner
// shown then once looped its layout and stood as tall as the page with its text unplaced).
TEST_F(DeepCleanScreens, FolderAccessBannerThatComesAsTheScreenOpensIsLaidOut)
{
    const auto locked = env.addHome({".cache/locked/data.bin", MiB}).parent_path();
    ormelin::test::EnforcedPermissions permissions;
    if (!permissions.enforced())
        GTEST_SKIP() << "permission bits cannot be enforced here";
    ::chmod(locked.c_str(), 0);
    ScreenHarness harness(env.environment(), "Deep Clean");
    ASSERT_TRUE(harness.loaded());
    auto& ui = harness.driver();
    ASSERT_TRUE(ui.waitFor("folderAccessBanner"));
    auto* access = harness.root().folderAccess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !access->probing(); }, ormelin::test::waitMs));
    const QQuickItem* banner = ui.find("folderAccessBanner");
    const QQuickItem* title = ui.find("folderAccessBannerTitle");
    ASSERT_TRUE(banner && title);
    // Two lines of text across the banner, not the page's height.
    EXPECT_TRUE(ui.waitUntil([&] { return title->width() > 200 && banner->height() < 200; }))
        << "title " << title->width() << " wide, banner " << banner->height() << " high";
    EXPECT_EQ(textOf(ui, "folderAccessBannerTitle"), QString::fromUtf8("\u201C~/.cache/locked\u201D could not be read"));
    ::chmod(locked.c_str(), 0755);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::cleanup
