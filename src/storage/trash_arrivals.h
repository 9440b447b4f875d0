#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/environment.h"
#include "storage/disk_map_tree.h"

namespace ormelin::storage {

// How a Disk Map tree follows a move to the Trash, so that it shows what a new scan of the
// folders the move touched would. The moved nodes have left their folders already
// (DiskMapTree::setChildren). When the Trash lies inside the scanned folder (the home Trash
// in a map of the home), each moved node comes back as a child of the Trash's files/ folder,
// under the name the Trash gave it, with everything below it as the scan found it; its
// information file becomes a file in info/; a Trash folder the move made becomes a folder
// of the tree. Every folder that lost or gained entries counts its own blocks as they are
// now, each file with several hard links is counted once again at its first place, and the
// folders above follow, in sizes and in leaf counts. Moves into a Trash outside the tree
// only take the moved nodes out.
//
// Keeping the moved subtree costs nothing but the nodes of the Trash's folders' blocks, and
// holds what the scan saw; a new walk of the Trash would cost as much as the Trash holds at
// every move.
class TrashArrivals {
public:
    struct Landing {
        std::uint32_t node = DiskMapTree::none;  // the node that moved, out of its folder now
        std::filesystem::path trashed;           // where it is now: <trash>/files/<name>
    };

    // `left`: the folders the moved nodes left. Reads the new entries from the disk.
    static void add(DiskMapTree& tree, const platform::Environment& environment, const std::vector<std::uint32_t>& left,
                    const std::vector<Landing>& landings);

    // A folder's own blocks as a scan counts them now: its own and those of the symbolic
    // links in it.
    static std::int64_t ownBlocks(const std::filesystem::path& folder);
};

}  // namespace ormelin::storage
