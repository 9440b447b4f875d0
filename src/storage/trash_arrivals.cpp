#include "storage/trash_arrivals.h"

#include <map>
#include <set>

#include "platform/file_system.h"

namespace ormelin::storage {

namespace fs = std::filesystem;

namespace {

std::int64_t allocatedSize(const fs::path& path)
{
    const auto info = platform::fileInfo(path);
    return info ? info->allocatedSize : 0;
}

// A folder's own blocks as the tree has them: its total less its children's.
std::int64_t ownBlocks(const DiskMapTree& tree, std::uint32_t folder)
{
    std::int64_t own = std::int64_t(tree.node(folder).size);
    for (const auto& child : tree.children(folder))
        own -= std::int64_t(child.size());
    return own;
}

}  // namespace

void TrashArrivals::add(DiskMapTree& tree, const std::vector<Landing>& landings)
{
    std::map<std::uint32_t, std::int64_t> arrived;  // by the folder that takes them
    std::set<std::uint32_t> grown;                  // folders that took a new entry
    std::set<fs::path> madeFolders;                 // folders the moves made, each counted once
    // An entry of `bytes` now at `path`: given to the deepest folder the tree holds on its way.
    const auto arrive = [&](const fs::path& path, std::int64_t bytes) {
        fs::path rest;
        const auto folder = tree.deepestOnTheWay(path.parent_path(), &rest);
        if (folder == DiskMapTree::none)
            return;  // a Trash outside the tree
        const auto& node = tree.node(folder);
        // A folder the scan did not enter (another volume's, an unreadable one) counts none
        // of what lies in it.
        if (!(node.flags & DiskMapTree::directory) || !(node.flags & DiskMapTree::entered))
            return;
        fs::path made = tree.path(folder);
        for (const auto& name : rest) {
            made /= name;
            if (madeFolders.insert(made).second)
                bytes += allocatedSize(made);
        }
        grown.insert(folder);
        arrived[folder] += bytes;
    };
    for (const auto& landing : landings) {
        if (landing.trashed.empty())
            continue;
        arrive(landing.trashed, landing.sizeBytes);
        // Its information, as the Trash format places it: <trash>/info/<name>.trashinfo.
        const auto info = landing.trashed.parent_path().parent_path() / "info"
                          / fs::path(landing.trashed.filename().native() + ".trashinfo");
        arrive(info, allocatedSize(info));
    }
    // A folder's own blocks grow as entries come in.
    for (const auto folder : grown)
        arrived[folder] += allocatedSize(tree.path(folder)) - ownBlocks(tree, folder);
    for (const auto& [folder, bytes] : arrived)
        tree.addToFolder(folder, bytes);
}

}  // namespace ormelin::storage
