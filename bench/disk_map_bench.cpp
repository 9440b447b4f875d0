// Disk Map scan benchmark.
//   disk_map_bench generate DIR ENTRIES   writes a tree of about ENTRIES files and folders
//   disk_map_bench scan DIR [THREADS]     scans DIR and prints entries, bytes, seconds and
//                                         the memory the tree holds
// bench/compare.sh runs the scan side by side with gdu, ncdu, du and find.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "storage/disk_map_scanner.h"

namespace {

// Folders of 1 to 40 files and 0 to 6 subfolders down to depth 7; names of varied length;
// one file in eight has 4 to 32 KiB of blocks allocated, the others are empty.
int generate(const std::string& root, long entries)
{
    std::mt19937_64 random(42);
    auto name = [&](const char* prefix, long n) {
        static const char* words[] = {"report", "photo", "cache", "x", "data-set", "a-rather-long-file-name",
                                      "node_modules", "img", "backup-2024-01", "q"};
        return std::string(prefix) + words[random() % 10] + "-" + std::to_string(n);
    };
    std::vector<std::pair<std::string, int>> pending{{root, 0}};
    ::mkdir(root.c_str(), 0755);
    long made = 0;
    std::size_t next = 0;
    while (made < entries) {
        if (next == pending.size()) {
            pending.push_back({root + "/" + name("more-", made), 1});
            ::mkdir(pending.back().first.c_str(), 0755);
            ++made;
        }
        auto [folder, depth] = pending[next++];
        const long files = 1 + long(random() % 40);
        for (long i = 0; i < files && made < entries; ++i, ++made) {
            auto path = folder + "/" + name("", made) + ".bin";
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                return std::perror(path.c_str()), 1;
            if (random() % 8 == 0)
                ::posix_fallocate(fd, 0, off_t(4096 * (1 + random() % 8)));
            ::close(fd);
        }
        const int folders = depth < 7 ? int(random() % 7) : 0;
        for (int i = 0; i < folders && made < entries; ++i, ++made) {
            auto path = folder + "/" + name("dir-", made);
            ::mkdir(path.c_str(), 0755);
            pending.push_back({path, depth + 1});
        }
    }
    std::printf("generated %ld entries under %s\n", made, root.c_str());
    return 0;
}

int scan(const std::string& root, int threads)
{
    ormelin::storage::DiskMapScanner scanner(ormelin::platform::Environment::fromProcess());
    scanner.threads = threads;
    const auto start = std::chrono::steady_clock::now();
    auto tree = scanner.scan(root);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("entries=%zu files=%lld bytes=%llu seconds=%.3f tree_bytes=%zu\n", tree->nodeCount() - 1,
                static_cast<long long>(tree->root().leavesCount()),
                static_cast<unsigned long long>(tree->root().size()), seconds, tree->memoryUsed());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && argc == 4)
        return generate(argv[2], std::atol(argv[3]));
    if (mode == "scan" && (argc == 3 || argc == 4))
        return scan(argv[2], argc == 4 ? std::atoi(argv[3]) : 0);
    std::fprintf(stderr, "usage: %s generate DIR ENTRIES | scan DIR [THREADS]\n", argv[0]);
    return 2;
}
