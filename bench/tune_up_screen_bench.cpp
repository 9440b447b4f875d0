// The Tune Up module's live refresh on this machine, end to end: one tick of the live timer
// reads memory, CPU and disk on worker threads, the coordinator publishes the new figures
// and the overview's view model rebuilds what the screen shows (ring, strip, preview, rows).
// Besides the wall time of a tick, the counter gui_cpu_us is the GUI thread's own CPU time
// per tick: what a refresh costs the thread that draws. Two runs for comparison: the tick
// without view models, and the view models' rebuild alone.
//   ninja -C <build> tune_up_screen_bench && <build>/bench/tune_up_screen_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include "platform/environment.h"
#include "screens/tuneup/performance_view_model.h"
#include "system/performance_coordinator.h"

#include <time.h>

namespace {

using namespace ormelin;

double threadCpuMicroseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

template <typename Done>
void spinUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Ticks the live timer's action once per iteration and waits until the coordinator has
// published the new figures (its followers have then rebuilt); counts the GUI thread's CPU.
void measureTicks(benchmark::State& state, system::PerformanceCoordinator& coordinator)
{
    int published = 0;
    QObject::connect(&coordinator, &system::PerformanceCoordinator::stateChanged, [&] { ++published; });
    double guiCpu = 0;
    for (auto _ : state) {
        const int before = published;
        const double start = threadCpuMicroseconds();
        system::PerformanceCoordinator::liveRefreshTick(&coordinator);
        spinUntil([&] { return published > before; });
        guiCpu += threadCpuMicroseconds() - start;
    }
    state.counters["gui_cpu_us"] = benchmark::Counter(guiCpu, benchmark::Counter::kAvgIterations);
}

// A coordinator after one inspection of this machine.
bool inspect(benchmark::State& state, system::PerformanceCoordinator& coordinator)
{
    coordinator.startScan();
    spinUntil([&] { return !coordinator.isInspecting(); });
    if (!coordinator.state().isReady())
        state.SkipWithError("the inspection failed");
    return coordinator.state().isReady();
}

// The module's view models as shown after an inspection: the overview's and those of the
// four sections, which follow the coordinator while the module is shown and must stay still
// through live refreshes.
struct ShownViewModels {
    explicit ShownViewModels(system::PerformanceCoordinator& coordinator) { module.setCoordinator(&coordinator); }
    screens::tuneup::PerformanceViewModel module;
};

void BM_LiveRefreshTickEndToEnd(benchmark::State& state)
{
    system::PerformanceCoordinator coordinator(platform::Environment::fromProcess());
    if (!inspect(state, coordinator))
        return;
    ShownViewModels shown(coordinator);
    measureTicks(state, coordinator);
}
BENCHMARK(BM_LiveRefreshTickEndToEnd)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison, the same tick with no view model following the coordinator.
void BM_LiveRefreshTickWithoutViewModels(benchmark::State& state)
{
    system::PerformanceCoordinator coordinator(platform::Environment::fromProcess());
    if (inspect(state, coordinator))
        measureTicks(state, coordinator);
}
BENCHMARK(BM_LiveRefreshTickWithoutViewModels)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison, the view models' share alone: the coordinator announces its state again
// (no reading, no new figures) and every view model that follows it rebuilds.
void BM_ViewModelsApplyAState(benchmark::State& state)
{
    system::PerformanceCoordinator coordinator(platform::Environment::fromProcess());
    if (!inspect(state, coordinator))
        return;
    ShownViewModels shown(coordinator);
    for (auto _ : state)
        emit coordinator.stateChanged();
}
BENCHMARK(BM_ViewModelsApplyAState)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
