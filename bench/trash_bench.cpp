// Measuring and emptying a home Trash of many items, entry by entry (what the Trash scanner
// and a Trash Bins clean do), beside a plain size walk of the same folder; and moving many
// files that share a few names into the Trash (each move numbers its name past those taken).
//
//   trash_bench [benchmark options]
//
// ORMELIN_BENCH_ITEMS sets the number of trashed items (default 5,000; every tenth is a
// folder of 20 files, the rest single files).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/trash.h"
#include "platform/walker.h"

namespace {

namespace fs = std::filesystem;
using ormelin::platform::Environment;
using ormelin::platform::Trash;

void writeFile(const fs::path& path, const std::string& text)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        std::exit(1);
    ::close(fd);
}

long itemCount()
{
    const char* items = std::getenv("ORMELIN_BENCH_ITEMS");
    return items ? std::max(1L, std::atol(items)) : 5000;
}

// A Trash laid out as moves leave it: files/<name> with info/<name>.trashinfo.
void fillTrash(const fs::path& trash, long items)
{
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    for (long i = 0; i < items; ++i) {
        const std::string name = "item " + std::to_string(i);
        const auto item = trash / "files" / name;
        if (i % 10 == 0) {
            fs::create_directory(item);
            for (int f = 0; f < 20; ++f)
                writeFile(item / ("f" + std::to_string(f)), "data");
        } else {
            writeFile(item, "data");
        }
        writeFile(trash / "info" / (name + ".trashinfo"),
                  "[Trash Info]\nPath=/home/user/" + name + "\nDeletionDate=2025-01-01T10:00:00\n");
    }
}

struct Fixture {
    QTemporaryDir dir;
    Environment environment;
    fs::path trash;

    Fixture()
    {
        environment.home = fs::path(dir.path().toStdString());
        environment.dataHome = environment.home / ".local/share";
        environment.mountsFile = environment.home / "no-mounts";
        environment.userId = ::getuid();
        trash = environment.dataHome / "Trash";
        fillTrash(trash, itemCount());
    }
};

void BM_TrashMeasure(benchmark::State& state)
{
    Fixture fixture;
    const Trash trash(fixture.environment);
    for (auto _ : state)
        benchmark::DoNotOptimize(trash.contents(fixture.trash).sizeBytes());
    state.counters["items"] = double(itemCount());
}
BENCHMARK(BM_TrashMeasure)->Unit(benchmark::kMillisecond);

void BM_TrashFolderSizeWalk(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(ormelin::platform::treeAllocatedSize(fixture.trash, {}, true));
    state.counters["items"] = double(itemCount());
}
BENCHMARK(BM_TrashFolderSizeWalk)->Unit(benchmark::kMillisecond);

void BM_TrashEmptyMeasured(benchmark::State& state)
{
    Fixture fixture;
    const Trash trash(fixture.environment);
    for (auto _ : state) {
        state.PauseTiming();
        fillTrash(fixture.trash, itemCount());
        const auto measured = trash.contents(fixture.trash);
        state.ResumeTiming();
        benchmark::DoNotOptimize(trash.empty(measured).itemCount);
    }
    state.counters["items"] = double(itemCount());
}
BENCHMARK(BM_TrashEmptyMeasured)->Unit(benchmark::kMillisecond);

// Items in a tenth as many folders, each holding the same ten names: every name ends up
// in the Trash a tenth of the item count times.
void BM_TrashMoveSharedNames(benchmark::State& state)
{
    Fixture fixture;
    const Trash trash(fixture.environment);
    long round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(fixture.trash);
        std::vector<fs::path> items;
        for (long folder = 0; folder < itemCount() / 10; ++folder) {
            const auto parent = fixture.environment.home / "work" / std::to_string(round) / std::to_string(folder);
            fs::create_directories(parent);
            for (int name = 0; name < 10; ++name) {
                items.push_back(parent / ("report " + std::to_string(name) + ".txt"));
                writeFile(items.back(), "data");
            }
        }
        ++round;
        state.ResumeTiming();
        for (const auto& moved : trash.moveEach(items))
            if (!moved.ok())
                state.SkipWithError("a move failed");
    }
    state.counters["items"] = double(itemCount() / 10 * 10);
}
BENCHMARK(BM_TrashMoveSharedNames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
