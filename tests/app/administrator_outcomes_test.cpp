// Every caller of an administrator command, the Toolkit, the Tune Up tasks, an uninstall and
// switching a system unit, reads one typed outcome of how the command ended and says it in
// the words of its cause: done, the prompt dismissed, no authentication agent to ask, the
// rights refused with a reason, the helper's refusal. pkexec, the helper's tools, apt-get and
// systemctl are fakes; nothing of the machine's runs or changes.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "apps/app_uninstaller.h"
#include "apps/installed_apps_scanner.h"
#include "apps/linux_apps_fixture.h"
#include "apps/removal_plan.h"
#include "platform/command_outcome.h"
#include "platform/system_commands.h"
#include "platform/systemctl.h"
#include "screens/overview/toolkit_presentation.h"
#include "system/maintenance_task_runner.h"
#include "system/performance_coordinator.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::app {
namespace {

using platform::CommandOutcome;
using Kind = CommandOutcome::Kind;

// What each caller made of one outcome.
struct Said {
    Kind toolkitKind;
    std::string toolkit;     // the Toolkit card's status line
    Kind tuneUpKind;
    std::string tuneUp;      // the Tune Up task's status message
    std::string uninstall;   // the reason the uninstall gives ("" when the app was removed)
    Kind unitKind;
    std::string unitSwitch;  // what switching a system unit says ("" when it switched)
};

Said askEveryCaller(const std::string& pkexecBody)
{
    ormelin::apps::test::LinuxAppsFixture f;
    const auto environment = f.env.environment();
    const auto bin = f.fakeBin;
    ormelin::test::writeFakeProgram(bin, "pkexec", pkexecBody);
    ormelin::test::writeDispatchingAdministratorHelper(bin);
    ormelin::test::writeRecordingProgram(bin, "resolvectl");
    ormelin::test::writeRecordingProgram(bin, "systemctl");
    f.fakeAptGet("editor: editor");
    const platform::SystemCommands commands(environment, {bin}, {}, bin / "ormelin-admin-helper");
    Said said{};

    // The Toolkit's Flush DNS.
    system::ToolkitCoordinator toolkit(commands, [](std::int64_t bytes) { return QString::number(bytes); });
    toolkit.run(system::ToolItem::flushDNS);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return toolkit.status().at(system::ToolItem::flushDNS).kind != system::ToolStatus::Kind::running; }, 20'000));
    const auto tool = toolkit.status().at(system::ToolItem::flushDNS);
    said.toolkitKind = tool.kind == system::ToolStatus::Kind::success ? Kind::done : tool.reason.kind;
    said.toolkit = screens::overview::toolStatusLine(tool).text.toStdString();

    // Tune Up's Flush DNS Cache.
    system::PerformanceCoordinator tuneUp(environment);
    tuneUp.setMaintenanceRunner([runner = system::MaintenanceTaskRunner(commands)](system::MaintenanceTaskKind kind) {
        return system::MaintenanceTaskRunner::runAsync(runner, kind);
    });
    tuneUp.runMaintenance(system::MaintenanceTaskKind::flushDNSCache);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return tuneUp.maintenanceStatus().at(system::MaintenanceTaskKind::flushDNSCache).kind !=
                   system::MaintenanceTaskStatus::Kind::running;
        },
        20'000));
    const auto task = tuneUp.maintenanceStatus().at(system::MaintenanceTaskKind::flushDNSCache);
    said.tuneUpKind = task.kind == system::MaintenanceTaskStatus::Kind::success ? Kind::done : task.reason.kind;
    said.tuneUp = task.message.toStdString();

    // Uninstalling the package "editor" as confirmed.
    ormelin::apps::AppUninstaller uninstaller(environment);
    uninstaller.tools = platform::PackageTools({bin});
    const auto apps = ormelin::apps::InstalledAppsScanner({}, {bin}).scan(environment);
    const auto editor = std::find_if(apps.begin(), apps.end(), [](const auto& app) { return app.name == "Editor"; });
    EXPECT_NE(editor, apps.end());
    if (editor != apps.end()) {
        const auto plan = ormelin::apps::planRemoval(*editor, environment, uninstaller.tools);
        const auto result = QCoro::waitFor(uninstaller.uninstall(*editor, false, plan));
        said.uninstall = result.removed || result.failures.empty() ? "" : result.failures.front().message.toStdString();
    }

    // Switching a system unit off.
    auto machineRoot = environment;
    machineRoot.systemRoot = "/";  // system units go through the administrator command only here
    said.unitKind = Kind::done;
    try {
        platform::Systemctl(machineRoot, platform::ChildProcessRunner({bin}))
            .setEnabled(platform::SystemdManager::system, "cups.service", false);
    } catch (const platform::CommandFailure& failure) {
        said.unitKind = failure.outcome().kind;
        said.unitSwitch = failure.what();
    }
    return said;
}

TEST(AdministratorOutcomes, EveryCallerSaysHowTheCommandEnded)
{
    const std::string noAgent = platform::noAuthenticationAgentText;
    const std::string unreachable = "Error getting authority: Error initializing authority: Could not connect: No such file or directory";
    const std::string unreachableSaid = std::string(platform::polkitUnreachableText) + " (pkexec: " + unreachable + ")";
    // The helper refused before it started anything.
    const std::string helperRefusal = "\"flush-dns\" takes no arguments. Nothing was changed.";
    const std::string notStarted = "The administrator helper ended without starting the command. Nothing was changed.";
    struct Case {
        const char* name;
        std::string pkexec;  // the fake pkexec's body
        Said said;
    };
    const Case cases[] = {
        {"done", ormelin::test::grantingPkexecBody,
         {Kind::done, "DNS cache flushed.", Kind::done, "DNS cache flushed.", "", Kind::done, ""}},
        {"the prompt dismissed", "echo 'Error executing command as another user: Request dismissed' >&2; exit 126",
         {Kind::dismissed, "The password prompt was dismissed, so nothing was changed.", Kind::dismissed, "Cancelled.",
          "\u201CEditor\u201D was not removed: the password prompt was dismissed. Nothing was changed.", Kind::dismissed,
          "Cancelled."}},
        {"no authentication agent",
         "echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127",
         {Kind::noAuthenticationAgent, noAgent, Kind::noAuthenticationAgent, noAgent, "\u201CEditor\u201D was not removed. " + noAgent,
          Kind::noAuthenticationAgent, noAgent}},
        {"no agent on a terminal either",
         "echo \"Error creating textual authentication agent: Error opening current controlling terminal for the "
         "process (\\`/dev/tty'): No such device or address\" >&2; exit 127",
         {Kind::noAuthenticationAgent, noAgent, Kind::noAuthenticationAgent, noAgent, "\u201CEditor\u201D was not removed. " + noAgent,
          Kind::noAuthenticationAgent, noAgent}},
        {"the rights refused",
         "printf 'Error executing command as another user: Not authorized\\n\\nThis incident has been reported.\\n' >&2; "
         "exit 127",
         {Kind::notAuthorized, "Administrator rights were not granted.", Kind::notAuthorized,
          "Administrator rights were not granted.",
          "\u201CEditor\u201D was not removed. Administrator rights were not granted. Nothing was changed.", Kind::notAuthorized,
          "Administrator rights were not granted."}},
        // pkexec's own words say nothing of what happened to the request or what to do: they
        // come last, after what does.
        {"polkit out of reach", "echo '" + unreachable + "' >&2; exit 127",
         {Kind::notAuthorized, unreachableSaid, Kind::notAuthorized, unreachableSaid,
          "\u201CEditor\u201D was not removed. " + unreachableSaid, Kind::notAuthorized, unreachableSaid}},
        {"the helper refuses", "echo '\"flush-dns\" takes no arguments.'; exit 64",
         {Kind::failed, helperRefusal, Kind::failed, helperRefusal, "\u201CEditor\u201D was not removed: " + helperRefusal,
          Kind::failed, helperRefusal}},
        // pkexec ended well, but the helper never said it started the command: not done.
        {"pkexec ends well without the helper's start", "exit 0",
         {Kind::failed, notStarted, Kind::failed, notStarted, "\u201CEditor\u201D was not removed: " + notStarted, Kind::failed,
          notStarted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto said = askEveryCaller(c.pkexec);
        EXPECT_EQ(said.toolkitKind, c.said.toolkitKind);
        EXPECT_EQ(said.toolkit, c.said.toolkit);
        EXPECT_EQ(said.tuneUpKind, c.said.tuneUpKind);
        EXPECT_EQ(said.tuneUp, c.said.tuneUp);
        EXPECT_EQ(said.uninstall, c.said.uninstall);
        EXPECT_EQ(said.unitKind, c.said.unitKind);
        EXPECT_EQ(said.unitSwitch, c.said.unitSwitch);
    }
}

}  // namespace
}  // namespace ormelin::app
