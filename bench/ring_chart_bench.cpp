// The Disk Map ring chart over a generated tree with about 5,000 visible slices:
//   BM_RingChartFullBuildAndPaint  slices built from the tree and every slice drawn (a new
//                                  folder in focus, a resize or a move to the Trash)
//   BM_RingChartHoverRepaint       the pointer onto another slice: the kept drawing plus
//                                  the hovered slice
//   BM_RingChartHitTest            finding the slice under the pointer
// Goals on the development machine: a hover repaint under 16 ms, a full build under 50 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <random>

#include "bench_support.h"
#include "screens/storage/sunburst_renderer.h"
#include "storage/disk_map_tree.h"

namespace {

using ormelin::storage::DiskMapTree;
using ormelin::screens::storage::SunburstRenderer;

constexpr QSize area(900, 700);  // the chart area of a maximised window, less its padding

// 16 folders of 12 folders of 24 files each (4,816 slices, all above the 0.5 % share) with
// 40 tiny files beside every file group that get no slice, and sizes that vary.
std::shared_ptr<DiskMapTree> generatedTree()
{
    std::mt19937_64 random(7);
    auto tree = DiskMapTree::create("/bench", true, true);
    const auto name = tree->allocateNameBytes(1);
    std::memcpy(tree->nameData(name), "n", 1);
    auto children = [&](std::uint32_t parent, std::uint32_t folders, std::uint32_t files, std::uint32_t tiny) {
        const auto count = folders + files + tiny;
        const auto first = tree->allocateNodes(count);
        tree->node(parent).firstChild = first;
        tree->node(parent).childCount = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            auto& node = tree->node(first + i);
            node.parent = parent;
            node.name = DiskMapTree::nameRef(name, 1);
            node.flags = DiskMapTree::purgeable | (i < folders ? DiskMapTree::directory : 0);
            if (i >= folders) {
                node.size = i < folders + files ? 100'000 + random() % 50'000 : 10;
                node.leaves = 1;
                tree->node(parent).size += node.size;
                tree->node(parent).leaves += 1;
            }
        }
        return first;
    };
    const auto top = children(0, 16, 0, 0);
    for (std::uint32_t a = 0; a < 16; ++a) {
        const auto middle = children(top + a, 12, 0, 0);
        for (std::uint32_t b = 0; b < 12; ++b)
            children(middle + b, 0, 24, 40);
    }
    tree->finishTotals();
    return tree;
}

void paint(SunburstRenderer& renderer, QImage& image)
{
    QPainter painter(&image);
    renderer.paint(painter, 1.0);
}

void BM_RingChartFullBuildAndPaint(benchmark::State& state)
{
    const auto tree = generatedTree();
    QImage image(area, QImage::Format_ARGB32_Premultiplied);
    int revision = 0;
    std::size_t slices = 0;
    for (auto _ : state) {
        SunburstRenderer renderer;
        renderer.layout(tree->root(), ++revision, QSizeF(area), {});
        paint(renderer, image);
        slices = renderer.slices().size();
    }
    state.counters["slices"] = double(slices);
}
BENCHMARK(BM_RingChartFullBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RingChartHoverRepaint(benchmark::State& state)
{
    const auto tree = generatedTree();
    QImage image(area, QImage::Format_ARGB32_Premultiplied);
    SunburstRenderer renderer;
    renderer.layout(tree->root(), 0, QSizeF(area), {});
    paint(renderer, image);
    // Alternate between a large inner slice and a small outer one.
    const auto& slices = renderer.slices();
    const auto inner = slices.front().entity, outer = slices.back().entity;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        renderer.setHover(flip ? inner : outer);
        paint(renderer, image);
    }
    state.counters["slices"] = double(slices.size());
}
BENCHMARK(BM_RingChartHoverRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RingChartHitTest(benchmark::State& state)
{
    const auto tree = generatedTree();
    SunburstRenderer renderer;
    renderer.layout(tree->root(), 0, QSizeF(area), {});
    // A point on the outermost ring, near the end of the list.
    const auto& last = renderer.slices().back();
    const double angle = (last.startAngle + last.endAngle) / 2, radius = (last.innerR + last.outerR) / 2;
    const QPointF point(area.width() / 2.0 + radius * std::cos(angle), area.height() / 2.0 + radius * std::sin(angle));
    for (auto _ : state)
        benchmark::DoNotOptimize(ormelin::screens::storage::hitTest(renderer.slices(), point, QSizeF(area)));
}
BENCHMARK(BM_RingChartHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return ormelin::bench::runBenchmarks(argc, argv);
}
