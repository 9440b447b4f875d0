#include "storage/duplicates_scanner.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "storage/content_partition.h"
#include "storage/finder_walk.h"
#include "storage/listed_file.h"
#include "storage/parallel_work.h"

namespace ormelin::storage {

namespace {

// Indices into the listed files that might hold the same bytes.
using Set = std::vector<std::size_t>;

}  // namespace

std::vector<ClutterItem> DuplicatesScanner::scan(const platform::Environment& environment, std::stop_token stop) const
{
    return scanRoots(existingHomeRoots(environment, {"Downloads", "Desktop", "Documents"}), stop);
}

std::vector<ClutterItem> DuplicatesScanner::scanRoots(const std::vector<std::filesystem::path>& roots,
                                                      std::stop_token stop) const
{
    // Listing: every regular file big enough, each file once however many paths lead to it.
    std::vector<ContentCandidate> files;
    std::set<std::pair<dev_t, ino_t>> seen;
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {}};
    bool walked = walkFinderRoots(roots, rule, [&](const FinderEntry& entry) {
        if (entry.info.allocatedSize < minBytes)
            return;
        if (!seen.emplace(entry.info.device, entry.info.inode).second)
            return;
        files.push_back({entry.path, entry.info});
    }, stop);
    if (!walked)
        return {};

    // Files can only be equal when they have the same allocated size and the same length.
    std::map<std::pair<std::int64_t, std::int64_t>, Set> bySize;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].info.logicalSize > 0)
            bySize[{files[i].info.allocatedSize, files[i].info.logicalSize}].push_back(i);
    }
    std::vector<std::size_t> toSample;
    std::vector<Set> sizeSets;
    for (auto& [size, set] : bySize) {
        if (set.size() < 2)
            continue;
        toSample.insert(toSample.end(), set.begin(), set.end());
        sizeSets.push_back(std::move(set));
    }

    // First and last bytes: most files of one size that differ are told apart here.
    const ContentPartition partition;
    const int nThreads = workerCount(threads);
    std::vector<std::optional<std::uint64_t>> samples(files.size());
    forEachParallel(toSample.size(), nThreads, stop, [&](std::size_t k, std::size_t) {
        samples[toSample[k]] = partition.sample(files[toSample[k]]);
    });
    if (stop.stop_requested())
        return {};
    std::vector<Set> sets;
    for (const auto& set : sizeSets) {
        std::map<std::uint64_t, Set> bySample;
        for (auto i : set) {
            if (samples[i])
                bySample[*samples[i]].push_back(i);
        }
        for (auto& [sample, same] : bySample) {
            if (same.size() >= 2)
                sets.push_back(std::move(same));
        }
    }
    // Largest work first, so one big set does not finish last on its own.
    std::stable_sort(sets.begin(), sets.end(), [&](const Set& a, const Set& b) {
        return files[a.front()].info.logicalSize * std::int64_t(a.size())
             > files[b.front()].info.logicalSize * std::int64_t(b.size());
    });

    // Whole content, byte for byte.
    std::vector<std::vector<ContentGroup>> found(sets.size());
    std::vector<ContentPartition::Buffers> buffers(std::size_t(std::max(nThreads, 1)));
    forEachParallel(sets.size(), nThreads, stop, [&](std::size_t k, std::size_t worker) {
        std::vector<ContentCandidate> members;
        members.reserve(sets[k].size());
        for (auto i : sets[k])
            members.push_back(files[i]);
        found[k] = partition.groups(members, stop, &buffers[worker]);
    });
    if (stop.stop_requested())
        return {};

    std::vector<ClutterItem> items;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        for (const auto& group : found[k]) {
            if (beforeReport) {
                std::vector<std::filesystem::path> paths;
                for (auto m : group.members)
                    paths.push_back(files[sets[k][m]].path);
                beforeReport(paths);
            }
            // An editor or rsync writes a temporary file and renames it over the original; a
            // member so replaced, or rewritten in place, no longer holds what was compared.
            std::vector<const ContentCandidate*> still;
            for (auto m : group.members) {
                const auto& file = files[sets[k][m]];
                if (ListedFile::stillNamedBy(file.path, file.info))
                    still.push_back(&file);
            }
            if (still.size() < 2)
                continue;
            for (const auto* file : still) {
                items.push_back(makeClutterItem(file->path, file->info.allocatedSize, file->info.modified,
                                                file->info.accessed, ClutterCategory::duplicates, group.key));
            }
        }
    }
    // Largest first, then by key; the members of a group stay in walk order.
    std::stable_sort(items.begin(), items.end(), [](const ClutterItem& a, const ClutterItem& b) {
        if (a.sizeBytes != b.sizeBytes)
            return a.sizeBytes > b.sizeBytes;
        return *a.groupKey < *b.groupKey;
    });
    return items;
}

}  // namespace ormelin::storage
