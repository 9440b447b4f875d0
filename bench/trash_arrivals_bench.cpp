// How a Disk Map of the home follows one move into the home Trash, by the Trash's size: the
// moved folder (10 files) leaves its place and comes back under the Trash's files/ folder,
// with its information file in info/ (TrashArrivals). Timed: the tree's edit alone, the move
// itself (a rename) left out. Reported beside it: the nodes the tree takes per move
// ("bytes_per_move") and, for comparison, what walking the Trash again after a move costs
// ("rewalk_ms"), the other way to show what the Trash holds.
//   build/bench/trash_arrivals_bench [--benchmark_repetitions=3]
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "platform/trash.h"
#include "storage/disk_map_scanner.h"
#include "storage/trash_arrivals.h"

namespace {

namespace fs = std::filesystem;
using namespace ormelin;
using storage::DiskMapTree;

constexpr int movesPerRun = 200;

void touch(const fs::path& path, const std::string& content = {})
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, content.data(), content.size());
    ::close(fd);
}

// A home whose Trash holds `entries` items, with `movesPerRun` folders of 10 files to move.
struct TrashHome {
    QTemporaryDir dir;
    platform::Environment environment = bench::fixtureEnvironment(dir.path().toStdString());
    fs::path trash = environment.dataHome / "Trash";

    explicit TrashHome(int entries)
    {
        fs::create_directories(trash / "files");
        fs::create_directories(trash / "info");
        for (int i = 0; i < entries; ++i) {
            const auto name = "trashed item " + std::to_string(i);
            touch(trash / "files" / name, "x");
            touch(trash / "info" / (name + ".trashinfo"), "[Trash Info]\nPath=/x\nDeletionDate=2024-01-01T00:00:00\n");
        }
        for (int m = 0; m < movesPerRun; ++m) {
            const auto folder = environment.home / "Music" / ("album " + std::to_string(m));
            fs::create_directories(folder);
            for (int f = 0; f < 10; ++f)
                touch(folder / ("track " + std::to_string(f) + ".flac"), std::string(3000, 'a'));
        }
    }
};

void BM_FollowAMoveIntoTheTrash(benchmark::State& state)
{
    TrashHome home(int(state.range(0)));
    storage::DiskMapScanner scanner(home.environment);
    const auto tree = scanner.scan(home.environment.home);
    const platform::Trash trash(home.environment);
    const auto music = tree->deepestOnTheWay(home.environment.home / "Music");
    const auto memoryBefore = tree->memoryUsed();
    int moved = 0;
    double rewalk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto album = storage::FSEntity(tree, music).children().front();
        const auto move = trash.move(tree->listing(album.index()));
        std::vector<storage::FSEntityId> kept;
        for (const auto& child : storage::FSEntity(tree, music).children()) {
            if (child != album)
                kept.push_back(child.id());
        }
        state.ResumeTiming();
        tree->setChildren(storage::FSEntity(tree, music).id(), kept);
        storage::TrashArrivals::add(*tree, home.environment, {music},
                                    {{.node = album.index(), .trashed = move.trashed}});
        ++moved;
    }
    {
        const auto start = std::chrono::steady_clock::now();
        storage::DiskMapScanner again(home.environment);
        again.scan(home.trash);
        rewalk = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["bytes_per_move"] = double(tree->memoryUsed() - memoryBefore) / std::max(moved, 1);
    state.counters["rewalk_ms"] = rewalk;
}
BENCHMARK(BM_FollowAMoveIntoTheTrash)
    ->Arg(100)
    ->Arg(20'000)
    ->Iterations(movesPerRun)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return ormelin::bench::runBenchmarks(argc, argv);
}
