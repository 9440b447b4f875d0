// Uninstalling each kind of Linux application: an AppImage to the Trash, a Flatpak by
// flatpak, a package by the package manager after its simulation, each with its leftovers
// to the Trash; and the removals that are refused or fail. apt-get, flatpak and pkexec are
// fakes; nothing of the machine's runs.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "apps/applications_coordinator.h"
#include "apps/item_allocated_size.h"
#include "apps/removal_plan.h"
#include "linux_apps_fixture.h"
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

struct Uninstall {
    LinuxAppsFixture f;
    std::unique_ptr<ApplicationsCoordinator> c = std::make_unique<ApplicationsCoordinator>(f.env.environment());

    Uninstall()
    {
        c->setProgramSearchPath({f.fakeBin});
        c->setQuitTiming({.quitTimeout = 400ms, .pollInterval = 5ms});
        c->scan();
        (void)QTest::qWaitFor([&] { return std::holds_alternative<ApplicationsCoordinator::Ready>(c->state()); }, 10000);
    }

    const InstalledApp& app(const QString& name) const
    {
        auto it = std::find_if(c->apps().begin(), c->apps().end(), [&](const InstalledApp& a) { return a.name == name; });
        if (it == c->apps().end())
            throw std::runtime_error("no app named " + name.toStdString());
        return *it;
    }
    bool listed(const QString& name) const
    {
        return std::any_of(c->apps().begin(), c->apps().end(), [&](const InstalledApp& a) { return a.name == name; });
    }

    // Selects the applications and uninstalls them; false when it did not end in time.
    bool uninstall(std::initializer_list<QString> names)
    {
        std::set<std::string> ids;
        for (const auto& name : names)
            ids.insert(app(name).id);
        c->setSelectedAppIDs(ids);
        auto task = c->uninstallSelected();
        return QTest::qWaitFor([&] { return task.isReady(); }, 10000);
    }

    std::vector<RemovalFailure> failures() const { return c->lastOutcome().failures; }
};

TEST(LinuxUninstall, AnAppImageGoesToTheTrashWithItsIntegrationAndLeftovers)
{
    Uninstall u;
    const auto obsidian = u.app("Obsidian");
    const std::int64_t expected = itemAllocatedSize(u.f.obsidian) + obsidian.leftoverSizeBytes;
    ASSERT_TRUE(u.uninstall({"Obsidian"}));
    for (const auto& item : {u.f.obsidian, u.f.obsidianEntry}) {
        EXPECT_FALSE(platform::exists(item)) << item;
        EXPECT_TRUE(platform::exists(u.f.trashed(item))) << item;
    }
    EXPECT_TRUE(platform::exists(u.f.obsidianConfig));  // named like it, but not a name it owns
    EXPECT_TRUE(u.failures().empty());
    EXPECT_EQ(u.c->lastFreedBytes(), expected);
    EXPECT_FALSE(u.listed("Obsidian"));
    EXPECT_TRUE(platform::exists(u.f.tool));
}

TEST(LinuxUninstall, AFlatpakIsUninstalledByFlatpakFromItsOwnInstallationAndItsDataGoesToTheTrash)
{
    Uninstall u;
    writeRecordingProgram(u.f.fakeBin, "flatpak");
    const std::int64_t expected = itemAllocatedSize(u.f.notes) + itemAllocatedSize(u.f.notesData);
    ASSERT_TRUE(u.uninstall({"Notes"}));
    EXPECT_EQ(readText(u.f.fakeBin / "flatpak.args"), "uninstall\n--noninteractive\n--user\norg.example.Notes\n");
    EXPECT_TRUE(platform::exists(u.f.trashed(u.f.notesData)));
    EXPECT_TRUE(platform::exists(u.f.notes));  // flatpak's to remove, never moved; this flatpak only pretends
    EXPECT_TRUE(u.failures().empty());
    EXPECT_EQ(u.c->lastFreedBytes(), expected);
    EXPECT_FALSE(u.listed("Notes"));

    ASSERT_TRUE(u.uninstall({"Paint"}));
    EXPECT_EQ(readText(u.f.fakeBin / "flatpak.args"), "uninstall\n--noninteractive\n--system\norg.example.Paint\n");
}

TEST(LinuxUninstall, AFlatpakThatFlatpakCannotUninstallKeepsEverything)
{
    Uninstall u;
    writeRecordingProgram(u.f.fakeBin, "flatpak", 1, "error: Flatpak system operation Uninstall not allowed for user\n");
    ASSERT_TRUE(u.uninstall({"Notes"}));
    EXPECT_TRUE(platform::exists(u.f.notesData));
    EXPECT_FALSE(platform::exists(u.f.trashed(u.f.notesData)));
    ASSERT_EQ(u.failures().size(), 1u);
    EXPECT_EQ(u.failures()[0].name, "Notes");
    EXPECT_EQ(u.failures()[0].reason, "Notes was not removed: error: Flatpak system operation Uninstall not allowed for user");
    EXPECT_TRUE(u.listed("Notes"));
    EXPECT_EQ(u.c->selectedAppIDs(), std::set<std::string>{"org.example.Notes"});
    EXPECT_EQ(u.c->lastFreedBytes(), 0);
}

TEST(LinuxUninstall, APackageIsRemovedByThePackageManagerAfterItsSimulation)
{
    Uninstall u;
    u.f.fakeAptGet("editor: editor");
    u.f.fakePkexec();
    const auto editor = u.app("Editor");
    ASSERT_TRUE(u.uninstall({"Editor"}));
    EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args"), "-s remove editor\nremove -y editor\n");
    EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), 1);  // only the removal asks for the password
    for (const auto& item : {u.f.editorConfig, u.f.editorCache})
        EXPECT_TRUE(platform::exists(u.f.trashed(item))) << item;
    EXPECT_TRUE(platform::exists(u.f.editorEntry));  // the package manager's to remove
    EXPECT_TRUE(u.failures().empty());
    EXPECT_EQ(u.c->lastFreedBytes(), 2000 * 1024 + editor.leftoverSizeBytes);
    EXPECT_FALSE(u.listed("Editor"));
}

TEST(LinuxUninstall, ARemovalThatWouldTakeASystemPackageIsRefusedBeforeAnyPasswordIsAskedFor)
{
    struct Case {
        const char* app;
        const char* simulated;
        const char* reason;
    };
    const Case cases[] = {
        {"Base Tools", "base-tools: base-tools", "Base Tools was not removed: base-tools is a package the system needs."},
        {"Editor", "editor: editor base-tools:amd64",
         "Editor was not removed: Removing editor would remove base-tools:amd64, a package the system needs."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        Uninstall u;
        u.f.fakeAptGet(c.simulated);
        u.f.fakePkexec();
        ASSERT_TRUE(u.uninstall({c.app}));
        EXPECT_EQ(callCount(u.f.fakeBin, "pkexec"), 0);
        EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args").find("remove -y"), std::string::npos);
        ASSERT_EQ(u.failures().size(), 1u);
        EXPECT_EQ(u.failures()[0].reason, c.reason);
        EXPECT_TRUE(u.listed(c.app));
        EXPECT_TRUE(platform::exists(u.f.editorConfig));
    }
}

TEST(LinuxUninstall, ADismissedPasswordPromptOrAFailedRemovalKeepsTheLeftovers)
{
    struct Case {
        const char* name;
        int pkexecStatus;
        int aptStatus;
        const char* reason;
    };
    const Case cases[] = {
        {"dismissed", 126, 0, "Editor was not removed: the password prompt was dismissed."},
        {"apt-get failed", 0, 100, "Editor was not removed: The command exited with a non-zero status."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstall u;
        u.f.fakeAptGet("editor: editor", c.aptStatus);
        u.f.fakePkexec(c.pkexecStatus);
        ASSERT_TRUE(u.uninstall({"Editor"}));
        ASSERT_EQ(u.failures().size(), 1u);
        EXPECT_EQ(u.failures()[0].reason, c.reason);
        EXPECT_TRUE(platform::exists(u.f.editorConfig));
        EXPECT_TRUE(u.listed("Editor"));
    }
}

TEST(LinuxUninstall, PlansSayHowEachAppGoes)
{
    Uninstall u;
    u.f.fakeAptGet("editor: editor libother");
    const platform::PackageTools tools({u.f.fakeBin});
    const auto environment = u.f.env.environment();
    EXPECT_EQ(planRemoval(u.app("Obsidian"), environment, tools), RemovalPlan{});
    EXPECT_EQ(planRemoval(u.app("Paint"), environment, tools),
              (RemovalPlan{.method = RemovalPlan::Method::flatpak, .systemInstallation = true}));
    EXPECT_EQ(planRemoval(u.app("Editor"), environment, tools),
              (RemovalPlan{.method = RemovalPlan::Method::package, .packages = {"editor", "libother"},
                           .packageBytes = (2000 + 100) * 1024}));

    auto renamed = u.app("Editor");
    for (const char* name : {"editor;reboot", "not-installed"}) {
        renamed.packageName = name;
        EXPECT_EQ(planRemoval(renamed, environment, tools).refusal, QString(name) + " is not an installed package.");
    }
    EXPECT_EQ(readText(u.f.fakeBin / "apt-get.args"), "-s remove editor\n");  // no simulation for those

    ormelin::test::writeRecordingProgram(u.f.fakeBin, "apt-get", 100, "E: Broken packages\n");
    EXPECT_EQ(planRemoval(u.app("Editor"), environment, tools).refusal, "E: Broken packages");
}

}  // namespace
}  // namespace ormelin::apps
