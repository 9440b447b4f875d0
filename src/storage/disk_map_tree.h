#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/listed_item.h"
#include "storage/fs_entity.h"
#include "storage/growable_region.h"

namespace ormelin::storage {

// The folder tree of one Disk Map scan. It owns every node; nodes live in one contiguous
// store (40 bytes each, names packed in a second store, no path kept per node) and a
// folder's children sit next to each other. Each node keeps a fingerprint of the entry the
// scan saw, so a move to the Trash acts on that entry or on nothing. Many threads may add nodes while a scan builds
// the tree; once the scan is done only one thread reads or edits it. The tree also keeps
// where the scan met files with several hard links, so that after a move it can count each
// of them once again, as a new scan would.
class DiskMapTree : public std::enable_shared_from_this<DiskMapTree> {
    struct Key {};

public:
    static constexpr std::uint32_t none = 0xffffffffu;

    // Node flags. `recorded`: the fingerprint holds the entry the scan saw. `entered`: a
    // folder the scan chose to walk into (its listing may still have failed). `trashed`: the
    // node is no longer in the tree (moved away, or moved to another place in the store).
    static constexpr std::uint32_t directory = 1, purgeable = 2, trashed = 4, recorded = 8, entered = 16;

    struct Node {
        std::uint64_t size = 0;
        std::uint32_t leaves = 0;       // never more than the nodes of a tree
        std::uint32_t fingerprint = 0;  // platform::EntryFingerprint of the entry, when recorded
        std::uint64_t name = 0;  // offset << 16 | length, in the name store
        std::uint32_t parent = none;
        std::uint32_t firstChild = 0;
        std::uint32_t childCount = 0;
        std::uint32_t flags = 0;
    };

    // One place of a file with several hard links: its inode and its node.
    struct LinkedFile {
        std::uint64_t inode = 0;
        std::uint32_t node = 0;
    };

    // A child that appendChildren gives a folder: a node of the tree that comes with
    // everything below it (one that a move took out of its folder), under `name` when one is
    // given; or, with `from` none, a new entry whose size, leaf count, flags and fingerprint
    // are those of `fresh`.
    struct Arrival {
        std::uint32_t from = none;
        std::string_view name = {};
        Node fresh = {};
    };

    // A tree holding only its root node (index 0) for `rootUrl`, named after its last
    // component, with room for at most maxNodes nodes (besides what memory allows).
    static std::shared_ptr<DiskMapTree> create(std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable,
                                               std::uint32_t maxNodes = none);
    DiskMapTree(Key, std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable, std::uint32_t maxNodes);
    DiskMapTree(const DiskMapTree&) = delete;
    DiskMapTree& operator=(const DiskMapTree&) = delete;

    std::uint32_t serial() const { return serial_; }
    const std::filesystem::path& rootUrl() const { return rootUrl_; }
    // The scanned folder as it was when the scan began (null for a tree of a file).
    const std::shared_ptr<const platform::ScanRoot>& scanRoot() const { return scanRoot_; }
    void setScanRoot(std::shared_ptr<const platform::ScanRoot> root) { scanRoot_ = std::move(root); }
    FSEntity root() const { return FSEntity(shared_from_this(), 0); }
    // The node with this id; null when the id is of another tree, or the node (or a folder
    // above it) was moved to the Trash.
    FSEntity entity(FSEntityId id) const;
    std::size_t nodeCount() const;
    // Where a node is now: itself, or the place it was moved to to make room in its folder.
    std::uint32_t current(std::uint32_t index) const;
    // True when the tree ran out of room and the scan stopped early.
    bool truncated() const { return truncated_.load(); }
    void markTruncated() { truncated_.store(true); }
    // Bytes held by the node and name stores.
    std::size_t memoryUsed() const;

    // --- Building (thread-safe) ---
    // Index of `count` new zeroed nodes in a row, or none when the store is full.
    std::uint32_t allocateNodes(std::uint32_t count);
    // Room for `bytes` of names; returns the offset, or npos.
    std::size_t allocateNameBytes(std::size_t bytes);
    char* nameData(std::size_t offset) { return names_.data() + offset; }
    static std::uint64_t nameRef(std::size_t offset, std::size_t length) { return (std::uint64_t(offset) << 16) | length; }
    Node& node(std::uint32_t index) { return nodes()[index]; }
    // Records the entry the scan saw at a node.
    void record(std::uint32_t index, const platform::EntryIdentity& identity);
    // The places of the files with several hard links, sorted by inode, each file counted at
    // its first place in depth-first order (the scanner hands them over once it has counted).
    void setLinkedFiles(std::vector<LinkedFile> files) { linkedFiles_ = std::move(files); }
    const std::vector<LinkedFile>& linkedFiles() const { return linkedFiles_; }
    // Adds every folder's size and leaf count to its parent, bottom up. Call once after the
    // last node was written; relies on children being added after their parent.
    void finishTotals();

    // --- Reading ---
    const Node& node(std::uint32_t index) const { return nodes()[index]; }
    std::string_view name(std::uint32_t index) const;
    std::filesystem::path path(std::uint32_t index) const;
    // What a move to the Trash needs to find the node's entry again: the scan's root, the
    // names down to the node and its fingerprint. Empty for the root itself.
    platform::ListedItem listing(std::uint32_t index) const;
    std::vector<FSEntity> children(std::uint32_t index) const;
    bool hasChildren(std::uint32_t index) const;
    // The deepest node on the way from the root to `path`, following its names one by one
    // (lexically: no link is resolved): the node of `path` itself when the tree holds it.
    // `rest` gets the names below that node that the tree does not hold. none when `path`
    // does not lie at or below the root.
    std::uint32_t deepestOnTheWay(const std::filesystem::path& path, std::filesystem::path* rest = nullptr) const;

    // --- Editing (after the scan) ---
    // Makes `children` the folder's children. It must list current children of the folder,
    // in their order; the others leave the tree (they keep their parent, as an id they are
    // no longer found), and their sizes and leaf counts are taken off the folder and every
    // folder above it (a folder's own blocks stay). Returns false and changes nothing for any
    // other list.
    bool setChildren(FSEntityId folder, std::span<const FSEntityId> children);
    // Adds bytes and leaves to a node and to every folder above it; negative counts take off.
    void adjust(std::uint32_t index, std::int64_t bytes, std::int64_t leaves);
    // Gives a folder more children, after the ones it has: returns the index of the first
    // (the others follow it in order), or none when the store has no room (nothing changes
    // then). A node that comes here leaves its old index, which finds nothing any more. To
    // make room, the folder's present children may move to another place in the store: their
    // old ids keep finding them. Sizes and leaf counts are left as they were (see adjust).
    std::uint32_t appendChildren(std::uint32_t folder, std::span<const Arrival> arrivals);
    // Counts each file with several links once again after nodes moved: in every group of
    // places of one file that has a place at or below one of `moved` (nodes that left the tree
    // or came to a new place in it), the first place in depth-first order that is in the tree
    // takes the file's size and the others 0, and the folders above them follow.
    void recountLinkedFiles(std::span<const std::uint32_t> moved);

private:
    Node* nodes() const { return reinterpret_cast<Node*>(nodes_.data()); }
    // The nodes from the root down to `index`.
    std::vector<std::uint32_t> chain(std::uint32_t index) const;
    // True when neither the node nor a folder above it left the tree.
    bool inTree(std::uint32_t index) const;
    // Writes a copy of node `from` at `to`, under `parent`, and points its children at it.
    void copyNode(std::uint32_t from, std::uint32_t to, std::uint32_t parent);

    std::uint32_t serial_;
    std::filesystem::path rootUrl_;
    std::shared_ptr<const platform::ScanRoot> scanRoot_;
    GrowableRegion nodes_;
    GrowableRegion names_;
    std::atomic<bool> truncated_{false};
    std::uint32_t maxNodes_;
    std::atomic<std::uint64_t> nodesTaken_{0};
    std::vector<LinkedFile> linkedFiles_;
    // Edits after the scan: the new index of every child moved to make room in its folder,
    // and the room each folder that was given children has in its block.
    std::unordered_map<std::uint32_t, std::uint32_t> movedTo_;
    std::unordered_map<std::uint32_t, std::uint32_t> room_;
};

static_assert(sizeof(DiskMapTree::Node) == 40);

}  // namespace ormelin::storage
