// Tune Up on this machine: one full inspection (six readings run together), the live
// refresh alone (memory, CPU and disk), and each reading by itself for comparison.
//   ninja -C <build> tune_up_bench && <build>/bench/tune_up_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include "bench_support.h"
#include "platform/environment.h"
#include "system/cpu_stats_scanner.h"
#include "system/disk_stats_scanner.h"
#include "system/launch_agents_scanner.h"
#include "system/login_items_scanner.h"
#include "system/memory_stats_scanner.h"
#include "system/performance_coordinator.h"
#include "system/process_scanner.h"
#include "system/system_probe.h"

namespace {

using namespace ormelin;

using bench::spinUntil;

// Times a whole inspection: the coordinator is built once, and each iteration starts a scan and
// waits until it is no longer inspecting; a state that is not ready after the wait marks the run
// as skipped with an error.
void BM_FullInspection(benchmark::State& state)
{
    system::PerformanceCoordinator coordinator(platform::Environment::fromProcess());
    for (auto _ : state) {
        coordinator.startScan();
        spinUntil([&] { return !coordinator.isInspecting(); });
        if (!coordinator.state().isReady())
            state.SkipWithError("the inspection failed");
    }
    // Read after the loop, so the processes counter is the size of the last inspection's
    // top-process list; with no snapshot no counter is set.
    if (auto snapshot = coordinator.snapshot())
        state.counters["processes"] = double(snapshot->topProcesses.size());
}
// UseRealTime reports wall-clock time, so the time spent waiting for the scan counts, not just
// this thread's CPU time.
BENCHMARK(BM_FullInspection)->Unit(benchmark::kMillisecond)->UseRealTime();

// One inspection runs before timing so that each tick refreshes a coordinator that already has
// figures.
void BM_LiveRefresh(benchmark::State& state)
{
    system::PerformanceCoordinator coordinator(platform::Environment::fromProcess());
    coordinator.startScan();
    spinUntil([&] { return !coordinator.isInspecting(); });
    int writes = 0;
    // Connected only after that inspection, so writes counts the ticks' publications and not the
    // inspection's.
    QObject::connect(&coordinator, &system::PerformanceCoordinator::stateChanged, [&] { ++writes; });
    for (auto _ : state) {
        int before = writes;
        system::PerformanceCoordinator::liveRefreshTick(&coordinator);
        // Waits for at least one stateChanged beyond the count taken before the tick, so an
        // iteration ends once the coordinator has published.
        spinUntil([&] { return writes > before; });
    }
}
BENCHMARK(BM_LiveRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Times one call of read per iteration; DoNotOptimize keeps the result from being optimised away.
template <typename Read>
void runReading(benchmark::State& state, Read read)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
}

void BM_ReadMemory(benchmark::State& state)
{
    // The environment and scanner are made once, outside the timed loop, so only the reading
    // itself is timed; the reading benchmarks below follow the same pattern.
    auto env = platform::Environment::fromProcess();
    system::MemoryStatsScanner scanner;
    runReading(state, [&] { return scanner.scan(env); });
}
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadCpu(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    system::CPUStatsScanner scanner;
    runReading(state, [&] { return scanner.sample(env); });
}
BENCHMARK(BM_ReadCpu)->Unit(benchmark::kMicrosecond);

void BM_ReadDisk(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    system::DiskStatsScanner scanner;
    // The disk reading is taken for the root path.
    runReading(state, [&] { return scanner.scan(env, "/"); });
}
BENCHMARK(BM_ReadDisk)->Unit(benchmark::kMicrosecond);

void BM_ReadProcesses(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    system::ProcessScanner scanner;
    runReading(state, [&] { return scanner.scan(env); });
}
BENCHMARK(BM_ReadProcesses)->Unit(benchmark::kMillisecond);

void BM_ReadLoginItems(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    system::LoginItemsScanner scanner;
    runReading(state, [&] { return scanner.scan(env); });
}
BENCHMARK(BM_ReadLoginItems)->Unit(benchmark::kMicrosecond);

void BM_ReadLaunchAgents(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    system::LaunchAgentsScanner scanner;
    runReading(state, [&] { return scanner.scan(env); });
}
BENCHMARK(BM_ReadLaunchAgents)->Unit(benchmark::kMicrosecond);

// The four probe readings are timed together as one iteration.
void BM_SystemProbe(benchmark::State& state)
{
    auto env = platform::Environment::fromProcess();
    for (auto _ : state) {
        benchmark::DoNotOptimize(system::SystemProbe::memory(env));
        benchmark::DoNotOptimize(system::SystemProbe::battery(env));
        benchmark::DoNotOptimize(system::SystemProbe::storage(env));
        benchmark::DoNotOptimize(system::SystemProbe::uptime(env));
    }
}
BENCHMARK(BM_SystemProbe)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return ormelin::bench::runBenchmarks(argc, argv);
}
