// Allocated-size walk against du.
//
//   tree_size_bench generate DIR [FILES]   writes a tree of FILES files (default 200,000)
//   tree_size_bench measure DIR            prints the tree's allocated size in bytes, folders
//                                          and DIR itself included, as `du -s -B1` does; a
//                                          folder it cannot read (out of descriptors) is an
//                                          error: its message and exit status 1
//   tree_size_bench [benchmark options]    times treeAllocatedSize on $ORMELIN_BENCH_TREE
//
// bench/compare_du.sh runs both programs side by side with hyperfine.
#include <benchmark/benchmark.h>

#include "platform/walker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using ormelin::platform::treeAllocatedSize;
using ormelin::platform::WalkOptions;

// Like du: every entry counted, folders included, nothing skipped, one device.
WalkOptions duOptions()
{
    return {.skipHidden = false, .skipPackageContents = false, .stayOnDevice = false, .skipPseudoFileSystems = false};
}

std::int64_t measure(const std::filesystem::path& root)
{
    struct stat st;
    if (::lstat(root.c_str(), &st) != 0)
        return -1;
    return std::int64_t(st.st_blocks) * 512 + treeAllocatedSize(root, duOptions(), true);
}

// A tree shaped like a home folder's: folders of varying width, three levels deep, files of
// a few sizes (empty, one block, several blocks), a few hidden names and links.
int generate(const std::filesystem::path& root, long files)
{
    std::filesystem::create_directories(root);
    const long perFolder = 40;
    const long folders = (files + perFolder - 1) / perFolder;
    long written = 0;
    for (long f = 0; f < folders && written < files; ++f) {
        auto folder = root / ("top" + std::to_string(f / 25)) / ("group " + std::to_string(f % 25)) /
                      ((f % 7 == 0) ? ".hidden" : "data");
        std::filesystem::create_directories(folder);
        for (long i = 0; i < perFolder && written < files; ++i, ++written) {
            auto file = folder / ("file-" + std::to_string(i) + (i % 5 == 0 ? ".txt" : ".bin"));
            int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::perror(file.c_str());
                return 1;
            }
            const long kind = (f * perFolder + i) % 8;
            const off_t length = kind < 3 ? 0 : kind < 7 ? 100 + kind * 900 : 20000;
            if (length > 0 && ::posix_fallocate(fd, 0, length) != 0) {
                std::perror("fallocate");
                ::close(fd);
                return 1;
            }
            ::close(fd);
            if (i == 0 && f % 50 == 0)
                ::symlink("file-0.txt", (folder / "link").c_str());
        }
    }
    std::printf("%ld files in %ld folders under %s\n", written, folders, root.c_str());
    return 0;
}

void BM_TreeAllocatedSize(benchmark::State& state)
{
    const char* tree = std::getenv("ORMELIN_BENCH_TREE");
    if (!tree) {
        state.SkipWithError("set ORMELIN_BENCH_TREE to a tree made by `generate`");
        return;
    }
    std::int64_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = measure(tree));
    state.counters["bytes"] = double(total);
}
BENCHMARK(BM_TreeAllocatedSize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "generate") == 0)
        return generate(argv[2], argc >= 4 ? std::atol(argv[3]) : 200000);
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) {
        std::int64_t total = 0;
        try {
            total = measure(argv[2]);
        } catch (const ormelin::platform::WalkError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        if (total < 0) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        std::printf("%lld\t%s\n", static_cast<long long>(total), argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
