// The Apps list's proxy over 2,000 generated applications: a change of smart filter, of
// search text or of sort key re-runs filter, then search, then the stable sort; a new list
// from the coordinator also remakes the sort keys. Each must stay well under a frame (16 ms).
//   build/bench/apps_list_filter_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "apps/installed_app_list_model.h"
#include "screens/apps/visible_apps_model.h"

namespace {

using namespace ormelin;
using ormelin::apps::InstalledApp;
using ormelin::screens::apps::SmartFilter;
using ormelin::screens::apps::SortKey;
using ormelin::screens::apps::VisibleAppsModel;

constexpr int applicationCount = 2000;

// Names and identifiers from a few vendors and words, sizes from bytes to gigabytes, dates
// over two years (a tenth never opened), a sixth from the App Store, a fifth with a feed.
std::vector<InstalledApp> generate()
{
    std::mt19937 random(2024);
    const std::array<const char*, 12> words = {"Photo", "Note", "Mail", "Code", "Music", "Video",
                                               "Disk", "Paint", "Chat", "Maps", "Clock", "Studio"};
    const std::array<const char*, 8> vendors = {"com.example", "org.open", "io.tools", "net.media",
                                                "com.Studio", "de.werk", "app.small", "com.big"};
    const auto now = std::chrono::system_clock::now();
    std::vector<InstalledApp> apps;
    for (int i = 0; i < applicationCount; ++i) {
        const std::string word = words[std::size_t(i) % words.size()];
        const std::string name = word + " " + std::to_string(i);
        InstalledApp app;
        app.bundleIdentifier = std::string(vendors[std::size_t(random()) % vendors.size()]) + "." + word + std::to_string(i);
        app.id = *app.bundleIdentifier;
        app.bundleURL = "/Applications/" + name + ".app";
        app.name = QString::fromStdString(name);
        app.bundleSizeBytes = std::int64_t(random() % 2'000'000'000);
        app.leftoverSizeBytes = i % 3 == 0 ? std::int64_t(random() % 50'000'000) : 0;
        app.isAppStore = i % 6 == 0;
        app.hasSparkleFeed = i % 5 == 0;
        if (i % 10 != 0)
            app.lastOpened = now - std::chrono::hours(random() % (24 * 730));
        apps.push_back(std::move(app));
    }
    std::sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) { return a.name < b.name; });
    return apps;
}

struct List {
    apps::InstalledAppListModel source;
    VisibleAppsModel visible;
    List()
    {
        source.setApps(generate());
        visible.setApps(&source);
    }
};

void BM_TypeASearch(benchmark::State& state)
{
    List list;
    const std::array<QString, 6> typed = {"p", "ph", "pho", "com.ex", "studio 1", ""};
    std::size_t i = 0;
    for (auto _ : state) {
        list.visible.setSearch(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(list.visible.rowCount());
    }
}
BENCHMARK(BM_TypeASearch)->Unit(benchmark::kMillisecond);

void BM_ChooseASmartFilter(benchmark::State& state)
{
    List list;
    std::size_t i = 0;
    for (auto _ : state) {
        list.visible.setSmartFilter(ormelin::screens::apps::allSmartFilters[i++ % 6]);
        benchmark::DoNotOptimize(list.visible.rowCount());
    }
}
BENCHMARK(BM_ChooseASmartFilter)->Unit(benchmark::kMillisecond);

void BM_ChooseASortKey(benchmark::State& state)
{
    List list;
    std::size_t i = 0;
    for (auto _ : state) {
        list.visible.setSortKey(ormelin::screens::apps::allSortKeys[i++ % 4]);
        benchmark::DoNotOptimize(list.visible.rowCount());
    }
}
BENCHMARK(BM_ChooseASortKey)->Unit(benchmark::kMillisecond);

// Filter, search and sort all changed at once: the worst single step.
void BM_FilterSearchAndSortTogether(benchmark::State& state)
{
    List list;
    const std::array<QString, 4> searches = {"", "o", "com.", "Studio"};
    std::size_t i = 0;
    for (auto _ : state) {
        list.visible.setSmartFilter(ormelin::screens::apps::allSmartFilters[i % 6]);
        list.visible.setSearch(searches[i % searches.size()]);
        list.visible.setSortKey(ormelin::screens::apps::allSortKeys[i % 4]);
        ++i;
        benchmark::DoNotOptimize(list.visible.rowCount());
    }
}
BENCHMARK(BM_FilterSearchAndSortTogether)->Unit(benchmark::kMillisecond);

// A rescan hands over a new list: sort keys made again, then filtered and sorted.
void BM_NewListFromTheCoordinator(benchmark::State& state)
{
    List list;
    const auto apps = generate();
    list.visible.setSortKey(SortKey::name);
    list.visible.setSearch("o");
    for (auto _ : state) {
        list.source.setApps(apps);
        benchmark::DoNotOptimize(list.visible.rowCount());
    }
}
BENCHMARK(BM_NewListFromTheCoordinator)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
