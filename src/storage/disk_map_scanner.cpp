#include "storage/disk_map_scanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"
#include "platform/parallel_walker.h"
#include "storage/disk_map_path_rules.h"

namespace ormelin::storage {

namespace {

std::int64_t steadyNow()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

// A walk token carries the folder's node index and its position in the path rules.
std::uint64_t token(std::uint32_t node, std::uint32_t ruleState)
{
    return (std::uint64_t(ruleState) << 32) | node;
}

}  // namespace

DiskMapScanner::DiskMapScanner(platform::Environment environment, ProgressCallback onProgress)
    : environment_(std::move(environment)), onProgress_(std::move(onProgress))
{
}

std::uint64_t DiskMapScanner::allocatedFileSize(const std::filesystem::path& url)
{
    auto info = platform::fileInfo(url);
    return info ? std::uint64_t(std::max<std::int64_t>(info->allocatedSize, 0)) : 0;
}

bool DiskMapScanner::isProtectedSystemPath(const std::filesystem::path& url, const platform::Environment& environment)
{
    return DiskMapPathRules::isProtectedSystemPath(url, environment);
}

std::shared_ptr<DiskMapTree> DiskMapScanner::scan(const std::filesystem::path& url, std::stop_token stop)
{
    std::stop_callback forward(stop, [this] { cancel(); });

    struct stat st;
    const bool isFolder = ::stat(url.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const DiskMapPathRules rules(environment_, url);
    auto tree = DiskMapTree::create(url, isFolder, !rules.rootProtected(), maxNodes);
    if (isFolder)
        tree->setScanRoot(std::make_shared<const platform::ScanRoot>(
            platform::ScanRoot{.path = url, .device = st.st_dev, .inode = st.st_ino}));
    if (tree->nodeCount() == 0) {
        finished_.store(true);
        return tree;
    }

    if (!isFolder) {
        auto& root = tree->node(0);
        root.size = allocatedFileSize(url);
        root.leaves = 1;
        bytes_ += root.size;
        {
            std::lock_guard lock(progressMutex_);
            activePath_ = url;
        }
        flush(false);
    } else if (!isCancelled()) {
        // Any folder the caller names is walked, also one inside /proc, /sys or /dev; only
        // a walk from above never enters those.
        walk(*tree, rules, url);
    }
    flush(true);
    finished_.store(true);
    return tree;
}

void DiskMapScanner::walk(DiskMapTree& tree, const DiskMapPathRules& rules, const std::filesystem::path& root)
{
    platform::ParallelWalkOptions options;
    options.threads = threads;
    // Hidden entries are listed: a Linux home keeps most of its data in dot folders.
    options.skipHidden = false;
    options.statLinks = true;
    options.skipNames.assign(skipNames.begin(), skipNames.end());
    options.stayOnDevice = true;

    auto visit = [&](platform::FolderVisit& v) {
        const auto folderIndex = std::uint32_t(v.token());
        const auto state = std::uint32_t(v.token() >> 32);
        const auto entries = v.entries();
        tree.record(folderIndex, {.type = platform::FileType::directory, .device = v.device(), .inode = v.inode()});

        std::uint32_t fileCount = 0, folderCount = 0;
        std::size_t nameBytes = 0;
        // The folder's own blocks and those of its symbolic links count for the folder.
        std::uint64_t ownBytes = std::uint64_t(std::max<std::int64_t>(v.folderAllocatedSize(), 0));
        for (const auto& e : entries) {
            if (e.type == platform::FileType::symlink) {
                ownBytes += e.hasInfo ? std::uint64_t(std::max<std::int64_t>(e.allocatedSize, 0)) : 0;
                continue;
            }
            (e.type == platform::FileType::directory ? folderCount : fileCount) += 1;
            nameBytes += e.name.size();
        }
        const std::uint32_t count = fileCount + folderCount;
        std::uint64_t fileBytes = 0;
        std::vector<LinkedFile> linked;
        if (count > 0) {
            const auto first = tree.allocateNodes(count);
            const auto nameOffset = first == DiskMapTree::none ? GrowableRegion::npos : tree.allocateNameBytes(nameBytes);
            if (nameOffset == GrowableRegion::npos) {
                tree.markTruncated();
                cancel();
                return;
            }
            const bool folderProtected = !(tree.node(folderIndex).flags & DiskMapTree::purgeable);
            std::uint32_t nextFile = first, nextFolder = first + fileCount;
            std::size_t nameAt = nameOffset;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const auto& e = entries[i];
                if (e.type == platform::FileType::symlink)
                    continue;
                const bool isFolder = e.type == platform::FileType::directory;
                const auto index = isFolder ? nextFolder++ : nextFile++;
                auto& node = tree.node(index);
                std::memcpy(tree.nameData(nameAt), e.name.data(), e.name.size());
                node.name = DiskMapTree::nameRef(nameAt, e.name.size());
                nameAt += e.name.size();
                node.parent = folderIndex;
                const auto childState = rules.step(state, e.name);
                const bool isProtected =
                    !rules.isExempt(childState) && (folderProtected || rules.isProtected(childState));
                node.flags = (isFolder ? DiskMapTree::directory : 0) | (isProtected ? 0 : DiskMapTree::purgeable);
                if (isFolder) {
                    if (!rules.isExcluded(childState)) {
                        node.flags |= DiskMapTree::entered;
                        v.enter(i, token(index, childState));
                    }
                } else {
                    // An entry whose sizes cannot be read counts as a file of 0 bytes.
                    node.size = e.hasInfo ? std::uint64_t(std::max<std::int64_t>(e.allocatedSize, 0)) : 0;
                    node.leaves = 1;
                    if (e.hasInfo)
                        tree.record(index, e.identity());
                    fileBytes += node.size;
                    if (e.hasInfo && e.links > 1)
                        linked.push_back({e.inode, index});
                }
            }
            auto& folder = tree.node(folderIndex);
            folder.firstChild = first;
            folder.childCount = count;
            folder.leaves = fileCount;
        }
        tree.node(folderIndex).size = fileBytes + ownBytes;
        if (!linked.empty()) {
            std::lock_guard lock(linkedMutex_);
            linkedFiles_.insert(linkedFiles_.end(), linked.begin(), linked.end());
        }
        bytes_.fetch_add(fileBytes + ownBytes, std::memory_order_relaxed);
        flush(false, &tree, folderIndex);
    };

    platform::ParallelWalker walker(options);
    walker.run(root, token(0, rules.rootState()), visit, cancelled_.get_token());
    countHardLinksOnce(tree);
    if (!isCancelled())
        countUnlistedFolders(tree, root);
    // Children always come after their folder in the store, so one backward pass totals
    // every folder. A cancelled walk's tree is partial; it is totalled all the same.
    tree.finishTotals();
}

void DiskMapScanner::countHardLinksOnce(DiskMapTree& tree)
{
    if (linkedFiles_.empty())
        return;
    // The nodes from the root down to a node.
    auto chain = [&tree](std::uint32_t node) {
        std::vector<std::uint32_t> out;
        for (auto i = node; i != DiskMapTree::none; i = tree.node(i).parent)
            out.push_back(i);
        std::reverse(out.begin(), out.end());
        return out;
    };
    // Siblings sit side by side in the store in their order (files, then folders), so
    // depth-first order compares the first nodes where the two chains part.
    auto comesFirst = [&](const LinkedFile& a, const LinkedFile& b) {
        if (a.inode != b.inode)
            return a.inode < b.inode;
        const auto ca = chain(a.node), cb = chain(b.node);
        return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
    };
    std::sort(linkedFiles_.begin(), linkedFiles_.end(), comesFirst);
    std::uint64_t counted = 0;
    for (std::size_t i = 1; i < linkedFiles_.size(); ++i) {
        if (linkedFiles_[i].inode != linkedFiles_[i - 1].inode)
            continue;
        auto& node = tree.node(linkedFiles_[i].node);
        tree.node(node.parent).size -= node.size;
        counted += node.size;
        node.size = 0;
    }
    bytes_.fetch_sub(counted, std::memory_order_relaxed);
    tree.setLinkedFiles(std::move(linkedFiles_));
    linkedFiles_.clear();
}

// A folder that could not be listed (no permission) was entered but never visited: its own
// blocks count all the same, as du counts them. One on another device than the root (a
// mount point) counts nothing, as with du -x.
void DiskMapScanner::countUnlistedFolders(DiskMapTree& tree, const std::filesystem::path& root)
{
    struct ::stat top = {};
    if (::stat(root.c_str(), &top) != 0)
        return;
    std::uint64_t counted = 0;
    for (std::uint32_t i = 1; i < tree.nodeCount(); ++i) {
        auto& node = tree.node(i);
        if ((node.flags & (DiskMapTree::entered | DiskMapTree::recorded)) != DiskMapTree::entered)
            continue;
        struct ::stat st = {};
        if (::lstat(tree.path(i).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != top.st_dev)
            continue;
        node.size = std::uint64_t(st.st_blocks) * 512;
        counted += node.size;
    }
    bytes_.fetch_add(counted, std::memory_order_relaxed);
}

void DiskMapScanner::flush(bool force, const DiskMapTree* tree, std::uint32_t folder)
{
    const auto interval = progressInterval.count();
    std::int64_t now = steadyNow();
    std::unique_lock lock(progressMutex_, std::defer_lock);
    if (force) {
        lock.lock();
    } else {
        const auto last = lastFlush_.load(std::memory_order_relaxed);
        if (last != std::numeric_limits<std::int64_t>::min() && now - last < interval)
            return;
        if (!lock.try_lock())
            return;  // another thread is reporting right now
        now = steadyNow();
        const auto again = lastFlush_.load(std::memory_order_relaxed);
        if (again != std::numeric_limits<std::int64_t>::min() && now - again < interval)
            return;
    }
    lastFlush_.store(now, std::memory_order_relaxed);
    if (tree && folder != DiskMapTree::none)
        activePath_ = tree->path(folder);
    // Read under the lock, so reports never go down.
    DiskMapProgress progress{bytes_.load(), activePath_};
    if (onProgress_)
        onProgress_(progress);
}

}  // namespace ormelin::storage
