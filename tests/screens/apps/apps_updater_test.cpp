// The Updater when the package manager cannot say where the system's packages get their
// updates: it says so, with the package manager's words, instead of finding no channels.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "apps_screen_fixture.h"
#include "support/fake_program.h"
#include "support/linux_app_fixtures.h"
#include "support/screen_harness.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::ApplicationsCoordinator;
using ormelin::test::ScreenHarness;
using ormelin::test::Text;
using test::textOf;
using test::waitForText;

// One package with an application ("editor"), package lists, and an apt-cache that fails
// as it does when another apt holds its lock; with `flatpak`, a Flatpak from a remote too.
struct UpdaterFixture {
    // bin is a folder under the environment's base where fake programs are written. It is later
    // given to the coordinator as its program search path.
    ormelin::test::TestEnvironment env;
    std::filesystem::path bin = env.base() / "bin";

    // Registers a desktop entry owned by the dpkg package "editor" and one apt list file, so the
    // lists folder exists. The fake apt-cache prints to stdout, then a lock error to stderr, and
    // exits with 100. The optional Flatpak gives one test a known channel alongside the failure.
    explicit UpdaterFixture(bool flatpak)
    {
        env.addSystem({"usr/share/applications/org.example.Editor.desktop",
                       Text{ormelin::test::desktopEntryText({.name = "Editor", .exec = "editor %F"})}});
        ormelin::test::addDpkgDatabase(env, {{.name = "editor",
                                              .files = {"/usr/bin/editor",
                                                        "/usr/share/applications/org.example.Editor.desktop"}}});
        env.addSystem({"var/lib/apt/lists/deb.example.org_dists_stable_InRelease", Text{"x"}});
        ormelin::test::writeFakeProgram(
            bin, "apt-cache",
            "echo 'Reading package lists...'\n"
            "echo 'E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt)' >&2\nexit 100");
        if (flatpak)
            ormelin::test::addFlatpak(env, {.id = "org.example.Notes", .name = "Notes", .command = "notes",
                                           .origin = "flathub"});
    }
};

// The expected problem text holds the command, its exit status and its stderr line. The stdout
// line "Reading package lists..." is left out.
const QString aptWords =
    "apt-cache policy failed with status 100: E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt)";

// The same pill is pressed twice: first as Scan, then as See All once the state is ready. ASSERTs
// in a void helper only return from the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void scanAndOpenTheUpdater(ScreenHarness& harness, const std::filesystem::path& bin)
{
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& apps = *harness.root().applications();
    // The search path must be set before the scan, so the fake apt-cache is the one that runs.
    apps.setProgramSearchPath({bin});
    harness.show("Apps");
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "Scan"
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    ASSERT_TRUE(driver.press("appsHeroPrimaryPill")) << driver.lastError().toStdString();  // "See All"
    ASSERT_TRUE(driver.waitFor("appsListView"));
    ASSERT_TRUE(driver.press("appsTab:Updater"));
}

TEST(AppsUpdater, WithoutThePackagesChannelsItSaysWhyInsteadOfFindingNone)
{
    UpdaterFixture f(/*flatpak=*/false);
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheUpdater(harness, f.bin));
    auto& driver = harness.driver();
    // The problem is kept on the coordinator as well as shown, so both are checked against the
    // same words.
    EXPECT_EQ(harness.root().applications()->updateChannelsProblem(), aptWords);
    ASSERT_TRUE(driver.waitFor("appsUpdaterEmpty"));
    EXPECT_EQ(waitForText(driver, "appsUpdaterEmptyTitle", "Update channels could not be read"),
              "Update channels could not be read");
    EXPECT_EQ(textOf(driver, "appsUpdaterEmptyMessage"), aptWords);
    harness.grab("apps-updater-channels-unknown");
    // The failure must reach the screen as text without the harness collecting any warnings.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Package lists this user may not read: apt-cache still answers (from dpkg's status alone),
// but the Updater says that the channels could not be read, never that there are none.
TEST(AppsUpdater, ListsThisUserCannotReadAreNoEmptyList)
{
    UpdaterFixture f(/*flatpak=*/false);
    // This apt-cache succeeds and names only dpkg's status as its source. Any problem reported
    // must therefore come from the unreadable lists, not from apt-cache.
    ormelin::test::writeFakeProgram(f.bin, "apt-cache",
                                    "echo 'editor:'; echo '  Installed: 1'; echo '  Candidate: 1'; "
                                    "echo '  Version table:'; echo ' *** 1 100'; echo '        100 /var/lib/dpkg/status'");
    const auto lists = f.env.systemRoot() / "var/lib/apt/lists";
    // Clears every permission bit on the lists folder. Restore sets 0755 back in its destructor,
    // so the folder is readable again even when an assertion ends the test early.
    std::filesystem::permissions(lists, std::filesystem::perms(0));
    struct Restore {
        std::filesystem::path path;
        ~Restore() { std::filesystem::permissions(path, std::filesystem::perms(0755)); }
    } restore{lists};
    // Probes whether the folder still opens. A process that can open it, such as one with root's
    // privileges, ignores the bits, so the test would prove nothing and is skipped.
    if (const int fd = ::open(lists.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this process reads any folder whatever its permissions";
    }
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheUpdater(harness, f.bin));
    auto& driver = harness.driver();
    // The expected text quotes the lists folder's native path and the system's error text.
    const QString why = "apt's package lists (" + QString::fromStdString(lists.native()) +
                        ") could not be read: Permission denied.";
    EXPECT_EQ(harness.root().applications()->updateChannelsProblem(), why);
    ASSERT_TRUE(driver.waitFor("appsUpdaterEmpty"));
    EXPECT_EQ(waitForText(driver, "appsUpdaterEmptyTitle", "Update channels could not be read"),
              "Update channels could not be read");
    EXPECT_EQ(textOf(driver, "appsUpdaterEmptyMessage"), why);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// With a Flatpak channel known, its row is listed and the empty state is absent. The apt problem
// appears as a title and message alongside the rows.
TEST(AppsUpdater, TheChannelsThatAreKnownAreListedUnderWhatIsNot)
{
    UpdaterFixture f(/*flatpak=*/true);
    ScreenHarness harness(f.env.environment());
    ASSERT_NO_FATAL_FAILURE(scanAndOpenTheUpdater(harness, f.bin));
    auto& driver = harness.driver();
    ASSERT_TRUE(driver.waitFor("updateRow:Notes"));
    EXPECT_FALSE(driver.find("appsUpdaterEmpty"));
    EXPECT_EQ(waitForText(driver, "appsUpdaterProblemTitle", "Update channels could not be read"),
              "Update channels could not be read");
    EXPECT_EQ(textOf(driver, "appsUpdaterProblemMessage"), aptWords);
    harness.grab("apps-updater-some-channels-unknown");

    // apt-cache answers on the next scan: nothing more is said.
    ormelin::test::writeFakeProgram(f.bin, "apt-cache", "exit 0");
    auto& apps = *harness.root().applications();
    // The scan is started directly because the list view is already open and the hero pill is not
    // shown.
    apps.scan();
    ASSERT_TRUE(driver.waitUntil([&] { return apps.stateKind() == ApplicationsCoordinator::StateKind::ready; }));
    EXPECT_TRUE(driver.waitGone("appsUpdaterProblemTitle"));
    EXPECT_EQ(apps.updateChannelsProblem(), "");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::apps
