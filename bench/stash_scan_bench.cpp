// The four Stash finders one after the other, as the Stash screen's scan runs them, over the
// home folder in ORMELIN_BENCH_HOME (XDG folders below it): for each, the items found, their
// bytes and the time. Run under /usr/bin/time for the peak memory (bench/junk_comb.sh).
//
//   ORMELIN_BENCH_HOME=DIR build/bench/stash_scan_bench
//
// Prints one summary line first ("N items, B bytes"), then a line per finder. A finder
// that fails (a walk that could not read a folder) ends the program with its message and
// exit status 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "storage/downloads_folder_scanner.h"
#include "storage/duplicates_scanner.h"
#include "storage/large_files_scanner.h"
#include "storage/similar_images_scanner.h"

int main()
{
    using namespace ormelin;
    const char* home = std::getenv("ORMELIN_BENCH_HOME");
    if (!home) {
        std::fprintf(stderr, "set ORMELIN_BENCH_HOME to a home folder\n");
        return 2;
    }
    auto environment = platform::Environment::fromProcess();
    environment.home = home;
    environment.dataHome = environment.home / ".local/share";
    environment.configHome = environment.home / ".config";
    environment.cacheHome = environment.home / ".cache";
    environment.stateHome = environment.home / ".local/state";

    struct Finder {
        const char* name;
        std::function<std::vector<storage::ClutterItem>()> scan;
    };
    const Finder finders[] = {
        {"large files", [&] { return storage::LargeFilesScanner{}.scan(environment); }},
        {"duplicates", [&] { return storage::DuplicatesScanner{}.scan(environment); }},
        {"similar images", [&] { return storage::SimilarImagesScanner{}.scan(environment); }},
        {"downloads", [&] { return storage::DownloadsFolderScanner{}.scan(environment); }},
    };
    std::string lines;
    std::size_t count = 0;
    std::int64_t bytes = 0;
    for (const auto& finder : finders) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<storage::ClutterItem> items;
        try {
            items = finder.scan();
        } catch (const std::exception& error) {
            std::printf("%s failed: %s\n", finder.name, error.what());
            return 1;
        }
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::int64_t found = 0;
        for (const auto& item : items)
            found += item.sizeBytes;
        count += items.size();
        bytes += found;
        lines += std::string(finder.name) + ": " + std::to_string(items.size()) + " items, " + std::to_string(found)
                 + " bytes, " + std::to_string(int(ms)) + " ms\n";
    }
    std::printf("%zu items, %lld bytes\n%s", count, static_cast<long long>(bytes), lines.c_str());
    return 0;
}
