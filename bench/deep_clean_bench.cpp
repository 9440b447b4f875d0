// A whole Deep Clean scan: all seven junk scanners run at once, over the demo tree
// (BM_DeepCleanScanDemoTree) and over a larger generated home folder and system root shaped
// as the scanners expect (BM_DeepCleanScan); and a scan of a freshly generated tree followed
// by the clean of every category with the default selection, as Clean All does it with the
// Trash and Xcode Junk included (BM_DeepCleanScanAndClean, timed without the generation).
//
//   deep_clean_bench generate DIR [FILES]  writes DIR/home and DIR/root (default 100,000 files)
//   deep_clean_bench generate DIR --cache-folders N [--cache-file-bytes B]
//                                          writes only DIR/home/.cache: N folders of one file
//                                          each (B bytes, default 4096), the shape of a
//                                          thumbnail or package cache, and an empty DIR/root
//   deep_clean_bench [benchmark options]   times the scans
//
// Without ORMELIN_BENCH_HOME the tree is written into a temporary folder first
// (ORMELIN_BENCH_FILES files) and removed at exit; ORMELIN_BENCH_HOME and ORMELIN_BENCH_ROOT
// point the scan at an existing home folder and system root instead (a generated tree or a
// demo tree).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/running_app_registry.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "cleanup/engine/selection_cleaner.h"
#include "platform/environment.h"
#include "tools/demo_tree.h"

namespace {

namespace fs = std::filesystem;
using ormelin::cleanup::RunningAppRegistry;
using ormelin::cleanup::ScanEngine;
using ormelin::cleanup::ScannerRegistry;

// Counts every file writeFile creates. generate reads it to size its last share, and it is printed
// and reported; it must be zero when generate starts.
long filesWritten = 0;

// Unlike a silent helper, an open failure prints the path and ends the program. When
// posix_fallocate fails, ftruncate still sets the size, as a sparse file.
void writeFile(const fs::path& path, off_t bytes, std::chrono::system_clock::time_point modified = {})
{
    fs::create_directories(path.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    if (bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0)
        (void)::ftruncate(fd, bytes);
    // The default time point means keep the current times; otherwise access and modification time
    // are both set to the given second.
    if (modified != std::chrono::system_clock::time_point{}) {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(modified.time_since_epoch()).count();
        struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::futimens(fd, times);
    }
    ::close(fd);
    // Counted only after the file was opened.
    ++filesWritten;
}

// Sets the folder's own times without following a link. It must run after the folder is filled,
// because creating entries in it updates its modification time.
void touchFolder(const fs::path& path, std::chrono::system_clock::time_point when)
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Spreads `count` small files over folders of 50 under `folder`.
void fillFolder(const fs::path& folder, long count, off_t bytes)
{
    // i / 50 picks the subfolder. Example: count 120 gives part0 (f0–f49), part1 (f50–f99) and
    // part2 (f100–f119).
    for (long i = 0; i < count; ++i)
        writeFile(folder / ("part" + std::to_string(i / 50)) / ("f" + std::to_string(i)), bytes);
}

// A home and a system root with every kind of junk; `files` is split between them.
void generate(const fs::path& home, const fs::path& root, long files)
{
    // old is 90 days back; the mail attachment folders and the downloads get this time.
    const auto now = std::chrono::system_clock::now();
    const auto old = now - std::chrono::hours(24 * 90);
    // Most categories get a fraction of a tenth of `files`. Example: 100,000 files give a share of
    // 10,000: 40 cache folders of 250 files, 2,500 crash reports, 10,000 Trash files and 20,000
    // DerivedData files. Integer division can make a small count zero.
    const long share = files / 10;
    for (int app = 0; app < 40; ++app)  // caches named by bundle identifiers
        fillFolder(home / "Library/Caches" / ("com.example.app" + std::to_string(app)), share / 40, 8192);
    fillFolder(home / "Library/Logs/DiagnosticReports", share / 4, 4096);
    for (int log = 0; log < 20; ++log)
        writeFile(home / "Library/Logs" / ("tool" + std::to_string(log) + ".log"), 2 << 20);
    fillFolder(home / ".local/share/Trash/files", share, 4096);
    for (int box = 0; box < 20; ++box) {
        auto attachments = home / "Library/Mail/V10" / ("box" + std::to_string(box)) / "Attachments";
        fillFolder(attachments, share / 20, 16384);
        touchFolder(attachments, old);
    }
    fillFolder(home / "Library/Developer/Xcode/DerivedData", share * 2, 4096);
    fillFolder(home / "Library/Developer/Xcode/Archives", share / 4, 4096);
    fillFolder(home / "Library/Developer/CoreSimulator/Caches", share / 4, 4096);
    for (auto cache : {"Library/Caches/Google/Chrome", "Library/Caches/Firefox/Profiles", "Library/Caches/Arc",
                       "Library/Application Support/Microsoft Edge/Default/Cache"})
        fillFolder(home / cache, share / 4, 8192);
    // 200 downloads: every tenth (d % 10 == 0, 20 files) is 120 MB, the rest 4 KiB.
    for (int d = 0; d < 200; ++d)
        writeFile(home / "Downloads" / ("download" + std::to_string(d) + ".bin"), d % 10 == 0 ? 120'000'000 : 4096,
                  old);
    fillFolder(home / "Downloads/Project", share / 4, 4096);
    const char* languages[] = {"Base", "en", "de", "fr", "ja", "es", "it", "pt-BR", "zh-Hans", "ko"};
    // The files left over are spread across 60 apps × 10 languages, at least one each. Example:
    // 100,000 files, 70,220 written so far, gives (29,780 / 600) = 49 per folder, or 99,620 files
    // in all. When nothing is left, the minimum of one pushes the total past `files`.
    const long perApp = std::max<long>(1, (files - filesWritten) / (60 * 10));
    for (int app = 0; app < 60; ++app) {
        auto resources = root / "Applications" / ("App" + std::to_string(app) + ".app") / "Contents/Resources";
        for (auto language : languages)
            fillFolder(resources / (std::string(language) + ".lproj"), perApp, 65536);
    }
}

// A home whose cache folder holds `folders` small folders of one file each, and an empty
// system root.
void generateCacheFolders(const fs::path& home, const fs::path& root, long folders, off_t bytes)
{
    // The system root is created but left empty.
    fs::create_directories(root);
    char name[32];
    for (long i = 0; i < folders; ++i) {
        // Six-digit zero-padded names keep lexical order equal to index order up to 999,999.
        std::snprintf(name, sizeof name, "entry-%06ld", i);
        writeFile(home / ".cache" / name / "data", bytes);
    }
}

// Starts from the process's environment and points its paths at the given tree. The caller's
// environment is filled in so it can be used beside the engine, as the clean does. The running-app
// registry always reports no running apps and the current time.
std::shared_ptr<ScanEngine> engineOver(ormelin::platform::Environment& environment, const fs::path& home,
                                       const fs::path& dataHome, const fs::path& root)
{
    environment = ormelin::platform::Environment::fromProcess();
    environment.home = home;
    environment.dataHome = dataHome;
    environment.configHome = home / ".config";
    environment.cacheHome = home / ".cache";
    environment.systemRoot = root;
    environment.preferredLanguages = {"en", "de"};
    auto runningApps = std::make_shared<RunningAppRegistry>([] { return std::vector<std::string>{}; },
                                                            [] { return std::chrono::system_clock::now(); });
    return std::make_shared<ScanEngine>(std::make_shared<ScannerRegistry>(environment, runningApps));
}

long generatedFileCount()
{
    // Unset gives 100,000; a value that is not a number gives 0.
    const char* n = std::getenv("ORMELIN_BENCH_FILES");
    return n ? std::atol(n) : 100'000;
}

struct Fixture {
    QTemporaryDir dir;
    ormelin::platform::Environment environment;
    std::shared_ptr<ScanEngine> engine;

    Fixture()
    {
        fs::path home, root;
        // With ORMELIN_BENCH_HOME set nothing is generated and the temporary folder stays unused.
        // The system root is ORMELIN_BENCH_ROOT, or "/" when that is unset.
        if (const char* h = std::getenv("ORMELIN_BENCH_HOME")) {
            home = h;
            const char* r = std::getenv("ORMELIN_BENCH_ROOT");
            root = r ? fs::path(r) : fs::path("/");
        } else {
            const long files = generatedFileCount();
            home = fs::path(dir.path().toStdString()) / "home";
            root = fs::path(dir.path().toStdString()) / "root";
            // Generation is timed separately and reported on stderr, apart from the benchmark
            // figures.
            const auto start = std::chrono::steady_clock::now();
            generate(home, root, files);
            const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "generated %ld files in %.1f s under %s\n", filesWritten, seconds,
                         dir.path().toLocal8Bit().constData());
        }
        // Data home is home/.local/share, the parent of the Trash that generate fills.
        engine = engineOver(environment, home, home / ".local/share", root);
    }
};

struct DemoFixture {
    QTemporaryDir dir;
    ormelin::platform::Environment environment;
    std::shared_ptr<ScanEngine> engine;

    DemoFixture()
    {
        auto tree = ormelin::demo::buildDemoTree(fs::path(dir.path().toStdString()) / "demo");
        engine = engineOver(environment, tree.home, tree.dataHome, tree.systemRoot);
    }
};

// Built on the first call, before the timed loop of its benchmark begins. A benchmark left out by
// a filter never builds its tree.
DemoFixture& demoFixture()
{
    static DemoFixture instance;
    return instance;
}

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The counters are reset each iteration, so they describe the last scan only. reports counts the
// progress callbacks that scan makes.
void runScans(benchmark::State& state, const ScanEngine& engine)
{
    std::size_t reports = 0;
    std::int64_t found = 0;
    std::size_t categories = 0;
    for (auto _ : state) {
        reports = 0;
        auto result = engine.scan([&](const ormelin::cleanup::ScanProgress&) { ++reports; });
        found = 0;
        // Bytes found summed across all categories of the result.
        for (const auto& [category, nodes] : result)
            found += ormelin::cleanup::totalBytes(nodes);
        categories = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["reported"] = double(reports);
    state.counters["foundMB"] = double(found) / 1e6;
    state.counters["categories"] = double(categories);
}
void BM_DeepCleanScanDemoTree(benchmark::State& state)
{
    runScans(state, *demoFixture().engine);
}
// Real time is reported, and processor time is that of the whole process, so time spent in the
// scanners' other threads is counted.
BENCHMARK(BM_DeepCleanScanDemoTree)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DeepCleanScan(benchmark::State& state)
{
    runScans(state, *fixture().engine);
}
BENCHMARK(BM_DeepCleanScan)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Each iteration generates a fresh tree with timing paused, because the clean consumes it.
void BM_DeepCleanScanAndClean(benchmark::State& state)
{
    std::int64_t reclaimed = 0;
    int items = 0;
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Destroyed at the end of the loop body, after ResumeTiming, so removing what the clean
        // left is inside the timed region.
        QTemporaryDir dir;
        const fs::path base(dir.path().toStdString());
        // Reset so perApp in generate and the files counter refer to this tree alone.
        filesWritten = 0;
        generate(base / "home", base / "root", generatedFileCount());
        ormelin::platform::Environment environment;
        auto engine = engineOver(environment, base / "home", base / "home/.local/share", base / "root");
        state.ResumeTiming();

        // An empty progress callback.
        auto result = engine->scan({});
        const ormelin::cleanup::SelectionCleaner cleaner(environment);
        reclaimed = 0;
        items = 0;
        left = 0;
        for (auto& [category, nodes] : result) {
            // Each node is replaced by its default selection before the category is cleaned.
            for (auto& node : nodes)
                node = ormelin::cleanup::CleanupCoordinator::applyDefaultSelection(std::move(node), category);
            // Results are summed over all categories: bytes reclaimed, items cleaned and items
            // left.
            const auto outcome = cleaner.clean(nodes, category);
            reclaimed += outcome.reclaimedBytes;
            items += outcome.itemCount;
            left += int(outcome.left.size());
        }
    }
    state.counters["files"] = double(filesWritten);
    state.counters["items"] = items;
    state.counters["reclaimedMB"] = double(reclaimed) / 1e6;
    state.counters["leftItems"] = left;
}
// One iteration only, since each one generates and cleans a whole tree.
BENCHMARK(BM_DeepCleanScanAndClean)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Generate mode never starts the benchmark library. Any argument other than the two options is
    // read as the file count; example: `generate /tmp/t 5000` writes about 5,000 files. An option
    // given last without its value falls through and is read as a count of 0.
    if (argc >= 3 && std::string(argv[1]) == "generate") {
        const fs::path base = argv[2];
        long files = 100'000;
        long cacheFolders = 0;
        off_t cacheFileBytes = 4096;
        for (int i = 3; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--cache-folders" && i + 1 < argc)
                cacheFolders = std::atol(argv[++i]);
            else if (argument == "--cache-file-bytes" && i + 1 < argc)
                cacheFileBytes = std::atol(argv[++i]);
            else
                files = std::atol(argv[i]);
        }
        // Any positive folder count selects the cache-only tree, and the file count is then
        // ignored.
        if (cacheFolders > 0)
            generateCacheFolders(base / "home", base / "root", cacheFolders, cacheFileBytes);
        else
            generate(base / "home", base / "root", files);
        std::printf("%ld files written under %s\n", filesWritten, base.c_str());
        return 0;
    }
    // Benchmark mode; the QCoreApplication above exists in both modes.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
