#pragma once

// A home for the overview screens' tests: a fake /proc the inspection reads, one cache
// folder of junk, and one launch agent from an unfamiliar place; and the root's pauses made
// short so a check and a care-all take moments.

#include <QSemaphore>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/root_view_model.h"
#include "support/test_environment.h"
#include "system/launch_agent_fixtures.h"

namespace ormelin::screens::overview::test {

using namespace std::chrono_literals;

struct OverviewHome {
    ormelin::test::TestEnvironment env;
    std::filesystem::path junkFolder;  // ~/.cache/com.example.junk
    std::filesystem::path trashFiles;  // the home Trash's files/

    OverviewHome()
    {
        using ormelin::test::Text;
        env.addProc({"meminfo", Text{"MemTotal: 8000000 kB\nMemFree: 1000000 kB\nMemAvailable: 5000000 kB\n"
                                     "Inactive: 500000 kB\n"}});
        env.addProc({"stat", Text{"cpu 10 0 10 80\ncpu0 10 0 10 80\n"}});
        env.addProc({"7/statm", Text{"1 3000\n"}});
        env.addProc({"7/comm", Text{"editor\n"}});
        env.addHome({".cache/com.example.junk/blob.bin", 3 * ormelin::test::MiB});
        junkFolder = env.home() / ".cache/com.example.junk";
        trashFiles = env.home() / ".local/share/Trash/files";
        system::test::writeAgent(env.home() / "Library/LaunchAgents", "com.odd.helper.plist",
                                 system::test::agent("com.odd.helper", true, "/opt/odd/helper"));
    }
};

inline void shortenPauses(app::RootViewModel& root)
{
    root.cleanup()->setCleanedPause(20ms);
    root.quickBoost()->setPollInterval(10ms);
    root.quickBoost()->setFindingsRebuildDelay(10ms);
    root.quickBoost()->setMemoryRelief([] {});
    root.performance()->setReliefRefreshDelay(10ms);
}

// Holds every reading of an inspection until released, so a check stays in its scanning state.
struct HeldInspection {
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    std::shared_ptr<std::atomic<bool>> holding = std::make_shared<std::atomic<bool>>(true);

    system::PerformanceCoordinator::ReadingHook hook() const
    {
        return [gate = gate, holding = holding](std::string_view) {
            if (*holding)
                gate->acquire();
        };
    }
    void release()
    {
        *holding = false;
        gate->release(100);
    }
};

}  // namespace ormelin::screens::overview::test
