// Selecting and trashing 10,000 Stash items, as the Stash screen does it: 1,000 groups of 11
// identical files in ~/Documents (names all different, so the Trash finds a free name at
// once), Smart Select in the Duplicates tab (10,000 items picked),
// then the move to the Trash; and selecting 10,000 items one by one. A stand-in for the
// list view reads what a view would read on every change (the rows that changed, the
// selected count and bytes). Reported beside the time: the longest stretch the event loop
// was held up while the move ran ("stall_ms"), which is what the window feels. The CPU
// column of the move is the processor time of every thread of the process, which a busy
// machine disturbs far less than the wall time.
//   build/bench/stash_trash_bench [--benchmark_repetitions=3]
// BM_RebuildWholeList is what each selection change cost before the list model: the whole
// list rebuilt as a list of maps for the screen.
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "platform/file_system.h"
#include "storage/stash_coordinator.h"

namespace {

namespace fs = std::filesystem;
using namespace ormelin;
using storage::ClutterCategory;
using storage::StashCoordinator;
using storage::StashItemListModel;

constexpr int groupCount = 1000;
constexpr int copiesPerGroup = 11;  // Smart Select keeps one of each: 10,000 picked

using bench::spinUntil;

void writeFile(const fs::path& path, const std::string& content)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, content.data(), content.size());
    ::close(fd);
}

// A home whose Documents folder holds the groups, scanned by a coordinator that counts
// every file as a possible duplicate, with the Duplicates tab on screen.
struct StashHome {
    QTemporaryDir dir;
    platform::Environment environment;
    std::unique_ptr<StashCoordinator> coordinator;

    StashHome()
    {
        environment = bench::fixtureEnvironment(dir.path().toStdString());
        for (int g = 0; g < groupCount; ++g) {
            const auto folder = environment.home / "Documents" / ("group" + std::to_string(g));
            fs::create_directories(folder);
            const std::string content = "content of group " + std::to_string(g) + "\n";
            for (int c = 0; c < copiesPerGroup; ++c)
                writeFile(folder / ("g" + std::to_string(g) + "-copy" + std::to_string(c) + ".txt"), content);
        }
        coordinator = std::make_unique<StashCoordinator>(environment);
        coordinator->duplicates.minBytes = 1;
        coordinator->scan();
        spinUntil([&] { return std::holds_alternative<StashCoordinator::Ready>(coordinator->state()); });
        coordinator->setTab(ClutterCategory::duplicates);
    }
};

// Reads what a list view and the footer read on each change: the changed rows that are in
// sight (the first 50), the rows in sight after a reset, the selected count and bytes.
struct ViewStandIn {
    qint64 reads = 0;
    explicit ViewStandIn(StashCoordinator& c)
    {
        auto* model = c.currentItemsModel();
        auto readRows = [this, model](int first, int last) {
            for (int row = first; row <= std::min(last, 49); ++row)
                reads += model->data(model->index(row), int(StashItemListModel::Role::selected)).toBool();
        };
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [readRows](const QModelIndex& a, const QModelIndex& b) { readRows(a.row(), b.row()); });
        QObject::connect(model, &QAbstractItemModel::modelReset, [readRows, model] { readRows(0, model->rowCount() - 1); });
        QObject::connect(&c, &StashCoordinator::selectionChanged, [this, &c] { reads += c.selectedCount() + c.selectedBytes(); });
    }
};

// Measures the longest gap between two turns of the event loop while it runs.
struct StallMeter {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    StallMeter()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const auto now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

void BM_SmartSelectAndTrash10000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        StashHome home;
        auto& c = *home.coordinator;
        ViewStandIn view(c);
        state.ResumeTiming();

        c.smartSelect();
        const int picked = c.selectedCount();
        StallMeter meter;
        c.trashSelected();
        spinUntil([&] { return !c.isTrashing(); });
        meter.timer.stop();

        state.PauseTiming();
        state.counters["picked"] = picked;
        state.counters["moved"] = c.lastMovedCount();
        state.counters["failed"] = double(c.trashFailures().size());
        state.counters["stall_ms"] = double(meter.longest) / 1e6;
        state.counters["left"] = c.currentItemsModel()->count();
        home.coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmartSelectAndTrash10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);

void BM_SelectOneByOne10000(benchmark::State& state)
{
    StashHome home;
    auto& c = *home.coordinator;
    ViewStandIn view(c);
    std::vector<std::string> ids;
    for (const auto& item : c.currentItems())
        ids.push_back(item.id);
    ids.resize(std::min<std::size_t>(ids.size(), 10000));
    for (auto _ : state) {
        for (const auto& id : ids)
            c.toggle(id);  // selects
        state.PauseTiming();
        for (const auto& id : ids)
            c.toggle(id);  // and back
        state.ResumeTiming();
    }
    state.counters["items"] = double(ids.size());
    state.counters["per_item"] =
        benchmark::Counter(double(ids.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectOneByOne10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cost of one selection change before: the whole tab rebuilt as a list of maps.
void BM_RebuildWholeList(benchmark::State& state)
{
    StashHome home;
    auto& c = *home.coordinator;
    const auto items = c.currentItems();
    for (auto _ : state) {
        QVariantList list;
        for (const auto& item : items) {
            QVariantMap row;
            row["id"] = StashCoordinator::displayId(item.id);
            row["name"] = QString::fromStdString(platform::displayName(item.url.filename()));
            row["path"] = QString::fromStdString(platform::displayName(item.url));
            row["sizeBytes"] = qint64(item.sizeBytes);
            row["modified"] = item.modified ? QVariant(QDateTime::currentDateTime()) : QVariant();
            row["lastAccessed"] = QVariant();
            row["groupKey"] = item.groupKey ? QString::fromStdString(*item.groupKey) : QString();
            row["selected"] = c.selectedIDs().count(item.id) > 0;
            list.push_back(row);
        }
        benchmark::DoNotOptimize(list);
    }
    state.counters["rows"] = double(items.size());
}
BENCHMARK(BM_RebuildWholeList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return ormelin::bench::runBenchmarks(argc, argv);
}
