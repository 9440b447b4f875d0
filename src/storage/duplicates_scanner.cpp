#include "storage/duplicates_scanner.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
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
    // Files can only be equal when they have the same allocated size and the same length.
    // Where more files share a size than are compared side by side, their first and last
    // bytes, sampled meanwhile, tell most of them apart; fewer are compared side by side at
    // once, their last bytes first, which tells as much without opening them twice.
    const ContentPartition partition;
    const int nThreads = workerCount(threads);
    const std::size_t sampleFrom = partition.maxOpenFiles + 1;
    // A deque, so that the files keep their place while the sampler reads them; made first,
    // so that they outlive its helpers also when the walk fails.
    std::deque<ContentCandidate> files;
    ContentSampler sampler(partition, nThreads - 1, stop);
    // The root each file was found below, for the record a move to the Trash checks (made
    // for the files reported only).
    std::vector<std::shared_ptr<const platform::ScanRoot>> scanRoots;
    std::vector<std::uint32_t> rootOf;
    SeenFiles seen;
    std::map<std::pair<std::int64_t, std::int64_t>, Set> bySize;
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::regularFilesOnly, .extensions = {},
                        .minAllocatedSize = minBytes, .threads = threads};
    bool walked = walkFinderRoots(roots, rule, [&](const FinderEntry& entry) {
        if (!seen.firstTime(entry.info))
            return;
        const auto index = files.size();
        files.push_back({std::move(entry.path), entry.info});
        if (scanRoots.empty() || scanRoots.back() != entry.root)
            scanRoots.push_back(entry.root);
        rootOf.push_back(std::uint32_t(scanRoots.size() - 1));
        if (entry.info.logicalSize <= 0)
            return;
        auto& set = bySize[{entry.info.allocatedSize, entry.info.logicalSize}];
        set.push_back(index);
        if (set.size() == sampleFrom) {
            for (auto i : set)
                sampler.add(i, files[i]);
        } else if (set.size() > sampleFrom) {
            sampler.add(index, files[index]);
        }
    }, stop);
    const auto samples = sampler.finish(files.size());
    if (!walked || stop.stop_requested())
        return {};
    struct CompareSet {
        Set files;
        bool sampled = false;
    };
    std::vector<CompareSet> sets;
    for (auto& [size, set] : bySize) {
        if (set.size() < 2)
            continue;
        if (set.size() < sampleFrom) {
            sets.push_back({std::move(set), false});
            continue;
        }
        std::map<std::uint64_t, Set> bySample;
        for (auto i : set) {
            if (samples[i])
                bySample[*samples[i]].push_back(i);
        }
        for (auto& [sample, same] : bySample) {
            if (same.size() >= 2)
                sets.push_back({std::move(same), true});
        }
    }
    // A group of equal files as reported: the members whose paths still name what was read.
    auto report = [&](const Set& set, const ContentGroup& group, std::vector<ClutterItem>& out, std::mutex& hookMutex) {
        if (beforeReport) {
            std::vector<std::filesystem::path> paths;
            for (auto m : group.members)
                paths.push_back(files[set[m]].path);
            std::lock_guard lock(hookMutex);
            beforeReport(paths);
        }
        // An editor or rsync writes a temporary file and renames it over the original; a
        // member so replaced, or rewritten in place, no longer holds what was compared.
        std::vector<std::size_t> still;
        for (auto m : group.members) {
            if (ListedFile::stillNamedBy(files[set[m]].path, files[set[m]].info))
                still.push_back(set[m]);
        }
        if (still.size() < 2)
            return;
        for (auto i : still) {
            const auto& file = files[i];
            const std::filesystem::path path(file.path);
            out.push_back(makeClutterItem(path, file.info.allocatedSize, file.info.modified, file.info.accessed,
                                          ClutterCategory::duplicates, group.key,
                                          platform::ListedItem::below(scanRoots[rootOf[i]], path, file.info)));
        }
    };
    // Largest work first, so one big set does not finish last on its own.
    std::stable_sort(sets.begin(), sets.end(), [&](const CompareSet& a, const CompareSet& b) {
        return files[a.files.front()].info.logicalSize * std::int64_t(a.files.size())
             > files[b.files.front()].info.logicalSize * std::int64_t(b.files.size());
    });

    // Whole content, byte for byte, two sets side by side, so that their contents are hashed
    // together; each group is checked and its items made on the thread that found it.
    std::vector<std::vector<ClutterItem>> found(sets.size());
    std::vector<ContentPartition::Buffers> buffers(std::size_t(std::max(nThreads, 1)));
    std::mutex reportMutex;
    forEachParallel((sets.size() + 1) / 2, nThreads, stop, [&](std::size_t pair, std::size_t worker) {
        std::vector<CandidateSet> both;
        std::vector<bool> sampled;
        for (auto k = 2 * pair; k < std::min(sets.size(), 2 * pair + 2); ++k) {
            auto& set = both.emplace_back();
            for (auto i : sets[k].files)
                set.push_back(&files[i]);
            sampled.push_back(sets[k].sampled);
        }
        auto groups = partition.groupsOfEach(both, stop, &buffers[worker], sampled);
        for (std::size_t j = 0; j < groups.size(); ++j) {
            const auto k = 2 * pair + j;
            for (const auto& group : groups[j])
                report(sets[k].files, group, found[k], reportMutex);
        }
    });
    if (stop.stop_requested())
        return {};

    std::vector<ClutterItem> items;
    for (auto& setItems : found)
        std::move(setItems.begin(), setItems.end(), std::back_inserter(items));
    // Largest first, then by key; the members of a group stay in walk order.
    std::stable_sort(items.begin(), items.end(), [](const ClutterItem& a, const ClutterItem& b) {
        if (a.sizeBytes != b.sizeBytes)
            return a.sizeBytes > b.sizeBytes;
        return *a.groupKey < *b.groupKey;
    });
    return items;
}

}  // namespace ormelin::storage
