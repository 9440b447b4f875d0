// Uninstalling each kind of Linux application: an AppImage to the Trash, a Flatpak by
// flatpak, a package by the package manager after its simulation, each with its leftovers
// to the Trash; and the removals that are refused or fail. apt-get, flatpak and pkexec are
// fakes; nothing of the machine's runs.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <fstream>

#include "apps/applications_coordinator.h"
#include "apps/item_allocated_size.h"
#include "apps/removal_plan.h"
#include "linux_apps_fixture.h"
#include "platform/command_outcome.h"
#include "platform/file_system.h"
#include "support/qt_print.h"

namespace ormelin::apps {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ormelin::test::callCount;
using ormelin::test::readText;
using ormelin::test::writeRecordingProgram;
using test::LinuxAppsFixture;

// Member order matters: `f` is declared before `c`, so the fixture exists when `c`'s initializer
// reads `f.env`. Swapping the two would build the coordinator over an environment not yet
// constructed.
struct Uninstall {
    LinuxAppsFixture f;
    std::unique_ptr<ApplicationsCoordinator> c = std::make_unique<ApplicationsCoordinator>(f.env.environment());

    Uninstall()
    {
        // Programs are looked up only in the fixture's fake folder, so apt-get, flatpak and pkexec
        // resolve to the fakes the tests rewrite.
        c->setProgramSearchPath({f.fakeBin});
        // Keeps any wait for an application to quit to at most 400 ms, checked every 5 ms, so a
        // test never sits through a long quit timeout.
        c->setQuitTiming({.quitTimeout = 400ms, .pollInterval = 5ms});
        // The result of the wait is discarded. A scan that has not reached Ready within 10 seconds
        // surfaces later, when `app()` throws for a name it cannot find.
        c->scan();
        (void)QTest::qWaitFor([&] { return std::holds_alternative<ApplicationsCoordinator::Ready>(c->state()); }, 10000);
    }

    // Finds an application by its display name and throws a runtime_error naming it when absent,
    // so a test fails loudly instead of dereferencing `end()`. The reference points into
    // `c->apps()`, so tests copy it (as `const auto obsidian` does) before anything that changes
    // the list.
    const InstalledApp& app(const QString& name) const
    {
        auto it = std::find_if(c->apps().begin(), c->apps().end(), [&](const InstalledApp& a) { return a.name == name; });
        if (it == c->apps().end())
            throw std::runtime_error("no app named " + name.toStdString());
        return *it;
    }
    // Matches by name like `app()`, but answers yes or no; tests use it after an uninstall to see
    // whether the row was dropped or kept.
    bool listed(const QString& name) const
    {
        return std::any_of(c->apps().begin(), c->apps().end(), [&](const InstalledApp& a) { return a.name == name; });
    }

    // The plans of the applications, as the confirmation shows them.
    ConfirmedPlans plans(std::initializer_list<QString> names)
    {
        // The apps are copied by value, so each can be paired with its plan by position after the
        // wait.
        std::vector<InstalledApp> apps;
        for (const auto& name : names)
            apps.push_back(app(name));
        // Runs the event loop until the planning coroutine has its result, so plans are ready
        // before confirmation is built.
        const auto plans = QCoro::waitFor(c->planRemovals(apps));
        ConfirmedPlans confirmed;
        // Pairs apps and plans by index and stops at the shorter list. If fewer plans came back
        // than apps were asked for, the later apps are simply left unconfirmed.
        for (std::size_t i = 0; i < apps.size() && i < plans.size(); ++i)
            confirmed[apps[i].id] = plans[i];
        return confirmed;
    }

    // Selects the applications and uninstalls them as `confirmed` says (by default, as
    // their plans say now); false when it did not end in time.
    bool uninstall(std::initializer_list<QString> names, std::optional<ConfirmedPlans> confirmed = std::nullopt)
    {
        // By default the plans are taken now, which is one more package simulation than the
        // removal itself runs; the Editor test below counts that simulation in apt-get.args.
        if (!confirmed)
            confirmed = plans(names);
        std::set<std::string> ids;
        for (const auto& name : names)
            ids.insert(app(name).id);
        // The selection is set first because `uninstallSelected` acts on the selected ids.
        c->setSelectedAppIDs(ids);
        auto task = c->uninstallSelected(*confirmed);
        // Gives the removal up to 10 seconds; this is the false the comment above describes.
        return QTest::qWaitFor([&] { return task.isReady(); }, 10000);
    }

    std::vector<RemovalFailure> failures() const { return c->lastOutcome().failures; }
};

TEST(LinuxUninstall, AnAppImageGoesToTheTrashWithItsIntegrationAndLeftovers)
{
    Uninstall u;
    const auto obsidian = u.app("Obsidian");
    // Computed before the uninstall: afterwards the AppImage sits in the Trash and Obsidian is no
    // longer listed.
    const std::int64_t expected = itemAllocatedSize(u.f.obsidian) + obsidian.leftoverSizeBytes;
    ASSERT_TRUE(u.uninstall({"Obsidian"}));
    // Both the AppImage and its desktop entry are checked in both places: gone from where they
    // were, present at their trashed path.
    for (const auto& item : {u.f.obsidian, u.f.obsidianEntry}) {
        EXPECT_FALSE(platform::exists(item)) << item;
        EXPECT_TRUE(platform::exists(u.f.trashed(item))) << item;
    }
    EXPECT_TRUE(platform::exists(u.f.obsidianConfig));  // named like it, but not a name it owns
    EXPECT_TRUE(u.failures().empty());
    EXPECT_EQ(u.c->lastFreedBytes(), expected);
    EXPECT_EQ(u.c->lastOutcome().removedBytes, 0);  // all of it can be put back from the Trash
    EXPECT_FALSE(u.listed("Obsidian"));
    // An unrelated item in the fixture must stay where it is.
    EXPECT_TRUE(platform::exists(u.f.tool));
}

TEST(LinuxUninstall, AFlatpakIsUninstalledByFlatpakFromItsOwnInstallationAndItsDataGoesToTheTrash)
{
    Uninstall u;
    // Replaces the fake flatpak with one that records its arguments, one per line, in
    // flatpak.args.
    writeRecordingProgram(u.f.fakeBin, "flatpak");
    // Freed space counts the Flatpak's own folder plus its data. Only the data actually moves, to
    // the Trash.
    const std::int64_t expected = itemAllocatedSize(u.f.notes) + itemAllocatedSize(u.f.notesData);
    ASSERT_TRUE(u.uninstall({"Notes"}));
    // `--user` here and `--system` for Paint at the end: the option follows the installation each
    // Flatpak belongs to, as the plan's `systemInstallation` says.
    EXPECT_EQ(readText(u.f.fakeBin / "flatpak.args"), "uninstall\n--noninteractive\n--app\n--user\norg.example.Notes\n");
    EXPECT_TRUE(platform::exists(u.f.trashed(u.f.notesData)));
    EXPECT_TRUE(platform::exists(u.f.notes));  // flatpak's to remove, never moved; this flatpak only pretends
    EXPECT_TRUE(u.failures().empty());
    EXPECT_EQ(u.c->lastFreedBytes(), expected);
    // What flatpak removed is gone for good; only the data went to the Trash.
    EXPECT_EQ(u.c->lastOutcome().removedBytes, itemAllocatedSize(u.f.notes));
    EXPECT_FALSE(u.listed("Notes"));

    ASSERT_TRUE(u.uninstall({"Paint"}));
    // The expected text holds only Paint's call.
    EXPECT_EQ(readText(u.f.fakeBin / "flatpak.args"), "uninstall\n--noninteractive\n--app\n--system\norg.example.Paint\n");
}

TEST(LinuxUninstall, AFlatpakThatFlatpakCannotUninstallKeepsEverything)
{
    Uninstall u;
    // The fake exits with status 1 and prints flatpak's refusal, newline included.
    writeRecordingProgram(u.f.fakeBin, "flatpak", 1, "error: Flatpak system operation Uninstall not allowed for user\n");
    ASSERT_TRUE(u.uninstall({"Notes"}));
    EXPECT_TRUE(platform::exists(u.f.notesData));
    EXPECT_FALSE(platform::exists(u.f.trashed(u.f.notesData)));
    ASSERT_EQ(u.failures().size(), 1u);
    EXPECT_EQ(u.failures()[0].name, "Notes");
    // The reason quotes the app name and repeats flatpak's message without its trailing newline.
    EXPECT_EQ(u.failures()[0].reason, "\u201CNotes\u201D was not removed: error: Flatpak system operation Uninstall not allowed for user");
    EXPECT_TRUE(u.listed("Notes"));
    // The failed app stays listed and stays selected.
    EXPECT_EQ(u.c->selectedAppIDs(), std::set<std::string>{"org.example.Notes"});
    EXPECT_EQ(u.c->lastFreedBytes(), 0);
}

// One line in apt-get.args per call, made of these words and then the package name. `-s` is
// apt-get's simulate and `-y` answers yes, so only the second prefix changes anything.
constexpr const char* simulate = "-s remove --no-install-recommends --no-auto-remove -- ";
constexpr const char* remove = "-y remove --no-install-recommends --no-auto-remove -- ";

TEST(LinuxUninstall, APackageIsRemovedByThePackageManagerAfterItsSimulation)
{
    Uninstall u;
    // The fake's simulation table: removing `editor` takes just `editor`.
    u.f.fakeAptGet("editor: editor");
    u.f.fakePkexec();
    const auto editor = u.app("Editor");
    ASSERT_TRUE(u.uninstall({"Editor"}));
    // Simulated for the confirmation, again before the removal, as root by the helper, then removed.
    EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args"), std::string(simulate) + "editor\n" + simulate + "editor\n" +
                                                          simulate + "editor\n" + remove + "editor\n");
    // The helper gets the action and the package, one argument per line.
    EXPECT_EQ(readText(u.f.fakeBin / "ormelin-admin-helper.args"), "package-remove\neditor\n");
    EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), 1);  // only the removal asks for the password
    for (const auto& item : {u.f.editorConfig, u.f.editorCache})
        EXPECT_TRUE(platform::exists(u.f.trashed(item))) << item;
    EXPECT_TRUE(platform::exists(u.f.editorEntry));  // the package manager's to remove
    EXPECT_TRUE(u.failures().empty());
    // 2000 KiB is editor's installed size in the fixture (the plan test below adds libother's 100
    // KiB). Freed space is that plus the leftovers that went to the Trash.
    EXPECT_EQ(u.c->lastFreedBytes(), 2000 * 1024 + editor.leftoverSizeBytes);
    EXPECT_EQ(u.c->lastOutcome().removedBytes, 2000 * 1024);  // by the package manager, for good
    EXPECT_FALSE(u.listed("Editor"));
}

TEST(LinuxUninstall, ARemovalThatWouldTakeASystemPackageIsRefusedBeforeAnyPasswordIsAskedFor)
{
    struct Case {
        const char* app;
        const char* simulated;
        const char* reason;
    };
    // The first case refuses a system package outright. The other three refuse one that Editor's
    // removal would take, including `base-tools:amd64`, which is still recognised with its
    // architecture suffix.
    const Case cases[] = {
        {"Base Tools", "base-tools: base-tools", "\u201CBase Tools\u201D was not removed: base-tools is a package the system needs."},
        {"Editor", "editor: editor base-tools:amd64",
         "\u201CEditor\u201D was not removed: Removing editor would remove base-tools:amd64, a package the system needs."},
        {"Editor", "editor: editor libprotected",
         "\u201CEditor\u201D was not removed: Removing editor would remove libprotected, a package the system needs."},
        {"Editor", "editor: editor libimportant",
         "\u201CEditor\u201D was not removed: Removing editor would remove libimportant, a package the system needs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        // A fresh fixture for each case, since the fake apt-get is rewritten each time.
        Uninstall u;
        u.f.fakeAptGet(c.simulated);
        u.f.fakePkexec();
        ASSERT_TRUE(u.uninstall({c.app}));
        EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), 0);
        // No line of apt-get.args holds the real removal; only simulations ran.
        EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args").find("-y remove"), std::string::npos);
        ASSERT_EQ(u.failures().size(), 1u);
        EXPECT_EQ(u.failures()[0].reason, c.reason);
        EXPECT_TRUE(u.listed(c.app));
        // Leftovers stay out of the Trash when the removal is refused.
        EXPECT_TRUE(platform::exists(u.f.editorConfig));
    }
}

TEST(LinuxUninstall, ADismissedPasswordPromptOrAFailedRemovalKeepsTheLeftovers)
{
    struct Case {
        const char* name;
        int pkexecStatus;
        std::string pkexecWords;
        int aptStatus;
        std::string reason;
    };
    // Both 127 cases share a status and differ only in pkexec's words, so the reason depends on
    // the text too. The last case passes pkexec and fails apt-get with status 100.
    const Case cases[] = {
        {"dismissed", 126, "Error executing command as another user: Request dismissed", 0,
         "\u201CEditor\u201D was not removed: the password prompt was dismissed. Nothing was changed."},
        {"no authentication agent", 127, "Error executing command as another user: No authentication agent found.", 0,
         std::string("\u201CEditor\u201D was not removed. ") + platform::noAuthenticationAgentText},
        {"rights refused", 127, "Error executing command as another user: Not authorized", 0,
         "\u201CEditor\u201D was not removed. Administrator rights were not granted. Nothing was changed."},
        {"apt-get failed", 0, "", 100, "\u201CEditor\u201D was not removed: The command exited with a non-zero status."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstall u;
        u.f.fakeAptGet("editor: editor", c.aptStatus);
        u.f.fakePkexec(c.pkexecStatus, c.pkexecWords);
        ASSERT_TRUE(u.uninstall({"Editor"}));
        ASSERT_EQ(u.failures().size(), 1u);
        EXPECT_EQ(u.failures()[0].reason.toStdString(), c.reason);
        EXPECT_TRUE(platform::exists(u.f.editorConfig));
        EXPECT_TRUE(u.listed("Editor"));
    }
}

// What is removed is exactly what the user confirmed: a removal that takes anything else
// now, as the user or as root, changes nothing and says why.
TEST(LinuxUninstall, OnlyTheConfirmedPackagesAreRemoved)
{
    // The message lists the packages the removal takes now and the ones confirmed, so the user
    // sees how they differ.
    const std::string changed = "\u201CEditor\u201D was not removed: The removal now takes editor, libother and libthird, not the "
                                "packages confirmed (editor and libother). Nothing was changed; ask again to see what "
                                "it takes now.";
    const std::string asRoot =
        "\u201CEditor\u201D was not removed: The removal would also remove libthird, which was not confirmed. Nothing was changed.";
    struct Case {
        const char* name;
        bool confirmed;
        std::string asUser;  // what apt-get says when the removal runs, as the user and as root
        // When not empty, this is written to apt-get.simulated-as-root, so the fake answers
        // differently when run as root.
        std::string asRootTable;
        int prompts;
        std::string reason;
    };
    const Case cases[] = {
        {"it takes another package now", true, "editor: editor libother libthird", "", 0, changed},
        {"apt-get as root takes another package", true, "editor: editor libother", "editor: editor libother libthird",
         1, asRoot},
        {"never confirmed", false, "editor: editor libother", "", 0,
         "\u201CEditor\u201D was not removed: The packages its removal takes were not confirmed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstall u;
        u.f.fakeAptGet("editor: editor libother");
        u.f.fakePkexec();
        // The plans are taken while apt-get still says editor takes editor and libother. An empty
        // map stands for a removal never confirmed.
        const auto confirmed = c.confirmed ? u.plans({"Editor"}) : ConfirmedPlans{};
        ASSERT_EQ(confirmed.empty(), !c.confirmed);
        if (c.confirmed) {
            EXPECT_EQ(confirmed.begin()->second.packages, (std::vector<std::string>{"editor", "libother"}));
        }
        // Rewritten after confirmation, so the removal-time simulation can disagree with what was
        // confirmed.
        u.f.fakeAptGet(c.asUser);
        if (!c.asRootTable.empty())
            std::ofstream(u.f.fakeBin / "apt-get.simulated-as-root") << c.asRootTable << "\n";
        ASSERT_TRUE(u.uninstall({"Editor"}, confirmed));
        // Only the root case prompts: the user-side simulation matches, so pkexec runs once, and
        // then the root simulation finds libthird and stops before `-y remove`.
        EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), c.prompts);
        EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args").find("-y remove"), std::string::npos);
        ASSERT_EQ(u.failures().size(), 1u);
        EXPECT_EQ(u.failures()[0].reason.toStdString(), c.reason);
        EXPECT_TRUE(u.listed("Editor"));
        EXPECT_TRUE(platform::exists(u.f.editorConfig));
        EXPECT_EQ(u.c->lastFreedBytes(), 0);
    }
}

TEST(LinuxUninstall, PlansSayHowEachAppGoes)
{
    Uninstall u;
    u.f.fakeAptGet("editor: editor libother");
    // `planRemoval` is called directly, with package tools looking only in the fake folder.
    const platform::PackageTools tools({u.f.fakeBin});
    const auto environment = u.f.env.environment();
    using Action = platform::SimulatedAction;
    using Kind = Action::Kind;
    // An AppImage gets the default plan: no method, packages or actions.
    EXPECT_EQ(planRemoval(u.app("Obsidian"), environment, tools), RemovalPlan{});
    EXPECT_EQ(planRemoval(u.app("Paint"), environment, tools),
              (RemovalPlan{.method = RemovalPlan::Method::flatpak, .systemInstallation = true}));
    EXPECT_EQ(planRemoval(u.app("Editor"), environment, tools),
              (RemovalPlan{.method = RemovalPlan::Method::package,
                           .packages = {"editor", "libother"},
                           .actions = {{Kind::remove, "editor", "1.0", ""}, {Kind::remove, "libother", "1.0", ""}},
                           .packageBytes = (2000 + 100) * 1024}));

    // A copy of Editor's record whose package name is swapped per case.
    auto renamed = u.app("Editor");
    // What is no package name may hold anything: it is quoted, so it ends where it ends.
    const std::pair<const char*, const char*> refused[] = {
        {"editor;reboot", "\u201Ceditor;reboot\u201D is not an installed package."},
        {"not-installed", "\u201Cnot-installed\u201D is not an installed package."},
        {"x\u201D is gone. Nothing was changed.\n\u202E",
         "\u201Cx\u27E8U+201D\u27E9 is gone. Nothing was changed.\u23CE\u27E8U+202E\u27E9\u201D is not an installed package."},
    };
    for (const auto& [name, refusal] : refused) {
        renamed.packageName = name;
        EXPECT_EQ(planRemoval(renamed, environment, tools).refusal, QString::fromUtf8(refusal));
    }
    // Only the call for the real Editor plan reached apt-get; none of the refused names was
    // simulated.
    EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args"), std::string(simulate) + "editor\n");  // no simulation for those

    // apt-get now fails with status 100 and the refusal is its output without the newline.
    ormelin::test::writeRecordingProgram(u.f.fakeBin, "apt-get", 100, "E: Broken packages\n");
    EXPECT_EQ(planRemoval(u.app("Editor"), environment, tools).refusal, "E: Broken packages");
}

// The plan lists everything the package manager would do; anything besides removals
// refuses it, and what it frees is what every removed package takes.
TEST(LinuxUninstall, APlanThatWouldInstallUpgradeOrConfigureIsRefused)
{
    using Kind = platform::SimulatedAction::Kind;
    struct Case {
        const char* name;
        std::string simulated;
        std::vector<platform::SimulatedAction> others;
        QString refusal;
    };
    // Every refusal ends with this sentence after the parenthesised list.
    const QString tail = ". A removal that would install, upgrade or configure any package does not go ahead.";
    // In the simulated lines, `+Inst` with a bracketed old version is an upgrade, and without one
    // an install. Actions hold kind, package, old version and new version, as in `{upgrade,
    // libthird, 1.0, 1.1}`.
    const Case cases[] = {
        {"removals only", "editor: editor libother libthird", {}, ""},
        {"an install pulled in", "editor: editor libother\n+Inst libnew (1.0 Debian:12 [amd64])\n+Conf libnew (1.0 Debian:12 [amd64])",
         {{Kind::install, "libnew", "", "1.0"}, {Kind::configure, "libnew", "", "1.0"}},
         "Removing editor would also change other packages (install: libnew)" + tail},
        {"an upgrade", "editor: editor\n+Inst libthird [1.0] (1.1 Debian:12 [amd64])",
         {{Kind::upgrade, "libthird", "1.0", "1.1"}}, "Removing editor would also change other packages (upgrade: libthird)" + tail},
        {"a package configured", "editor: editor\n+Conf libhalf (2.0 Debian:12 [amd64])",
         {{Kind::configure, "libhalf", "", "2.0"}}, "Removing editor would also change other packages (configure: libhalf)" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstall u;
        u.f.fakeAptGet(c.simulated);
        u.f.fakePkexec();
        const auto plan = planRemoval(u.app("Editor"), u.f.env.environment(), platform::PackageTools({u.f.fakeBin}));
        EXPECT_EQ(plan.refusal, c.refusal);
        std::vector<platform::SimulatedAction> others;
        // Keeps only the actions that are not removals, to compare with each case's list.
        for (const auto& action : plan.actions)
            if (!action.removes())
                others.push_back(action);
        EXPECT_EQ(others, c.others);
        if (c.others.empty()) {
            // 2000 + 100 + 300 KiB: editor, libother and libthird, every package the removal
            // takes.
            EXPECT_EQ(plan.packageBytes, (2000 + 100 + 300) * 1024) << "every package the removal takes";
        }
        ASSERT_TRUE(u.uninstall({"Editor"}));
        // The password is asked for only when the plan was not refused, and only then is Editor
        // gone from the list.
        EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), c.others.empty() ? 1 : 0);
        EXPECT_EQ(u.listed("Editor"), !c.others.empty());
    }
}

}  // namespace
}  // namespace ormelin::apps
