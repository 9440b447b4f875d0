// Runs the Stash duplicate finder over one folder and prints its groups, one line per group
// (paths sorted, tab-separated), so they can be compared with other tools' answers
// (bench/compare.sh).
//   duplicates_bench FOLDER [--threads N] [--repeat N]
// The time of each scan goes to standard error.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "storage/duplicates_scanner.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [--threads N] [--repeat N]\n", argv[0]);
        return 2;
    }
    ormelin::storage::DuplicatesScanner scanner;
    scanner.maxDepth = 64;
    int repeat = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--threads") == 0)
            scanner.threads = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    std::vector<ormelin::storage::ClutterItem> items;
    for (int r = 0; r < repeat; ++r) {
        auto start = std::chrono::steady_clock::now();
        items = scanner.scanRoots({std::filesystem::path(argv[1])});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "scan %d: %.3f s, %zu files in groups\n", r + 1, seconds, items.size());
    }
    std::map<std::pair<std::int64_t, std::string>, std::vector<std::string>> groups;
    for (const auto& item : items)
        groups[{item.sizeBytes, *item.groupKey}].push_back(item.id);
    std::vector<std::string> lines;
    for (auto& [key, paths] : groups) {
        std::sort(paths.begin(), paths.end());
        std::string line;
        for (const auto& p : paths)
            line += (line.empty() ? "" : "\t") + p;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& line : lines)
        std::printf("%s\n", line.c_str());
    return 0;
}
