#include "storage/similar_images_scanner.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "storage/finder_walk.h"
#include "storage/image_dimensions.h"
#include "storage/parallel_work.h"

namespace ormelin::storage {

namespace {

// An image whose header was read. What a move to the Trash checks is made only for the
// images reported.
struct Image {
    std::filesystem::path path;
    platform::FileInfo info;
    std::shared_ptr<const platform::ScanRoot> root;
};

}  // namespace

const std::vector<std::string_view>& SimilarImagesScanner::imageExtensions()
{
    static const std::vector<std::string_view> extensions = {"jpg", "jpeg", "png", "heic", "heif",
                                                             "tiff", "tif", "bmp", "gif", "webp"};
    return extensions;
}

std::string SimilarImagesScanner::similarityKey(int width, int height, std::int64_t allocatedBytes)
{
    return std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(allocatedBytes / 16384);
}

std::vector<ClutterItem> SimilarImagesScanner::scan(const platform::Environment& environment, std::stop_token stop) const
{
    return scanRoots(existingHomeRoots(environment, {"Pictures", "Desktop", "Downloads", "Documents"}), stop);
}

std::vector<ClutterItem> SimilarImagesScanner::scanRoots(const std::vector<std::filesystem::path>& roots,
                                                         std::stop_token stop) const
{
    // Images by similarity key, read from their headers; each key's members in walk order.
    std::vector<Image> images;
    std::map<std::string, std::vector<std::size_t>> byKey;
    FinderWalkRule rule{.maxDepth = maxDepth, .directoryRule = DirectoryRule::regularFilesOnly,
                        .extensions = imageExtensions(), .minAllocatedSize = 0, .threads = threads};
    // A file seen twice would look like its own copy, and Smart Select would pick one of the two.
    SeenFiles seen;
    bool walked = walkFinderRoots(roots, rule, [&](const FinderEntry& entry) {
        if (!seen.firstTime(entry.info))
            return;
        std::filesystem::path path(std::move(entry.path));
        auto dimensions = pixelSize(path);
        if (!dimensions)
            return;
        byKey[similarityKey(dimensions->width, dimensions->height, entry.info.allocatedSize)].push_back(images.size());
        images.push_back({std::move(path), entry.info, entry.root});
    }, stop);
    if (!walked)
        return {};

    // Only images that share a key with another are decoded, each once, in a small copy.
    std::vector<std::size_t> toDecode;
    for (const auto& [key, members] : byKey) {
        if (members.size() >= 2)
            toDecode.insert(toDecode.end(), members.begin(), members.end());
    }
    std::vector<std::optional<ImageFingerprint>> prints(images.size());
    forEachParallel(toDecode.size(), workerCount(threads), stop, [&](std::size_t k, std::size_t) {
        prints[toDecode[k]] = imageFingerprint(images[toDecode[k]].path, limits);
    });
    if (stop.stop_requested())
        return {};

    std::vector<ClutterItem> items;
    for (const auto& [key, members] : byKey) {
        if (members.size() < 2)
            continue;
        // Each image joins the first group whose first member it looks like. Images that
        // could not be looked at (undecodable, or too large to decode) group by their key
        // alone, as one more group after those.
        std::vector<std::vector<std::size_t>> groups;
        std::vector<std::size_t> unseen;
        for (auto i : members) {
            if (!prints[i]) {
                unseen.push_back(i);
                continue;
            }
            auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<std::size_t>& g) {
                return looksAlike(*prints[g.front()], *prints[i], maxFingerprintDistance, maxGreyDifference);
            });
            if (group == groups.end())
                groups.push_back({i});
            else
                group->push_back(i);
        }
        groups.push_back(std::move(unseen));
        std::erase_if(groups, [](const std::vector<std::size_t>& g) { return g.size() < 2; });
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::string groupKey = groups.size() == 1 ? key : key + "#" + std::to_string(g + 1);
            for (auto i : groups[g]) {
                const auto& image = images[i];
                items.push_back(makeClutterItem(image.path, image.info.allocatedSize, image.info.modified, std::nullopt,
                                                ClutterCategory::similarImages, groupKey,
                                                platform::ListedItem::below(image.root, image.path, image.info)));
            }
        }
    }
    // By key as text, then largest first; equal items keep walk order.
    std::stable_sort(items.begin(), items.end(), [](const ClutterItem& a, const ClutterItem& b) {
        if (*a.groupKey != *b.groupKey)
            return *a.groupKey < *b.groupKey;
        return a.sizeBytes > b.sizeBytes;
    });
    return items;
}

}  // namespace ormelin::storage
