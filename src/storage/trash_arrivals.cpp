#include "storage/trash_arrivals.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/entry_identity.h"
#include "platform/file_system.h"
#include "platform/walker.h"
#include "storage/disk_map_path_rules.h"
#include "storage/disk_map_scanner.h"

namespace ormelin::storage {

namespace fs = std::filesystem;

namespace {

using Arrival = DiskMapTree::Arrival;
constexpr auto none = DiskMapTree::none;

bool isEnteredFolder(const DiskMapTree::Node& node)
{
    return (node.flags & DiskMapTree::directory) && (node.flags & DiskMapTree::entered);
}

// One edit of a tree after a move: places nodes in folders and notes what it touched.
struct Edit {
    DiskMapTree& tree;
    const platform::Environment& environment;
    std::vector<std::uint32_t> grown = {};  // folders that gained entries
    std::vector<std::uint32_t> moved = {};  // nodes that left their places or came to new ones

    std::uint32_t purgeable(const fs::path& path) const
    {
        return DiskMapPathRules::isProtectedSystemPath(path, environment) ? 0 : DiskMapTree::purgeable;
    }

    // Gives a folder the arrivals and adds what they hold to it and to every folder above
    // it; when the tree has no room for them, only their sizes and counts. Returns the index
    // of the first, or none.
    std::uint32_t place(std::uint32_t folder, const std::vector<Arrival>& arrivals)
    {
        const auto first = tree.appendChildren(folder, arrivals);
        std::int64_t bytes = 0, leaves = 0;
        for (std::size_t i = 0; i < arrivals.size(); ++i) {
            const auto& n = first == none ? (arrivals[i].from == none ? arrivals[i].fresh : tree.node(arrivals[i].from))
                                          : tree.node(first + std::uint32_t(i));
            bytes += std::int64_t(n.size);
            leaves += n.leaves;
        }
        tree.adjust(folder, bytes, leaves);
        grown.push_back(folder);
        return first;
    }

    // The folder of the tree at `path`: the deepest folder the tree holds on the way, with
    // the folders below it that it lacks (made by the move) made as new folders. none when
    // the way leaves the tree or passes a folder the scan did not enter (another volume's,
    // an unreadable one), or when no such folder is on this volume.
    std::uint32_t folderAt(const fs::path& path)
    {
        fs::path rest;
        auto at = tree.deepestOnTheWay(path, &rest);
        if (at == none || !isEnteredFolder(tree.node(at)))
            return none;
        for (const auto& component : rest) {
            const auto made = tree.path(at) / component;
            const auto info = platform::fileInfo(made);
            if (!info || !info->isDirectory() || (tree.scanRoot() && info->device != tree.scanRoot()->device))
                return none;
            const std::string name = component.native();
            const DiskMapTree::Node fresh{.flags = DiskMapTree::directory | DiskMapTree::entered | purgeable(made)};
            at = place(at, {Arrival{.name = name, .fresh = fresh}});
            if (at == none)
                return none;
            tree.record(at, platform::EntryIdentity::of(*info));
        }
        return at;
    }

    // The moved nodes that are in `files` now, back in the tree there, and their information
    // files in the Trash's info/.
    void land(const fs::path& files, const std::vector<const TrashArrivals::Landing*>& landings)
    {
        std::vector<std::string> names;  // the arrivals' names point into these
        names.reserve(landings.size());
        std::vector<Arrival> arrivals;
        std::vector<platform::FileInfo> found;
        for (const auto* landing : landings) {
            const auto info = platform::fileInfo(landing->trashed);
            const bool wasFolder = tree.node(landing->node).flags & DiskMapTree::directory;
            if (!info || info->isDirectory() != wasFolder)
                continue;  // gone from the Trash already, or not what moved
            names.push_back(landing->trashed.filename().native());
            arrivals.push_back({.from = landing->node, .name = names.back()});
            found.push_back(*info);
        }
        if (arrivals.empty())
            return;
        const auto folder = folderAt(files);
        if (folder == none)
            return;
        const auto first = place(folder, arrivals);
        if (first != none) {
            for (std::size_t i = 0; i < arrivals.size(); ++i) {
                const auto index = first + std::uint32_t(i);
                auto& n = tree.node(index);
                n.flags = (n.flags & ~DiskMapTree::purgeable) | purgeable(files / names[i]);
                tree.record(index, platform::EntryIdentity::of(found[i]));  // its change time is new
                moved.push_back(index);
            }
        }
        // Their information, as the Trash format places it: <trash>/info/<name>.trashinfo.
        const auto infoFolder = files.parent_path() / "info";
        std::vector<std::string> infoNames;
        infoNames.reserve(names.size());
        std::vector<Arrival> infos;
        for (const auto& name : names) {
            infoNames.push_back(name + ".trashinfo");
            const auto path = infoFolder / infoNames.back();
            const auto info = platform::fileInfo(path);
            if (!info || info->isDirectory())
                continue;
            infos.push_back({.name = infoNames.back(),
                             .fresh = {.size = std::uint64_t(std::max<std::int64_t>(info->allocatedSize, 0)),
                                       .leaves = 1,
                                       .fingerprint = platform::EntryFingerprint::of(*info).value,
                                       .flags = DiskMapTree::recorded | purgeable(path)}});
        }
        if (infos.empty())
            return;
        if (const auto at = folderAt(infoFolder); at != none)
            place(at, infos);
    }

    // Sets a folder's own blocks to what they are now; the folders above follow. A folder
    // the scan could not list keeps what it counted.
    void recountOwnBlocks(std::uint32_t folder)
    {
        constexpr auto listed = DiskMapTree::directory | DiskMapTree::entered | DiskMapTree::recorded;
        if (!tree.entity(FSEntityId::make(tree.serial(), folder)) || (tree.node(folder).flags & listed) != listed)
            return;
        std::int64_t own = std::int64_t(tree.node(folder).size);
        for (const auto& child : tree.children(folder))
            own -= std::int64_t(child.size());
        tree.adjust(folder, TrashArrivals::ownBlocks(tree.path(folder)) - own, 0);
    }
};

}  // namespace

std::int64_t TrashArrivals::ownBlocks(const fs::path& folder)
{
    std::int64_t own = platform::allocatedSize(folder);
    const auto& skipped = DiskMapScanner::skipNames;
    platform::forEachDirectoryEntry(folder, {}, [&](std::string_view name, platform::FileType type,
                                                    const platform::FileInfo* info) {
        if (type != platform::FileType::symlink || std::find(skipped.begin(), skipped.end(), name) != skipped.end())
            return;
        own += info ? info->allocatedSize : platform::allocatedSize(folder / fs::path(std::string(name)));
    });
    return own;
}

void TrashArrivals::add(DiskMapTree& tree, const platform::Environment& environment,
                        const std::vector<std::uint32_t>& left, const std::vector<Landing>& landings)
{
    Edit edit{.tree = tree, .environment = environment};
    std::map<fs::path, std::vector<const Landing*>> byFolder;
    for (const auto& landing : landings) {
        if (landing.node == none)
            continue;
        edit.moved.push_back(landing.node);
        if (!landing.trashed.empty())
            byFolder[landing.trashed.parent_path()].push_back(&landing);
    }
    for (const auto& [files, group] : byFolder)
        edit.land(files, group);

    // Folders keep their indices' meaning through current(): a folder whose neighbours made
    // room for a new entry may sit elsewhere in the store now.
    std::set<std::uint32_t> touched;
    for (const auto folder : left)
        touched.insert(tree.current(folder));
    for (const auto folder : edit.grown)
        touched.insert(tree.current(folder));
    for (const auto folder : touched)
        edit.recountOwnBlocks(folder);
    for (auto& node : edit.moved)
        node = tree.current(node);
    tree.recountLinkedFiles(edit.moved);
}

}  // namespace ormelin::storage
