#include "storage/duplicates_scanner.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "storage/content_partition.h"
#include "storage/content_sampler.h"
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
    // Files can only be equal when they have the same allocated size and the same length;
    // their first and last bytes, sampled meanwhile, tell most files of one size apart.
    const ContentPartition partition;
    const int nThreads = workerCount(threads);
    ContentSampler sampler(partition, nThreads - 1, stop);
    // A deque, so that the files keep their place while the sampler reads them.
    std::deque<ContentCandidate> files;
    std::set<std::pair<dev_t, ino_t>> seen;
    std::map<std::pair<std::int64_t, std::int64_t>, Set> bySize;
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {}};
    bool walked = walkFinderRoots(roots, rule, [&](const FinderEntry& entry) {
        if (entry.info.allocatedSize < minBytes)
            return;
        if (!seen.emplace(entry.info.device, entry.info.inode).second)
            return;
        const auto index = files.size();
        files.push_back({entry.path, entry.info, entry.listing()});
        if (entry.info.logicalSize <= 0)
            return;
        auto& set = bySize[{entry.info.allocatedSize, entry.info.logicalSize}];
        set.push_back(index);
        if (set.size() == 2)
            sampler.add(set.front(), files[set.front()]);
        if (set.size() >= 2)
            sampler.add(index, files[index]);
    }, stop);
    const auto samples = sampler.finish(files.size());
    if (!walked || stop.stop_requested())
        return {};
    std::vector<Set> sizeSets;
    for (auto& [size, set] : bySize) {
        if (set.size() >= 2)
            sizeSets.push_back(std::move(set));
    }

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

    // Whole content, byte for byte, two sets side by side, so that their contents are hashed
    // together.
    std::vector<std::vector<ContentGroup>> found(sets.size());
    std::vector<ContentPartition::Buffers> buffers(std::size_t(std::max(nThreads, 1)));
    forEachParallel((sets.size() + 1) / 2, nThreads, stop, [&](std::size_t pair, std::size_t worker) {
        std::vector<CandidateSet> both;
        for (auto k = 2 * pair; k < std::min(sets.size(), 2 * pair + 2); ++k) {
            auto& set = both.emplace_back();
            for (auto i : sets[k])
                set.push_back(&files[i]);
        }
        auto groups = partition.groupsOfEach(both, stop, &buffers[worker]);
        for (std::size_t j = 0; j < groups.size(); ++j)
            found[2 * pair + j] = std::move(groups[j]);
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
                                                file->info.accessed, ClutterCategory::duplicates, group.key,
                                                file->listing));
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
