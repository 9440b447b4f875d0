#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/disk_map_tree.h"

namespace ormelin::storage {

// What a move to the Trash brought into the folders of a Disk Map tree. When a Trash folder
// lies inside the scanned folder (the home Trash in a map of the home), the moved items leave
// their places in the tree but not the disk: the deepest folder the tree holds on the way to
// each one's new place (the Trash's files/ folder, or the folder the move created it in) takes
// its size, the folder of its information file the file's blocks, and a folder that grew or
// was made by the move its new blocks; every folder above them gains the same. So each
// folder's total stays what du counts of it. Moves into a Trash outside the tree change
// nothing here.
class TrashArrivals {
public:
    struct Landing {
        std::filesystem::path trashed;  // where the item is now: <trash>/files/<name>
        std::int64_t sizeBytes = 0;     // what it took where the scan found it
    };

    // Adds what arrived to the tree's folders; reads the new entries' sizes from the disk.
    static void add(DiskMapTree& tree, const std::vector<Landing>& landings);
};

}  // namespace ormelin::storage
