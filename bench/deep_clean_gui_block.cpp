// How long the GUI thread is held while the Deep Clean screens take in a scan's results and
// a "Clean All" of them: the real window, offscreen, over a demo tree (or over the home and
// system root in ORMELIN_BENCH_HOME and ORMELIN_BENCH_ROOT, its cache and state folders the
// home's ~/.cache and ~/.local/state, for instance a tree written by
// `deep_clean_bench generate`).
//
//   QT_QPA_PLATFORM=offscreen build/bench/deep_clean_gui_block [runs]
//
// Figures per run:
//   scan: from the press on "Scan" to the ready results in the window;
//   scan cpu: the processor time the whole program spent meanwhile (every thread);
//   updates: how many times the state holder published the scan's progress, and how many a
//          second;
//   apply: from the state holder publishing its ready results to the last of the screens'
//          handlers returning (the view models and every QML binding that follows them), on
//          the steady clock and in processor time of the GUI thread;
//   scan block, longest block: the longest gap between the ticks of a 1 ms timer on the GUI
//          thread during the scan, and from the scan's start to the end of "Clean All"
//          (frames drawn on the GUI thread by the offscreen platform included);
//   block cpu: the most processor time the GUI thread spent between two ticks during the
//          scan (a block longer than this waited for a processor: a busy machine's share).
//   peak MB: the program's peak memory (resident set) so far;
//   probe, open block, open cpu: from choosing Deep Clean to the answer of the permission
//          probe that its screen starts on a worker, and the longest block of the GUI thread
//          meanwhile (the screen being made included) with the most processor time the GUI
//          thread spent in one such block.
// "Clean All" is left out when the scan found nothing it would clean, and with
// ORMELIN_BENCH_SCAN_ONLY=1. A scan that ends in an error ends the program (exit status 1).
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/application.h"
#include "app/root_view_model.h"
#include "app/ui_driver.h"
#include "platform/environment.h"
#include "gui_thread_timing.h"
#include "tools/demo_tree.h"

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

namespace {

using ormelin::app::UiDriver;
using ormelin::cleanup::CleanupState;
using namespace ormelin::bench;  // the GUI thread's timing

// Runs the event loop itself (no polling sleeps) until the condition holds; false on timeout.
template <typename Condition>
bool runUntil(Condition condition, std::chrono::milliseconds timeout)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    poll.start();
    if (!condition())
        loop.exec();
    return condition();
}

// Gives every folder of a tree back its owner's permissions, so it can be removed (the demo
// tree holds unreadable folders, and names that are not UTF-8, which QTemporaryDir cannot
// remove).
void makeRemovable(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind))
            makeRemovable(it->path());
    }
}

// Whether "Clean All" would clean anything: a selection outside the categories it leaves out.
bool cleanAllWouldClean(const ormelin::cleanup::CleanupCoordinator& coordinator)
{
    auto* results = coordinator.results();
    if (!results)
        return false;
    for (const auto& [category, nodes] : *results)
        if (category != ormelin::cleanup::CleanupCategory::trashBins &&
            category != ormelin::cleanup::CleanupCategory::xcodeJunk && ormelin::cleanup::selectedBytes(nodes) > 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // With ORMELIN_BENCH_SCAN_ONLY=1 the scan's findings are left where they are: a tree
    // kept for several runs stays whole.
    const bool scanOnly = qEnvironmentVariableIntValue("ORMELIN_BENCH_SCAN_ONLY") == 1;

    QTemporaryDir work;
    work.setAutoRemove(false);
    // Removed however the program ends.
    struct Remover {
        std::filesystem::path folder;
        ~Remover()
        {
            makeRemovable(folder);
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } remover{work.path().toStdString()};
    auto environment = ormelin::platform::Environment::fromProcess();
    const char* benchHome = std::getenv("ORMELIN_BENCH_HOME");
    const char* benchRoot = std::getenv("ORMELIN_BENCH_ROOT");
    // Moves go to a Trash inside the work folder, never the real one; settings stay there too.
    environment.dataHome = std::filesystem::path(work.path().toStdString()) / "data";
    environment.configHome = std::filesystem::path(work.path().toStdString()) / "config";
    if (benchHome && benchRoot) {
        environment.home = benchHome;
        environment.cacheHome = std::filesystem::path(benchHome) / ".cache";
        environment.stateHome = std::filesystem::path(benchHome) / ".local/state";
        environment.systemRoot = benchRoot;
    }

    std::printf("%-4s %-10s %-14s %-8s %-10s %-11s %-15s %-15s %-15s %-19s %-9s %-14s %-11s %-16s %-13s\n", "run",
                "scan (ms)", "scan cpu (ms)", "updates", "updates/s", "apply (ms)", "apply cpu (ms)", "scan block (ms)",
                "block cpu (ms)", "longest block (ms)", "peak MB", "found (bytes)", "probe (ms)", "open block (ms)", "open cpu (ms)");
    double worstApply = 0, worstApplyCpu = 0, worstBlock = 0, worstScanBlock = 0, worstScanBlockCpu = 0,
           worstRate = 0;
    for (int run = 1; run <= runs; ++run) {
        auto runEnvironment = environment;
        if (!(benchHome && benchRoot)) {  // a fresh demo tree each run: the last one was cleaned
            const auto tree = ormelin::demo::buildDemoTree(
                std::filesystem::path(work.path().toStdString()) / ("demo-" + std::to_string(run)));
            runEnvironment.home = tree.home;
            runEnvironment.systemRoot = tree.systemRoot;
            runEnvironment.dataHome = tree.dataHome;
            runEnvironment.configHome = tree.configHome;
            runEnvironment.cacheHome = tree.cacheHome;
        }
        ormelin::app::RootViewModel root(runEnvironment);
        auto* coordinator = root.cleanup();
        coordinator->setCleanedPause(std::chrono::milliseconds(50));
        Clock::time_point emitted;
        double emittedCpu = 0;
        bool timing = false;
        int updates = 0;  // progress published while scanning
        // First handler of every state change: notes when the ready results are published.
        QObject::connect(coordinator, &ormelin::cleanup::CleanupCoordinator::stateChanged, [&] {
            if (coordinator->state().is<CleanupState::Scanning>())
                ++updates;
            timing = coordinator->state().is<CleanupState::Ready>();
            emitted = Clock::now();
            emittedCpu = threadCpuMs();
        });
        auto engine = ormelin::app::loadMainWindow(&root);
        if (!engine)
            return 1;
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        UiDriver driver(window);
        // Opening the screen, which probes its folders' permissions on a worker meanwhile.
        Heartbeat heartbeat;
        auto* access = root.folderAccess();
        Clock::time_point probed;
        QObject::connect(access, &ormelin::app::FolderAccessProbe::probingChanged, [&] {
            if (!access->probing())
                probed = Clock::now();
        });
        const auto opened = Clock::now();
        heartbeat.start();
        root.setSelection("Deep Clean");
        if (!runUntil([&] { return access->answers() > 0 && !access->probing(); }, std::chrono::minutes(5))) {
            std::fprintf(stderr, "the folder access probe did not answer\n");
            return 1;
        }
        heartbeat.stop();
        const auto probeTime = probed - opened;
        const auto openBlock = heartbeat.longest();
        const double openBlockCpu = heartbeat.longestBusyMs();
        driver.spin(UiDriver::Timeout{500});
        // Last handler: connected after the screens' own. Only the first ready counts: the
        // scan's results.
        std::optional<Clock::duration> apply;
        Clock::time_point readyShown;
        double applyCpu = 0;
        double readyCpu = 0;  // the program's processor time then
        QObject::connect(coordinator, &ormelin::cleanup::CleanupCoordinator::stateChanged, [&] {
            if (timing && !apply) {
                readyShown = Clock::now();
                readyCpu = processCpuMs();
                apply = readyShown - emitted;
                applyCpu = threadCpuMs() - emittedCpu;
            }
        });

        updates = 0;
        // A press while the screen's entrance still moves the button can miss it: pressed
        // again until the scan has started.
        Clock::time_point pressed;
        double pressedCpu = 0;
        for (int attempt = 0; attempt < 10 && coordinator->state().is<CleanupState::Idle>(); ++attempt) {
            pressed = Clock::now();
            pressedCpu = processCpuMs();
            if (!driver.press("heroButton:Scan"))
                return 1;
            if (coordinator->state().is<CleanupState::Idle>())
                driver.spin(UiDriver::Timeout{100});
        }
        heartbeat.start();
        const auto scanEnded = [&] {
            return coordinator->state().is<CleanupState::Ready>() || coordinator->state().is<CleanupState::Error>();
        };
        if (!runUntil(scanEnded, std::chrono::minutes(30)) || coordinator->state().is<CleanupState::Error>()) {
            std::fprintf(stderr, "the scan did not finish: %s %s\n", qPrintable(coordinator->phaseText()),
                         qPrintable(coordinator->errorMessage()));
            return 1;
        }
        const auto scanTime = readyShown - pressed;
        const double scanCpu = readyCpu - pressedCpu;
        const auto found = coordinator->totalFoundBytes();
        heartbeat.stop();
        const auto scanBlock = heartbeat.longest();
        const double scanBlockCpu = heartbeat.longestBusyMs();
        driver.spin(UiDriver::Timeout{300});
        const bool cleans = !scanOnly && cleanAllWouldClean(*coordinator);
        if (cleans && (!driver.press("heroButton:Clean All") || !driver.press("cleanConfirmProceed"))) {
            std::fprintf(stderr, "Clean All failed: %s\n", qPrintable(driver.lastError()));
            return 1;
        }
        if (cleans) {
            heartbeat.start();
            // The clean ends in ready with nothing selected outside what it leaves out, or in an error.
            runUntil(
                [&] {
                    const auto& state = coordinator->state();
                    if (state.is<CleanupState::Error>())
                        return true;
                    auto* results = coordinator->results();
                    if (!results)
                        return false;
                    for (const auto& [category, nodes] : *results)
                        if (category != ormelin::cleanup::CleanupCategory::trashBins &&
                            category != ormelin::cleanup::CleanupCategory::xcodeJunk &&
                            ormelin::cleanup::selectedBytes(nodes) > 0)
                            return false;
                    return true;
                },
                std::chrono::minutes(5));
        }
        heartbeat.stop();
        const auto block = std::max(scanBlock, heartbeat.longest());
        if (coordinator->state().is<CleanupState::Error>())
            std::fprintf(stderr, "run %d: Clean All stopped: %s\n", run, qPrintable(coordinator->errorMessage()));
        worstApply = std::max(worstApply, ms(apply.value_or(Clock::duration{})));
        worstApplyCpu = std::max(worstApplyCpu, applyCpu);
        worstBlock = std::max(worstBlock, ms(block));
        worstScanBlock = std::max(worstScanBlock, ms(scanBlock));
        const double rate = updates / (ms(scanTime) / 1000.0);
        worstRate = std::max(worstRate, rate);
        worstScanBlockCpu = std::max(worstScanBlockCpu, scanBlockCpu);
        std::printf("%-4d %-10.1f %-14.1f %-8d %-10.1f %-11.2f %-15.2f %-15.2f %-15.2f %-19.2f %-9.1f %-14lld %-11.1f %-16.2f %.2f\n",
                    run, ms(scanTime), scanCpu, updates, rate, ms(apply.value_or(Clock::duration{})), applyCpu,
                    ms(scanBlock), scanBlockCpu, ms(block), peakMemoryMB(), (long long)found, ms(probeTime),
                    ms(openBlock), openBlockCpu);
        engine.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    std::printf("worst: apply %.2f ms (%.2f ms of processor time), scan block %.2f ms (%.2f ms of processor time), "
                "longest block %.2f ms, %.1f updates/s\n",
                worstApply, worstApplyCpu, worstScanBlock, worstScanBlockCpu, worstBlock, worstRate);
    std::printf("peak memory: %.1f MB\n", peakMemoryMB());
    return 0;
}
