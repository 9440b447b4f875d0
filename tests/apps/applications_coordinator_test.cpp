/*
 * Drives ApplicationsCoordinator end to end against a fake file system. It scans for applications
 * and then for orphaned leftovers, exposes both through list models, keeps selections by id, and
 * moves selected applications or orphans to the Trash on worker threads, recording an outcome. The
 * helpers build a fixture of four bundles with leftovers, pump the Qt event loop until the state
 * is Ready or a coroutine task is done, and let worker pools drain. The tests follow the order of
 * states, the effect of reset on running work, and what each failure leaves in place. They also
 * check that running processes are asked to quit and that moves touch only what the scan listed.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QSemaphore>
#include <QThreadPool>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "app_fixtures.h"
#include "apps/applications_coordinator.h"
#include "apps/item_allocated_size.h"
#include "apps/record_key.h"
#include "platform/file_system.h"
#include "support/du_size.h"
#include "support/wait.h"

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using namespace ormelin::apps::test;
using namespace std::chrono_literals;
using ormelin::test::TestEnvironment;
using State = ApplicationsCoordinator::State;

// 307,200 bytes; Old uses half, 153,600, and both stay over the 100,000-byte minimum the scanner
// tests use, so both are listed.
constexpr std::int64_t orphanBytes = 300 * KiB;

// Applications with leftovers, and orphans of applications that are gone:
//   Notes (com.example.Notes): Caches/com.example.Notes, Preferences/com.example.Notes.plist
//   Paint (com.example.Paint, feed): Application Support/Paint
//   Store (App Store, feed), Bare (no Info.plist, in ~/Applications)
//   orphans: Application Support/com.example.Gone, Caches/com.example.Old
struct AppsFixture {
    TestEnvironment env;
    // Bundle paths kept so that tests can check later whether each is still in place or in the
    // Trash.
    fs::path notes, paint, store, bare;

    AppsFixture()
    {
        const auto root = env.systemRoot();
        notes = addBundle(root, {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes"),
                                 .executableBytes = 64 * KiB});
        QVariantMap paintInfo = appInfo("com.example.Paint", "Paint");
        paintInfo.insert("SUFeedURL", "https://example.com/paint.xml");
        paintInfo.insert("CFBundleShortVersionString", "3.2");
        paint = addBundle(root, {.path = "Applications/Paint.app", .info = paintInfo});
        QVariantMap storeInfo = appInfo("com.example.Store", "Store");
        // Store's feed is a file address, which isOpenableFeedURL rejects; its update row comes
        // from its App Store receipt instead.
        storeInfo.insert("SUFeedURL", "file:///etc/passwd");
        store = addBundle(root, {.path = "Applications/Store.app", .info = storeInfo, .appStoreReceipt = true});
        // Bare lives under the home rather than the system root and has an empty info dictionary.
        bare = addBundle(env.home(), {.path = "Applications/Bare.app", .info = {}});

        env.addHome({"Library/Caches/com.example.Notes/cache.db", 40 * KiB});
        env.addHome({"Library/Preferences/com.example.Notes.plist", 8 * KiB});
        env.addHome({"Library/Application Support/Paint/brushes.bin", 24 * KiB});
        env.addHome({"Library/Application Support/com.example.Gone/data.bin", orphanBytes});
        env.addHome({"Library/Caches/com.example.Old/data.bin", orphanBytes / 2});
        // Ormelin's own cache folder; the scan must leave it out of the orphans even though no
        // application claims it.
        env.addHome({"Library/Caches/com.drune.ormelin/data.bin", orphanBytes});
    }

    // Where a moved item lands: the home's Trash files folder under the item's own file name.
    // Tests rely on names that do not collide in the Trash.
    fs::path trashed(const fs::path& original) const
    {
        return env.home() / ".local/share/Trash/files" / original.filename();
    }
};

std::unique_ptr<ApplicationsCoordinator> makeCoordinator(const TestEnvironment& env)
{
    auto coordinator = std::make_unique<ApplicationsCoordinator>(env.environment());
    // A 400 ms quit timeout, polled every 5 ms, keeps tests with a running application that will
    // not quit short.
    coordinator->setQuitTiming({.quitTimeout = 400ms, .pollInterval = 5ms});
    return coordinator;
}

bool scanned(ApplicationsCoordinator& c)
{
    // Pumps events for up to 10 s until the state is Ready and returns false on timeout, so an
    // ASSERT fails instead of hanging.
    return QTest::qWaitFor([&] { return std::holds_alternative<ApplicationsCoordinator::Ready>(c.state()); }, 10000);
}

template <typename T>
bool finish(QCoro::Task<T>& task)
{
    // Pumps events until the coroutine has finished, for at most 10 s.
    return QTest::qWaitFor([&] { return task.isReady(); }, 10000);
}

template <typename T>
std::optional<T> resultOf(QCoro::Task<T> task)
{
    std::optional<T> out;
    // The continuation stores the value; the event loop must keep running for it to be called, so
    // the wait below drives it. On timeout the result stays empty.
    auto done = task.then([&](T value) { out = std::move(value); });
    (void)QTest::qWaitFor([&] { return out.has_value(); }, 10000);
    return out;
}

// Lets every worker finish and delivers what they posted back, for a test that shows that
// nothing more comes of it; what must come is waited for by itself.
void settle()
{
    // Only the global pool is drained here; tests that use their own pool wait for it before
    // calling this. Five rounds of events deliver results posted by workers and whatever those
    // results post in turn.
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Throws when no row has that name, which lets tests check with EXPECT_THROW that an application
// left the list.
const InstalledApp& appNamed(const ApplicationsCoordinator& c, const QString& name)
{
    auto it = std::find_if(c.apps().begin(), c.apps().end(), [&](const InstalledApp& a) { return a.name == name; });
    if (it == c.apps().end())
        throw std::runtime_error("no app named " + name.toStdString());
    return *it;
}

// Gives the inferred ids in list order, so comparisons also check the order.
std::vector<std::string> orphanNames(const ApplicationsCoordinator& c)
{
    std::vector<std::string> out;
    for (const auto& o : c.orphans())
        out.push_back(o.inferredBundleID);
    return out;
}

TEST(ApplicationsCoordinator, ScansTheInventoryThenTheLeftoversThenIsReady)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    // Each tester checks that every change to its model comes as a consistent sequence of signals;
    // Fatal stops the test at the first breach.
    QAbstractItemModelTester appsTester(c->appsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester orphansTester(c->orphansModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<State> states;
    QObject::connect(c.get(), &ApplicationsCoordinator::stateChanged, [&] { states.push_back(c->state()); });

    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Idle{}));
    c->scan();
    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Scanning{ApplicationsCoordinator::findingAppsStage}));
    // The states vector below holds exactly three entries, so this second call adds no state
    // change.
    c->scan();  // ignored while a scan runs
    ASSERT_TRUE(scanned(*c));

    EXPECT_EQ(states, (std::vector<State>{ApplicationsCoordinator::Scanning{ApplicationsCoordinator::findingAppsStage},
                                          ApplicationsCoordinator::Scanning{ApplicationsCoordinator::searchingLeftoversStage},
                                          ApplicationsCoordinator::Ready{}}));
    ASSERT_EQ(c->apps().size(), 4u);
    // Bare, the one bundle under the home, is the first of the four rows.
    EXPECT_EQ(c->apps()[0].name, "Bare");
    EXPECT_EQ(c->appsModel()->rowCount(), 4);
    // Installed applications and Ormelin's own files are no orphans.
    EXPECT_EQ(orphanNames(*c), (std::vector<std::string>{"com.example.Gone", "com.example.Old"}));
    EXPECT_FALSE(c->isScanRunning());

    // Paint has a web feed and short version 3.2; Store is from the App Store with no version,
    // hence the dash. Notes and Bare have neither a feed nor a channel and get no row.
    const auto updates = c->updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].app.name, "Paint");
    EXPECT_EQ(updates[0].currentVersion, "3.2");
    EXPECT_EQ(updates[0].updateSource, UpdateSource::sparkle);
    EXPECT_EQ(updates[1].updateSource, UpdateSource::mas);
    EXPECT_EQ(updates[1].currentVersion, "—");
}

TEST(ApplicationsCoordinator, ExposesEachLeftoverWithItsMeasuredSize)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    auto* model = c->appsModel();
    // Found through the name role, the same way a screen would read the model.
    int row = -1;
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->data(model->index(i), int(InstalledAppListModel::Role::name)).toString() == "Notes")
            row = i;
    ASSERT_GE(row, 0);
    // The leftovers role gives a list of maps with name and sizeBytes, Caches before Preferences.
    const auto leftovers = model->data(model->index(row), int(InstalledAppListModel::Role::leftovers)).toList();
    ASSERT_EQ(leftovers.size(), 2);
    const auto home = f.env.home();
    const fs::path expected[] = {home / "Library/Caches/com.example.Notes", home / "Library/Preferences/com.example.Notes.plist"};
    qint64 sum = 0;
    for (int i = 0; i < 2; ++i) {
        const auto item = leftovers[i].toMap();
        EXPECT_EQ(item["name"].toString().toStdString(), expected[i].filename().string());
        EXPECT_EQ(item["sizeBytes"].toLongLong(), itemAllocatedSize(expected[i]));
        EXPECT_GT(item["sizeBytes"].toLongLong(), 0);
        sum += item["sizeBytes"].toLongLong();
    }
    // The row's total must be the exact sum of the sizes it lists.
    EXPECT_EQ(model->data(model->index(row), int(InstalledAppListModel::Role::leftoverSizeBytes)).toLongLong(), sum);
}

TEST(ApplicationsCoordinator, ResetDropsTheRunningScanAndANewScanRunsBothStages)
{
    AppsFixture f;
    // The one worker is kept busy once the leftover stage begins, so the search is still
    // queued when reset comes, however fast the machine.
    QThreadPool pool;
    // A single worker, so one blocking task is enough to keep the leftover search waiting in the
    // queue.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    bool held = false;
    auto c = makeCoordinator(f.env);
    c->setWorkerPool(&pool);
    QObject::connect(c.get(), &ApplicationsCoordinator::stateChanged, [&] {
        // held makes this happen only once, at the first state change into the search stage.
        if (!held && c->stage() == ApplicationsCoordinator::searchingLeftoversStage) {
            held = true;
            pool.start([&] { gate.acquire(); });
        }
    });
    c->scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 10000));
    EXPECT_EQ(c->stage(), ApplicationsCoordinator::searchingLeftoversStage);
    // A selection made before reset, to show that reset clears it.
    c->toggleApp(std::string("com.example.Notes"));
    c->reset();
    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Idle{}));
    EXPECT_TRUE(c->apps().empty());
    EXPECT_TRUE(c->selectedAppIDs().empty());
    // The queued search now runs; its result must not bring back a state or any orphans after the
    // reset.
    gate.release();
    pool.waitForDone();
    settle();
    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Idle{}));
    EXPECT_TRUE(c->orphans().empty());

    // The first scan is reset straight away; the second must still reach Ready with both full
    // lists, untouched by the one dropped before it.
    c->scan();
    c->reset();
    c->scan();
    ASSERT_TRUE(scanned(*c));
    pool.waitForDone();
    settle();
    EXPECT_EQ(c->apps().size(), 4u);
    EXPECT_EQ(c->orphans().size(), 2u);
    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Ready{}));
}

TEST(ApplicationsCoordinator, ARescanKeepsListsAndSelectionsUntilReplaced)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    c->toggleApp(std::string("com.example.Paint"));
    c->toggleOrphan(c->orphans()[0].id);
    std::vector<std::size_t> countsSeen;
    // Records the number of applications at each state change during the rescan.
    QObject::connect(c.get(), &ApplicationsCoordinator::stateChanged, [&] { countsSeen.push_back(c->apps().size()); });
    c->scan();
    EXPECT_EQ(c->apps().size(), 4u);
    ASSERT_TRUE(scanned(*c));
    EXPECT_EQ(c->selectedAppIDs(), (std::set<std::string>{"com.example.Paint"}));
    EXPECT_EQ(c->selectedOrphanIDs().size(), 1u);
    // Three changes (finding, searching, ready) and four rows at each, so the list never empties
    // while the rescan runs.
    EXPECT_EQ(countsSeen, (std::vector<std::size_t>{4, 4, 4}));
}

TEST(ApplicationsCoordinator, SelectionsSumWhatTheRowsCarry)
{
    TestEnvironment env;
    // One application in two folders: one id, two rows.
    addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    // The same id as the system bundle, with a larger executable, so the two rows differ in size.
    addBundle(env.home(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes"),
                           .executableBytes = 32 * KiB});
    addBundle(env.systemRoot(), {.path = "Applications/Other.app", .info = appInfo("com.example.Other", "Other")});
    env.addHome({"Library/Caches/com.example.Gone/data.bin", orphanBytes});
    auto c = makeCoordinator(env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    QSignalSpy selectionSignals(c.get(), &ApplicationsCoordinator::appSelectionChanged);

    c->toggleApp(std::string("com.example.Notes"));
    // An id matching no row is taken without error.
    c->toggleApp(std::string("no.such.app"));
    std::int64_t both = 0;
    for (const auto& app : c->apps())
        if (app.id == "com.example.Notes")
            both += app.bundleSizeBytes + app.leftoverSizeBytes;
    // Selecting one id selects both rows that carry it, and the byte total sums each row's bundle
    // and leftovers.
    EXPECT_EQ(c->selectedApps().size(), 2u);
    EXPECT_EQ(c->selectedAppsBytes(), both);
    EXPECT_EQ(c->selectedAppCount(), 2);
    // Two signals for these two calls, the unknown id included.
    EXPECT_EQ(selectionSignals.count(), 2);

    c->toggleApp(std::string("com.example.Notes"));
    c->toggleApp(std::string("no.such.app"));
    // Toggling the same two ids again leaves nothing selected.
    EXPECT_TRUE(c->selectedAppIDs().empty());
    EXPECT_EQ(c->selectedAppsBytes(), 0);

    // The screens toggle by the models' key role.
    c->toggleApp(recordKey("com.example.Notes"));
    c->toggleApp(recordKey("com.example.Other"));
    // Three rows: the two of Notes and the one of Other.
    EXPECT_EQ(c->selectedAppCount(), 3);
    c->toggleApp(recordKey("com.example.Notes"));
    EXPECT_EQ(c->selectedAppIDs(), (std::set<std::string>{"com.example.Other"}));
    auto* model = c->appsModel();
    // Only the row named Other reports itself as selected.
    for (int i = 0; i < model->rowCount(); ++i)
        EXPECT_EQ(model->data(model->index(i), int(InstalledAppListModel::Role::isSelected)).toBool(),
                  model->data(model->index(i), int(InstalledAppListModel::Role::name)).toString() == "Other");

    c->toggleOrphan(c->orphans()[0].id);
    // The orphan total is the size the scan recorded for it.
    EXPECT_EQ(c->selectedOrphansBytes(), c->orphans()[0].sizeBytes);
    EXPECT_EQ(c->selectedOrphanCount(), 1);
}

TEST(ApplicationsCoordinator, UninstallSelectedMovesBundlesAndLeftoversToTheTrash)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    QAbstractItemModelTester appsTester(c->appsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester orphansTester(c->orphansModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto notes = appNamed(*c, "Notes");
    // Expected bytes are measured now, from the items in place, before anything moves.
    std::int64_t expectedFreed = itemAllocatedSize(notes.bundleURL);
    for (const auto& path : notes.leftoverPaths)
        expectedFreed += itemAllocatedSize(path);
    c->toggleApp(notes.id);
    c->toggleApp(std::string("com.example.Store"));
    const auto storeSize = itemAllocatedSize(f.store);
    QSignalSpy finished(c.get(), &ApplicationsCoordinator::uninstallFinished);

    auto task = c->uninstallSelected();
    EXPECT_TRUE(c->isRemoving());
    ASSERT_TRUE(finish(task));
    EXPECT_FALSE(c->isRemoving());
    ASSERT_EQ(finished.count(), 1);
    // Signal arguments: [0] bytes moved to the Trash, [1] bytes removed for good, [2] names of the
    // applications that went, [3] the number of items moved.
    EXPECT_EQ(finished[0][0].toLongLong(), expectedFreed + storeSize);  // all of it to the Trash
    EXPECT_EQ(finished[0][1].toLongLong(), 0);                          // nothing removed for good
    EXPECT_EQ(finished[0][2].toStringList().size(), 2);
    EXPECT_TRUE(finished[0][2].toStringList().contains("Notes"));

    for (const auto& item : std::vector<fs::path>{notes.bundleURL, f.store, notes.leftoverPaths[0], notes.leftoverPaths[1]}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(platform::exists(item));
        EXPECT_TRUE(platform::exists(f.trashed(item)));
    }
    EXPECT_EQ(c->lastFreedBytes(), expectedFreed + storeSize);
    EXPECT_TRUE(c->selectedAppIDs().empty());
    EXPECT_TRUE(c->lastFailures().isEmpty());
    // Notes and Store are gone from the list; Paint and Bare remain.
    EXPECT_EQ(c->apps().size(), 2u);
    EXPECT_EQ(c->state(), State(ApplicationsCoordinator::Ready{}));
    const std::vector<std::string> orphansAfter{"com.example.Gone", "com.example.Old"};
    // The orphan list is refreshed after the uninstall; Notes' leftovers went with it, so the same
    // two orphans remain.
    EXPECT_TRUE(QTest::qWaitFor([&] { return orphanNames(*c) == orphansAfter; }, ormelin::test::waitMs))
        << testing::PrintToString(orphanNames(*c));
}

TEST(ApplicationsCoordinator, ALeftoverThatStayedBehindIsAnOrphanAfterTheUninstall)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    const auto bundle = addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    env.addHome({"Library/Caches/com.example.Notes/cache.db", orphanBytes});
    auto c = makeCoordinator(env);
    c->scan();
    // While Notes is installed its cache folder is its leftover, so no orphans yet.
    ASSERT_TRUE(scanned(*c));
    EXPECT_TRUE(c->orphans().empty());
    ::chmod((env.home() / "Library/Caches").c_str(), 0555);
    // Caches is now read-only, so the cache folder cannot move while the bundle, under the system
    // root, can.
    c->toggleApp(std::string("com.example.Notes"));
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    EXPECT_FALSE(platform::exists(bundle));
    EXPECT_TRUE(c->apps().empty());
    // The refreshed search, run once the application is gone, finds the folder that stayed and
    // lists it as an orphan.
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->orphans().size() == 1; }, 10000));
    ::chmod((env.home() / "Library/Caches").c_str(), 0755);
    // Caches is writable again at this point, so the environment can be cleaned up.
    EXPECT_EQ(orphanNames(*c), std::vector<std::string>{"com.example.Notes"});
}

// With nothing selected, no removal starts: no isRemoving or orphan change is signalled and the
// list is unchanged.
TEST(ApplicationsCoordinator, UninstallSelectedWithNothingSelectedChangesNothing)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    QSignalSpy orphanSignals(c.get(), &ApplicationsCoordinator::orphansChanged);
    QSignalSpy removing(c.get(), &ApplicationsCoordinator::isRemovingChanged);
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    settle();
    EXPECT_EQ(orphanSignals.count(), 0);
    EXPECT_EQ(removing.count(), 0);
    EXPECT_EQ(c->apps().size(), 4u);
}

TEST(ApplicationsCoordinator, UninstallWithoutLeftoversMovesOnlyTheBundle)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto notes = appNamed(*c, "Notes");
    // Added after the scan, so the bundle now takes more room than the scan recorded.
    f.env.addSystem({"Applications/Notes.app/Contents/Resources/added.bin", 96 * KiB});  // grew since the scan
    const auto sizeNow = itemAllocatedSize(notes.bundleURL);
    // The second argument leaves leftovers out; the call runs an uninstall without touching the
    // lists.
    const auto outcome = resultOf(c->uninstall(notes, false));
    ASSERT_TRUE(outcome);
    const auto& result = *outcome;
    EXPECT_EQ(result.trashed, std::vector<fs::path>{notes.bundleURL});
    EXPECT_TRUE(result.failures.empty());
    // The freed bytes are measured when the move happens, so the growth since the scan is counted
    // and the recorded size no longer matches.
    EXPECT_EQ(result.freedBytes, sizeNow);
    EXPECT_NE(result.freedBytes, notes.bundleSizeBytes);
    for (const auto& path : notes.leftoverPaths)
        EXPECT_TRUE(platform::exists(path));
    EXPECT_EQ(c->apps().size(), 4u);  // uninstall alone leaves the lists alone
}

TEST(ApplicationsCoordinator, ASymbolicLinkAmongLeftoversIsMovedNotItsTarget)
{
    TestEnvironment env;
    addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    env.addHome({"Documents/Important/thesis.txt", 64 * KiB});
    // The leftover is a link into Documents; the scan lists it under the application's id.
    env.addHome({"Library/Application Support/com.example.Notes", Symlink{(env.home() / "Documents/Important").string()}});
    auto c = makeCoordinator(env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    c->toggleApp(std::string("com.example.Notes"));
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    const auto link = env.home() / "Library/Application Support/com.example.Notes";
    EXPECT_FALSE(platform::exists(link));
    // The Trash receives the link itself, and the file it points to stays where it was.
    EXPECT_TRUE(platform::fileInfo(env.home() / ".local/share/Trash/files/com.example.Notes")->isSymlink());
    EXPECT_TRUE(platform::exists(env.home() / "Documents/Important/thesis.txt"));
}

TEST(ApplicationsCoordinator, UnreadableLeftoversDoNotStopTheUninstall)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    const auto bundle = addBundle(env.systemRoot(), {.path = "Applications/Notes.app", .info = appInfo("com.example.Notes", "Notes")});
    env.addHome({"Library/Caches/com.example.Notes/secret/a.bin", 64 * KiB});
    const auto closedFile = env.addHome({"Library/Preferences/com.example.Notes.plist", 8 * KiB});
    const auto closedFolder = env.home() / "Library/Caches/com.example.Notes";
    ::chmod(closedFile.c_str(), 0);
    ::chmod(closedFolder.c_str(), 0);
    // Both leftovers are closed before the scan: the file with mode 0, the folder with mode 0 too.
    auto c = makeCoordinator(env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    ASSERT_EQ(c->apps().size(), 1u);
    // Both closed items are still listed, folder first.
    EXPECT_EQ(c->apps()[0].leftoverPaths, (std::vector<fs::path>{closedFolder, closedFile}));
    // Nothing inside can be read: the folder's own blocks alone.
    EXPECT_EQ(c->apps()[0].leftoverSizes[0], platform::fileInfo(closedFolder)->allocatedSize);
    c->toggleApp(std::string("com.example.Notes"));
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    EXPECT_FALSE(platform::exists(bundle));
    EXPECT_FALSE(platform::exists(closedFile));  // a file needs only its folder to be writable
    // Moving a folder to another folder rewrites its "..", which needs write access to it:
    // the folder stays where it is, nothing is lost, and the application is gone all the same.
    EXPECT_TRUE(platform::exists(closedFolder));
    // The bundle went, so the application leaves the list, whatever happened to its leftovers.
    EXPECT_TRUE(c->apps().empty());
}

TEST(ApplicationsCoordinator, AnApplicationThatCannotBeMovedStaysListedAndSelected)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    ::chmod((f.env.systemRoot() / "Applications").c_str(), 0555);
    // Applications under the system root is read-only now, so Notes.app cannot move; Bare lives
    // under the home and can.
    c->toggleApp(std::string("com.example.Notes"));
    c->toggleApp(appNamed(*c, "Bare").id);
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    ::chmod((f.env.systemRoot() / "Applications").c_str(), 0755);

    EXPECT_TRUE(platform::exists(f.notes));
    EXPECT_FALSE(platform::exists(f.bare));
    EXPECT_NO_THROW(appNamed(*c, "Notes"));
    EXPECT_THROW(appNamed(*c, "Bare"), std::runtime_error);
    // The application that stayed keeps its selection; the one that went loses it.
    EXPECT_EQ(c->selectedAppIDs(), (std::set<std::string>{"com.example.Notes"}));
    ASSERT_EQ(c->lastFailures().size(), 1);
    // The failure message names the bundle that could not be moved.
    EXPECT_TRUE(c->lastFailures()[0].contains("Notes.app")) << c->lastFailures()[0].toStdString();
    const auto& outcome = c->lastOutcome();
    EXPECT_EQ(outcome.kind, RemovalOutcome::Kind::uninstall);
    // movedCount counts applications uninstalled, here Bare alone.
    EXPECT_EQ(outcome.movedCount, 1);
    EXPECT_EQ(outcome.freedBytes, c->lastFreedBytes());
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].name, "Notes");
    EXPECT_EQ(outcome.failures[0].reason, c->lastFailures()[0]);

    // Its leftovers were moved all the same: the row offers and counts what remains, the
    // application alone.
    const auto cache = f.env.home() / "Library/Caches/com.example.Notes";
    const auto preferences = f.env.home() / "Library/Preferences/com.example.Notes.plist";
    EXPECT_FALSE(platform::exists(cache));
    EXPECT_TRUE(platform::exists(f.trashed(cache)));
    EXPECT_TRUE(platform::exists(f.trashed(preferences)));
    const auto& notes = appNamed(*c, "Notes");
    // The Notes row keeps its bundle but no longer lists, sizes or counts the leftovers that were
    // moved.
    EXPECT_TRUE(notes.leftoverPaths.empty());
    EXPECT_TRUE(notes.leftoverSizes.empty());
    EXPECT_TRUE(notes.leftoverListings.empty());
    EXPECT_EQ(notes.leftoverSizeBytes, 0);
    // With its leftovers gone, the selected total is the bundle's size alone.
    EXPECT_EQ(c->selectedAppsBytes(), notes.bundleSizeBytes);
    EXPECT_EQ(outcome.trashedItems, 3);  // Bare, and the two leftovers of Notes
}

TEST(ApplicationsCoordinator, ALeftoverThatCannotBeMovedIsReportedByItsName)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    ::chmod((f.env.home() / "Library/Preferences").c_str(), 0555);
    // Preferences is read-only, so the plist cannot move while the bundle and the cache folder
    // can.
    c->toggleApp(std::string("com.example.Notes"));
    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));
    ::chmod((f.env.home() / "Library/Preferences").c_str(), 0755);

    EXPECT_FALSE(platform::exists(f.notes));
    const auto& outcome = c->lastOutcome();
    EXPECT_EQ(outcome.movedCount, 1);
    EXPECT_GT(outcome.freedBytes, 0);
    ASSERT_EQ(outcome.failures.size(), 1u);
    // A leftover's failure carries its file name, not the application's name.
    EXPECT_EQ(outcome.failures[0].name, "com.example.Notes.plist");
    // lastFailures lists only applications that stayed, and Notes went.
    EXPECT_TRUE(c->lastFailures().isEmpty());  // the application itself went
}

TEST(ApplicationsCoordinator, OrphansMoveOnAWorkerAndASecondRequestMeanwhileDoesNothing)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    // A pool of one worker, kept busy until the test lets it go: the move waits its turn.
    QThreadPool workers;
    // One worker, held by a task waiting on the semaphore, so the orphan move cannot start until
    // the gate opens.
    workers.setMaxThreadCount(1);
    QSemaphore gate;
    c->setWorkerPool(&workers);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto gone = c->orphans()[0];
    c->toggleOrphan(gone.id);
    QSignalSpy removing(c.get(), &ApplicationsCoordinator::isRemovingChanged);
    workers.start([&] { gate.acquire(); });
    // Returns at once with the move queued: isRemoving is already set and the orphan is still in
    // place.
    auto task = c->trashSelectedOrphans();
    // The call returns with the move waiting for its worker: nothing moved yet.
    EXPECT_TRUE(c->isRemoving());
    EXPECT_TRUE(platform::exists(gone.url));
    EXPECT_EQ(c->orphans().size(), 2u);
    auto second = c->trashSelectedOrphans();
    // While a removal is running, both a second orphan move and an uninstall finish immediately
    // without doing anything.
    EXPECT_TRUE(second.isReady());
    auto uninstalling = c->uninstallSelected();
    EXPECT_TRUE(uninstalling.isReady());
    gate.release();
    ASSERT_TRUE(finish(task));
    EXPECT_FALSE(c->isRemoving());
    // Two signals: isRemoving turning on and then off.
    EXPECT_EQ(removing.count(), 2);
    EXPECT_FALSE(platform::exists(gone.url));
    EXPECT_EQ(c->orphans().size(), 1u);
    EXPECT_EQ(c->lastOutcome().movedCount, 1);
    // The freed bytes equal the size shown in the list.
    EXPECT_EQ(c->lastOutcome().freedBytes, gone.sizeBytes);
    EXPECT_TRUE(c->lastOutcome().failures.empty());
}

TEST(ApplicationsCoordinator, TheReportOfACardUninstallOutlivesItsRescanUntilDismissed)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto paint = appNamed(*c, "Paint");
    // Uninstalls the one application, then resets and scans again.
    auto task = c->uninstallAndRescan(paint.id);
    ASSERT_TRUE(finish(task));
    ASSERT_TRUE(scanned(*c));
    const auto& outcome = c->lastOutcome();
    EXPECT_EQ(outcome.kind, RemovalOutcome::Kind::uninstall);
    EXPECT_EQ(outcome.movedCount, 1);
    // The outcome sums what the bundle and its support folder take in the Trash.
    EXPECT_EQ(outcome.freedBytes, itemAllocatedSize(f.trashed(f.paint)) +
                                      itemAllocatedSize(f.trashed(f.env.home() / "Library/Application Support/Paint")));
    // The reset before the rescan zeroed lastFreedBytes but kept lastOutcome, which only
    // dismissOutcome clears.
    EXPECT_EQ(c->lastFreedBytes(), 0);  // the reset before the rescan cleared the list figure
    c->dismissOutcome();
    EXPECT_EQ(c->lastOutcome(), RemovalOutcome{});
    c->reset();
    // A reset after the dismissal leaves the outcome empty.
    EXPECT_EQ(c->lastOutcome(), RemovalOutcome{});
}

TEST(ApplicationsCoordinator, ARunningApplicationThatIgnoresTheQuitRequestIsLeftInPlace)
{
    AppsFixture f;
    // A process that keeps running when asked to quit.
    FakeApplication running(f.env, f.notes, /*quitsOnRequest=*/false);
    ASSERT_TRUE(running.ready());
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto notes = appNamed(*c, "Notes");
    EXPECT_TRUE(notes.isRunning);
    c->toggleApp(notes.id);
    c->toggleApp(std::string("com.example.Paint"));

    auto task = c->uninstallSelected();
    ASSERT_TRUE(finish(task));

    // With the 400 ms timeout the uninstall gives up on Notes: the process lives on, and Notes and
    // all its leftovers stay.
    EXPECT_TRUE(running.alive());  // asked to quit, never forced
    EXPECT_TRUE(platform::exists(f.notes));
    for (const auto& path : notes.leftoverPaths)
        EXPECT_TRUE(platform::exists(path));
    // Paint, selected with it, is moved all the same.
    EXPECT_FALSE(platform::exists(f.paint));
    EXPECT_NO_THROW(appNamed(*c, "Notes"));
    EXPECT_THROW(appNamed(*c, "Paint"), std::runtime_error);
    EXPECT_EQ(c->selectedAppIDs(), (std::set<std::string>{"com.example.Notes"}));
    // The single failure is the still-running message built for Notes.
    EXPECT_EQ(c->lastFailures(), QStringList{AppUninstaller::stillRunningMessage(notes)});
    EXPECT_EQ(c->lastFreedBytes(), itemAllocatedSize(f.trashed(f.paint)) +
                                       itemAllocatedSize(f.trashed(f.env.home() / "Library/Application Support/Paint")));
}

TEST(ApplicationsCoordinator, EveryRunningInstanceIsAskedToQuitBeforeTheUninstall)
{
    AppsFixture f;
    FakeApplication running(f.env, f.notes, /*quitsOnRequest=*/true);
    FakeApplication secondInstance(f.env, f.notes, /*quitsOnRequest=*/true);
    ASSERT_TRUE(running.ready());
    ASSERT_TRUE(secondInstance.ready());
    auto c = makeCoordinator(f.env);
    // A long timeout, so both instances have time to quit before the uninstall gives up.
    c->setQuitTiming({.quitTimeout = 10s, .pollInterval = 5ms});
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto notes = appNamed(*c, "Notes");
    EXPECT_TRUE(notes.isRunning);
    const auto outcome = resultOf(c->uninstall(notes, true));
    ASSERT_TRUE(outcome);
    const auto& result = *outcome;
    EXPECT_TRUE(result.failures.empty());
    // Three items: the bundle and Notes' two leftovers, since the second argument includes
    // leftovers.
    EXPECT_EQ(result.trashed.size(), 3u);
    EXPECT_FALSE(platform::exists(f.notes));
    // The processes are waited for here because they may need a moment more to end after the
    // uninstall.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running.alive() && !secondInstance.alive(); }, 5000));
}

TEST(ApplicationsCoordinator, AnApplicationRecordedRunningThatHasQuitNeedsNoWait)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    // With a 60 s poll interval, any wait at all would hang the test.
    c->setQuitTiming({.quitTimeout = 60s, .pollInterval = 60s});  // any wait would outlast the test
    c->scan();
    ASSERT_TRUE(scanned(*c));
    auto notes = appNamed(*c, "Notes");
    // The copy claims the app is running though no process exists; the uninstall must find nothing
    // running and go ahead at once.
    notes.isRunning = true;
    ASSERT_TRUE(resultOf(c->uninstall(notes, false)));
    EXPECT_FALSE(platform::exists(f.notes));
}

TEST(ApplicationsCoordinator, AnApplicationListedAsNotRunningIsNotAskedToQuit)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->setQuitTiming({.quitTimeout = 60s, .pollInterval = 60s});  // any wait would outlast the test
    c->scan();
    ASSERT_TRUE(scanned(*c));
    // Started after the scan: the list shows it as not running.
    FakeApplication running(f.env, f.notes, /*quitsOnRequest=*/true);
    ASSERT_TRUE(running.ready());
    const auto notes = appNamed(*c, "Notes");
    ASSERT_FALSE(notes.isRunning);

    const auto outcome = resultOf(c->uninstall(notes, false));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_FALSE(platform::exists(f.notes));
    // Only applications recorded as running are asked to quit, so this process lives on.
    EXPECT_TRUE(running.alive());  // never asked to quit
}

TEST(ApplicationsCoordinator, AnApplicationThatQuitButWasNotReapedIsNotWaitedFor)
{
    AppsFixture f;
    // A real child that has exited and that nobody reaps: the kernel keeps it as a zombie.
    const pid_t zombie = ::fork();
    ASSERT_GE(zombie, 0);
    if (zombie == 0)
        ::_exit(0);
    siginfo_t info{};
    // WNOWAIT waits for the exit without reaping the child, so it remains a zombie whose pid still
    // exists.
    ASSERT_EQ(::waitid(P_PID, id_t(zombie), &info, WEXITED | WNOWAIT), 0);
    // Registers the pid as a running instance of Notes.
    addRunningProcess(f.env, zombie, f.notes);
    const auto stat = platform::readFile("/proc/" + std::to_string(zombie) + "/stat");
    ASSERT_TRUE(stat);
    // The fake /proc gets the child's real stat line, whose state field marks it as a zombie.
    f.env.addProc({std::to_string(zombie) + "/stat", Text{*stat}});

    auto c = makeCoordinator(f.env);
    // A poll every 5 ms against a 60 s timeout: waiting until the timeout would outlast the test.
    c->setQuitTiming({.quitTimeout = 60s, .pollInterval = 5ms});  // a wait to the end would outlast the test
    c->scan();
    ASSERT_TRUE(scanned(*c));
    const auto notes = appNamed(*c, "Notes");
    EXPECT_TRUE(notes.isRunning);  // as the scan saw it, before it quit
    // The zombie is reaped only after the uninstall, so it was a zombie the whole time the
    // uninstall ran.
    const auto outcome = resultOf(c->uninstall(notes, false));
    ::waitpid(zombie, nullptr, 0);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_FALSE(platform::exists(f.notes));
}

TEST(ApplicationsCoordinator, AResetDuringAnUninstallStartsNoLeftoverSearch)
{
    AppsFixture f;
    // A support folder named after Store, which counts as Store's leftover while Store is known.
    f.env.addHome({"Library/Application Support/com.example.Store/data.bin", orphanBytes});  // Store's own
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    c->toggleApp(std::string("com.example.Paint"));
    // The call returns before the moves finish, so the reset comes while they are still running.
    auto task = c->uninstallSelected();  // waits for its moves
    c->reset();
    ASSERT_TRUE(finish(task));
    settle();
    // A search now would know no application and list every support folder as an orphan.
    EXPECT_TRUE(c->orphans().empty()) << c->orphans().size();
    // The uninstall itself still completed.
    EXPECT_FALSE(platform::exists(f.paint));
}

// ~/Library/Caches swapped after the scan for a link to an outside folder holding items of
// the same names: an uninstall's leftover there and an orphan there stay, the outside items
// are never touched, and the report says the item changed since the scan.
TEST(ApplicationsCoordinator, MovesActOnlyOnWhatTheScanListed)
{
    struct Case {
        const char* what;
        const char* leftName;  // the item the report names
        std::function<QCoro::Task<>(ApplicationsCoordinator&)> act;
        int moved;  // applications uninstalled, or leftovers moved
    };
    // Each case makes one kind of move after the scan; moved is 1 for the uninstall, which still
    // removes the bundle, and 0 for the orphan move, whose one item stays.
    const std::vector<Case> cases{
        {"uninstall with leftovers", "com.example.Notes",
         [](ApplicationsCoordinator& c) {
             c.toggleApp(appNamed(c, "Notes").id);
             return c.uninstallSelected();
         },
         1},
        {"move of orphaned leftovers", "com.example.Old",
         [](ApplicationsCoordinator& c) {
             for (const auto& orphan : c.orphans())
                 if (orphan.inferredBundleID == "com.example.Old")
                     c.toggleOrphan(orphan.id);
             return c.trashSelectedOrphans();
         },
         0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        AppsFixture f;
        // The outside folder holds items with the same names as the listed ones, each with the
        // text outside.
        const auto outside = f.env.base() / "outside";
        for (const char* name : {"com.example.Notes/cache.db", "com.example.Old/data.bin"})
            ormelin::test::writeFixtureEntry(outside, {name, ormelin::test::Text{"outside"}});
        auto c = makeCoordinator(f.env);
        c->scan();
        ASSERT_TRUE(scanned(*c));
        const auto notes = appNamed(*c, "Notes");
        const auto caches = f.env.home() / "Library/Caches";
        // After the scan, Caches is renamed away and replaced by a link to the outside folder, so
        // the listed paths now lead to other items.
        fs::rename(caches, f.env.home() / "Library/Caches (moved away)");
        fs::create_directory_symlink(outside, caches);

        auto task = k.act(*c);
        ASSERT_TRUE(finish(task));

        const auto& outcome = c->lastOutcome();
        EXPECT_EQ(outcome.movedCount, k.moved);
        // Exactly one failure: the one item that was under Caches.
        EXPECT_EQ(outcome.failures.size(), 1u);
        for (const auto& failure : outcome.failures) {
            EXPECT_EQ(failure.name, k.leftName);
            EXPECT_TRUE(failure.reason.contains("changed since the scan")) << failure.reason.toStdString();
        }
        // The outside items still hold their text, so neither was moved or changed.
        for (const char* name : {"com.example.Notes/cache.db", "com.example.Old/data.bin"})
            EXPECT_EQ(platform::readFile(outside / name), "outside") << name;
        EXPECT_FALSE(platform::exists(f.trashed(outside / "com.example.Notes")));
        EXPECT_FALSE(platform::exists(f.trashed(outside / "com.example.Old")));
        if (k.moved == 1) {  // the rest of the uninstall went ahead
            EXPECT_TRUE(platform::exists(f.trashed(notes.bundleURL)));
            // The Notes plist, under Preferences and untouched by the swap, still goes to the
            // Trash.
            EXPECT_TRUE(platform::exists(f.env.home() / ".local/share/Trash/files/com.example.Notes.plist"));
        }
    }
}

TEST(ApplicationsCoordinator, TrashSelectedOrphansKeepsWhatCouldNotBeMoved)
{
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    // Checks that removing rows from the orphans model emits consistent signals.
    QAbstractItemModelTester tester(c->orphansModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(c->orphans().size(), 2u);
    const auto gone = c->orphans()[0];  // Application Support: movable
    // Caches is made read-only next, so Old cannot move while Gone can.
    const auto old = c->orphans()[1];   // Caches: its folder is made read-only
    ::chmod((f.env.home() / "Library/Caches").c_str(), 0555);
    c->toggleOrphan(gone.id);
    c->toggleOrphan(old.id);
    // An id that matches no orphan is accepted and ignored.
    c->toggleOrphan(std::string("/no/such/orphan"));
    // The signal's arguments are bytes moved and the count of items moved.
    QSignalSpy trashed(c.get(), &ApplicationsCoordinator::orphansTrashed);
    auto task = c->trashSelectedOrphans();
    ASSERT_TRUE(finish(task));
    ::chmod((f.env.home() / "Library/Caches").c_str(), 0755);
    ASSERT_EQ(trashed.count(), 1);
    EXPECT_EQ(trashed[0][0].toLongLong(), gone.sizeBytes);
    EXPECT_EQ(trashed[0][1].toInt(), 1);

    EXPECT_FALSE(platform::exists(gone.url));
    EXPECT_TRUE(platform::exists(old.url));
    // Only the orphan that stayed is still listed, and it stays selected.
    EXPECT_EQ(c->orphans(), std::vector<OrphanLeftover>{old});
    EXPECT_EQ(c->selectedOrphanIDs(), (std::set<std::string>{old.id}));
    EXPECT_EQ(c->lastFreedBytes(), gone.sizeBytes);
    EXPECT_EQ(c->lastFailures().size(), 1);
    const auto& outcome = c->lastOutcome();
    EXPECT_EQ(outcome.kind, RemovalOutcome::Kind::moveLeftovers);
    EXPECT_EQ(outcome.freedBytes, gone.sizeBytes);
    EXPECT_EQ(outcome.movedCount, 1);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].name, "com.example.Old");
    // The outcome's failure reason is the same text as in lastFailures.
    EXPECT_EQ(outcome.failures[0].reason, c->lastFailures()[0]);
}

// Adds to a folder what a size that counts only files misses: folders of their own (some
// empty), a hidden file, a file with two links and a symbolic link.
void addFolderShapes(TestEnvironment& env, const std::string& folder)
{
    // Nested folders, two of them empty, a hidden file, a file linked twice and a link to a
    // folder.
    env.addHome({folder + "/sub/deeper/more/data.bin", 40 * KiB});
    env.addHome({folder + "/empty one", ormelin::test::Folder{}});
    env.addHome({folder + "/empty two/three", ormelin::test::Folder{}});
    env.addHome({folder + "/.hidden", 8 * KiB});
    const auto linked = env.addHome({folder + "/linked.bin", 16 * KiB});
    // A second hard link to the same file, which du counts once.
    ASSERT_EQ(::link(linked.c_str(), (env.home() / folder / "sub/linked again.bin").c_str()), 0);
    // A relative link to sub, which du measures as the link, not the folder.
    env.addHome({folder + "/to sub", ormelin::test::Symlink{"sub"}});
}

// The size shown and recorded for a folder moved to the Trash is what it takes there, as du
// counts it: a leftover folder moved from the Leftovers list, and an application's leftover
// folders moved with it.
TEST(ApplicationsCoordinator, MovedFoldersAreSizedAsDuCountsThemInTheTrash)
{
    AppsFixture f;
    // The helper uses ASSERT, which returns only from itself; ASSERT_NO_FATAL_FAILURE stops the
    // test here as well.
    ASSERT_NO_FATAL_FAILURE(addFolderShapes(f.env, "Library/Application Support/com.example.Gone"));
    ASSERT_NO_FATAL_FAILURE(addFolderShapes(f.env, "Library/Caches/com.example.Notes"));
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));

    const auto orphans = c->orphans();
    const auto gone = std::find_if(orphans.begin(), orphans.end(),
                                   [](const OrphanLeftover& o) { return o.inferredBundleID == "com.example.Gone"; });
    ASSERT_NE(gone, orphans.end());
    const auto before = ormelin::test::duSize(gone->url);
    // duSize gives 0 when du cannot be run, so a zero here fails with that reason.
    ASSERT_GT(before, 0) << "du could not be run";
    EXPECT_EQ(gone->sizeBytes, before) << "shown in the Leftovers list";
    c->toggleOrphan(gone->id);
    QSignalSpy trashed(c.get(), &ApplicationsCoordinator::orphansTrashed);
    auto moving = c->trashSelectedOrphans();
    ASSERT_TRUE(finish(moving));
    ASSERT_EQ(trashed.count(), 1);
    const auto inTheTrash = ormelin::test::duSize(f.trashed(gone->url));
    // The folder takes the same room in the Trash as it did before the move.
    EXPECT_EQ(inTheTrash, before);
    EXPECT_EQ(trashed[0][0].toLongLong(), inTheTrash) << "recorded";
    EXPECT_EQ(c->lastOutcome().trashedBytes(), inTheTrash) << "reported";

    const auto notes = appNamed(*c, "Notes");
    c->toggleApp(notes.id);
    QSignalSpy finished(c.get(), &ApplicationsCoordinator::uninstallFinished);
    auto uninstalling = c->uninstallSelected();
    ASSERT_TRUE(finish(uninstalling));
    ASSERT_EQ(finished.count(), 1);
    std::int64_t moved = 0;
    // The bundle and both Notes leftovers; the cache folder contains every shape added above.
    for (const auto& item : std::vector<fs::path>{notes.bundleURL, notes.leftoverPaths[0], notes.leftoverPaths[1]}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(platform::exists(f.trashed(item)));
        moved += ormelin::test::duSize(f.trashed(item));
    }
    EXPECT_EQ(finished[0][0].toLongLong(), moved) << "recorded";
    // Three items moved: the bundle and two leftovers.
    EXPECT_EQ(finished[0][3].toInt(), 3) << "items moved";
    EXPECT_EQ(c->lastOutcome().trashedBytes(), moved) << "reported";
}

TEST(ApplicationsCoordinator, TrashSelectedOrphansWithNothingSelected)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    // Only an id that matches no orphan is selected.
    c->toggleOrphan(std::string("/no/such/orphan"));
    auto task = c->trashSelectedOrphans();
    ASSERT_TRUE(finish(task));
    EXPECT_EQ(c->orphans().size(), 2u);
    // The unknown id is dropped from the selection, and nothing is moved or freed.
    EXPECT_TRUE(c->selectedOrphanIDs().empty());
    EXPECT_EQ(c->lastFreedBytes(), 0);
}

TEST(ApplicationsCoordinator, UninstallAndRescanStartsOver)
{
    AppsFixture f;
    auto c = makeCoordinator(f.env);
    c->scan();
    ASSERT_TRUE(scanned(*c));
    c->toggleOrphan(c->orphans()[0].id);
    QSignalSpy finished(c.get(), &ApplicationsCoordinator::uninstallFinished);
    // Paint is uninstalled by id alone, without selecting it first.
    auto task = c->uninstallAndRescan("com.example.Paint");
    ASSERT_TRUE(finish(task));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_GT(finished[0][0].toLongLong(), 0);
    EXPECT_EQ(finished[0][1].toLongLong(), 0);
    EXPECT_EQ(finished[0][2].toStringList(), QStringList{"Paint"});
    // The reset before the rescan cleared the orphan selection.
    EXPECT_TRUE(c->selectedOrphanIDs().empty());  // reset ran
    ASSERT_TRUE(scanned(*c));
    // Three applications remain after the rescan, and Paint's support folder went with it.
    EXPECT_EQ(c->apps().size(), 3u);
    EXPECT_THROW(appNamed(*c, "Paint"), std::runtime_error);
    EXPECT_FALSE(platform::exists(f.env.home() / "Library/Application Support/Paint"));
}

TEST(ApplicationsCoordinator, TabIsTheScreensToSet)
{
    TestEnvironment env;
    auto c = makeCoordinator(env);
    QSignalSpy tabSignals(c.get(), &ApplicationsCoordinator::tabChanged);
    EXPECT_EQ(c->tab(), ApplicationsCoordinator::Tab::uninstaller);
    c->setTab(ApplicationsCoordinator::Tab::leftovers);
    c->setTab(ApplicationsCoordinator::Tab::leftovers);
    // Setting the tab it already has emits nothing.
    EXPECT_EQ(tabSignals.count(), 1);
    c->reset();
    // reset leaves the tab as it was.
    EXPECT_EQ(c->tab(), ApplicationsCoordinator::Tab::leftovers);
}

}  // namespace
}  // namespace ormelin::apps
