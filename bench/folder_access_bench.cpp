// The Deep Clean screen's folder permission probe on a cache folder of many folders, beside
// one bare listing of the same folder (the names and types, as `ls -f` reads them) and one
// listing that reads every entry's lstat (as `ls -l` does): the probe should cost about one
// listing.
//
//   folder_access_bench [benchmark options]
//
// Over the home in ORMELIN_BENCH_HOME (its ~/.cache as the cache folder; for instance a tree
// written by `deep_clean_bench generate DIR --cache-folders 100000`, then DIR/home), else over
// a home generated in a temporary folder whose cache folder holds ORMELIN_BENCH_FOLDERS
// (default 100,000) empty folders.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/full_disk_access.h"
#include "bench_support.h"
#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;
using ormelin::platform::Environment;

struct Home {
    QTemporaryDir work;
    Environment environment;

    Home()
    {
        environment = ormelin::bench::fixtureEnvironment(work.path().toStdString());
        environment.dataHome = fs::path(work.path().toStdString()) / "data";
        if (const char* home = std::getenv("ORMELIN_BENCH_HOME")) {
            environment.home = home;
        } else {
            const char* count = std::getenv("ORMELIN_BENCH_FOLDERS");
            const long folders = count ? std::max(1L, std::atol(count)) : 100'000;
            char name[32];
            fs::create_directories(environment.home / ".cache");
            for (long i = 0; i < folders; ++i) {
                std::snprintf(name, sizeof name, "entry-%06ld", i);
                fs::create_directory(environment.home / ".cache" / name);
            }
        }
        environment.cacheHome = environment.home / ".cache";
    }
};

const Home& home()
{
    static const Home home;
    return home;
}

void BM_FolderAccessProbe(benchmark::State& state)
{
    const auto& environment = home().environment;
    std::size_t found = 0;
    for (auto _ : state)
        found = ormelin::app::unreadableScanFolders(environment).size();
    state.counters["unreadable"] = double(found);
}
BENCHMARK(BM_FolderAccessProbe)->Unit(benchmark::kMillisecond)->UseRealTime();

void listCacheFolder(benchmark::State& state, bool withInfo)
{
    const auto& environment = home().environment;
    std::size_t folders = 0;
    for (auto _ : state) {
        folders = 0;
        ormelin::platform::forEachDirectoryEntry(
            environment.cacheHome, {.skipHidden = true, .withInfo = withInfo},
            [&](std::string_view, ormelin::platform::FileType type, const ormelin::platform::FileInfo*) {
                folders += type == ormelin::platform::FileType::directory;
            });
    }
    state.counters["folders"] = double(folders);
}

void BM_ListCacheFolder(benchmark::State& state)
{
    listCacheFolder(state, false);
}
BENCHMARK(BM_ListCacheFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListCacheFolderWithLstat(benchmark::State& state)
{
    listCacheFolder(state, true);
}
BENCHMARK(BM_ListCacheFolderWithLstat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return ormelin::bench::runBenchmarks(argc, argv);
}
