// The Apps module's inventory over 200 fixture applications with their leftovers and 100
// orphaned leftovers: the installed-applications scan, the orphan scan, and the whole
// two-stage scan of the coordinator.
//   build-x/bench/apps_inventory_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "apps/app_leftovers_scanner.h"
#include "apps/applications_coordinator.h"
#include "apps/installed_apps_scanner.h"
#include "bench_support.h"
#include "platform/environment.h"
#include "platform/property_list.h"

namespace {

namespace fs = std::filesystem;
using namespace ormelin;

constexpr int applicationCount = 200;
constexpr int orphanCount = 100;

void writeFile(const fs::path& path, std::int64_t bytes)
{
    fs::create_directories(path.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (bytes > 0)
        (void)::posix_fallocate(fd, 0, bytes);
    ::close(fd);
}

// A home and system root holding 200 applications (a quarter in Utilities, a tenth in the
// home folder's Applications), each a bundle of 24 files with an Info.plist (every other
// one binary), two or three leftovers in the Library, and 100 orphans.
struct Inventory {
    QTemporaryDir dir;
    platform::Environment environment;

    Inventory()
    {
        environment = bench::fixtureEnvironment(dir.path().toStdString());

        const auto library = environment.home / "Library";
        for (int i = 0; i < applicationCount; ++i) {
            const auto name = "Example " + std::to_string(i);
            const auto identifier = "com.example.app" + std::to_string(i);
            fs::path folder = environment.systemRoot / "Applications";
            if (i % 4 == 1)
                folder /= "Utilities";
            else if (i % 10 == 3)
                folder = environment.home / "Applications";
            const auto bundle = folder / (name + ".app");
            writeFile(bundle / "Contents/MacOS" / name, 256 << 10);
            for (int r = 0; r < 22; ++r)
                writeFile(bundle / "Contents/Resources" / ("resource" + std::to_string(r) + ".bin"), 8 << 10);
            QVariantMap info{{"CFBundleIdentifier", QString::fromStdString(identifier)},
                             {"CFBundleName", QString::fromStdString(name)},
                             {"CFBundleShortVersionString", "1.0"},
                             {"CFBundleVersion", "100"}};
            if (i % 3 == 0)
                info.insert("SUFeedURL", "https://example.com/appcast.xml");
            platform::writePropertyList(bundle / "Contents/Info.plist", info, i % 2 == 0);

            writeFile(library / "Caches" / identifier / "cache.db", 64 << 10);
            writeFile(library / "Preferences" / (identifier + ".plist"), 4 << 10);
            if (i % 2 == 0)
                for (int f = 0; f < 10; ++f)
                    writeFile(library / "Application Support" / name / ("file" + std::to_string(f)), 16 << 10);
        }
        for (int i = 0; i < orphanCount; ++i)
            writeFile(library / "Application Support" / ("com.gone.app" + std::to_string(i)) / "data.bin", 128 << 10);
    }
};

Inventory& inventory()
{
    static Inventory fixture;
    return fixture;
}

void BM_InstalledAppsScan(benchmark::State& state)
{
    const apps::InstalledAppsScanner scanner(apps::ApplicationsCoordinator::ignoredBundleIDs());
    std::size_t found = 0;
    for (auto _ : state)
        found = scanner.scan(inventory().environment).size();
    state.counters["apps"] = double(found);
}
BENCHMARK(BM_InstalledAppsScan)->Unit(benchmark::kMillisecond);

void BM_OrphanedLeftoversScan(benchmark::State& state)
{
    std::set<std::string> known;
    for (int i = 0; i < applicationCount; ++i)
        known.insert("com.example.app" + std::to_string(i));
    const apps::AppLeftoversScanner scanner;
    std::size_t found = 0;
    for (auto _ : state)
        found = scanner.scan(inventory().environment, known).size();
    state.counters["orphans"] = double(found);
}
BENCHMARK(BM_OrphanedLeftoversScan)->Unit(benchmark::kMillisecond);

void BM_CoordinatorScan(benchmark::State& state)
{
    apps::ApplicationsCoordinator coordinator(inventory().environment);
    for (auto _ : state) {
        coordinator.reset();
        coordinator.scan();
        while (!std::holds_alternative<apps::ApplicationsCoordinator::Ready>(coordinator.state()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["apps"] = double(coordinator.apps().size());
    state.counters["orphans"] = double(coordinator.orphans().size());
}
BENCHMARK(BM_CoordinatorScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    inventory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
