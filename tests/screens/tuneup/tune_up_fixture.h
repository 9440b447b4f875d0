#pragma once

// A machine for the Tune Up screens: a test environment with a fixture /proc (memory, CPU
// counters, a few processes with their start times) and launch agents in the user's, the
// global agents' and the daemons' folders.

#include <QString>
#include <QTest>
#include <QVariantMap>

#include <filesystem>
#include <string>

#include <csignal>

#include <sys/types.h>

#include "support/child_process.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "system/launch_agent_fixtures.h"
#include "system/performance_coordinator.h"

namespace ormelin::screens::tuneup::test {

using ormelin::test::Text;

class TuneUpMachine {
public:
    TuneUpMachine()
    {
        setMemory(16ull << 20, 10ull << 20);  // 16 GB total, 10 GB used
        env.addProc({"stat", Text{"cpu 100 0 100 800\ncpu0 100 0 100 800\ncpu1 0 0 0 0\n"}});
        addProcess(101, 200'000, "Web Content", 5001);
        addProcess(102, 120'000, "mail-sync", 5002);
        addProcess(103, 40'000, "indexer", 5003);
        addProcess(99, 1'000, "tiny", 5004);

        agents = env.home() / "Library/LaunchAgents";
        system::test::writeAgent(agents, "com.example.sync.plist",
                                 system::test::agent("com.example.sync", true, "/usr/bin/true"));
        system::test::writeAgent(agents, "com.example.odd.plist.disabled",
                                 system::test::agent("com.example.odd", false, "/opt/odd/agent"));
        globalAgents = env.systemRoot() / "Library/LaunchAgents";
        system::test::writeAgent(globalAgents, "org.example.helper.plist",
                                 system::test::agent("org.example.helper", true, "/Applications/Helper.app/helper"));
        daemons = env.systemRoot() / "Library/LaunchDaemons";
        system::test::writeAgent(daemons, "org.example.daemon.plist",
                                 system::test::agent("org.example.daemon", true, "/usr/sbin/daemon"));
    }

    // /proc/meminfo with these totals in kB.
    void setMemory(std::uint64_t totalKb, std::uint64_t usedKb)
    {
        env.addProc({"meminfo", Text{"MemTotal: " + std::to_string(totalKb) + " kB\nMemFree: 1024 kB\nMemAvailable: " +
                                     std::to_string(totalKb - usedKb) + " kB\nSwapTotal: 2048 kB\nSwapFree: 1024 kB\n"}});
    }

    // A process of the fixture /proc: resident pages, name and start time.
    void addProcess(pid_t pid, std::uint64_t pages, const std::string& name, std::uint64_t startTime)
    {
        const std::string id = std::to_string(pid);
        env.addProc({id + "/statm", Text{"1 " + std::to_string(pages) + "\n"}});
        env.addProc({id + "/comm", Text{name + "\n"}});
        env.addProc({id + "/stat", Text{id + " (" + name + ") S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 " +
                                        std::to_string(startTime) + " 0\n"}});
    }

    // The process runs as that user (its real, effective, saved and file system user ids).
    void setOwner(pid_t pid, uid_t uid)
    {
        const std::string id = std::to_string(uid);
        env.addProc({std::to_string(pid) + "/status",
                     Text{"Name:\tfixture\nUid:\t" + id + "\t" + id + "\t" + id + "\t" + id + "\n"}});
    }

    ormelin::test::TestEnvironment env;
    std::filesystem::path agents;
    std::filesystem::path globalAgents;
    std::filesystem::path daemons;
};

// The window, active, on Tune Up's overview once an inspection has read the machine; false
// when it does not come to that.
inline bool inspectTuneUp(ormelin::test::ScreenHarness& harness)
{
    harness.window()->requestActivate();
    if (!QTest::qWaitForWindowActive(harness.window()))
        return false;
    auto& coordinator = *harness.root().performance();
    harness.show("Tune Up");
    coordinator.startScan();
    return harness.driver().waitUntil([&] { return coordinator.snapshot().has_value(); });
}

// The window's process table after an inspection, with `row` shown and the keyboard on the
// table's first row, reached with Tab as a person does; false when it does not come to that.
inline bool openProcessTable(ormelin::test::ScreenHarness& harness, ormelin::test::Keyboard& keys, const QString& row)
{
    auto& driver = harness.driver();
    if (!inspectTuneUp(harness))
        return false;
    auto& coordinator = *harness.root().performance();
    coordinator.setSelectedSection(system::PerformanceCoordinator::PerformanceSection::processes);
    if (!driver.waitFor(row))
        return false;
    harness.screen()->forceActiveFocus();
    return keys.tabInto("processTable");
}

// A child of the test that waits to be signalled; ended and reaped at the latest when the
// guard goes away, so a failing test leaves no process behind.
class TestChild {
public:
    TestChild() : pid_(ormelin::test::startChild()) {}
    ~TestChild()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ormelin::test::signalThatEnded(pid_);
        }
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the child to end and gives the signal that ended it (0: it exited).
    int signalThatEnded()
    {
        reaped_ = true;
        return ormelin::test::signalThatEnded(pid_);
    }

private:
    pid_t pid_;
    bool reaped_ = false;
};

}  // namespace ormelin::screens::tuneup::test
