#pragma once

#include <QUuid>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleanup/engine/cleanup_category.h"
#include "cleanup/engine/selection_state.h"
#include "platform/listed_item.h"
#include "platform/walker.h"

namespace ormelin::platform {
struct TrashContents;
}

namespace ormelin::cleanup {

// One reviewable item or group of items of a junk scan. A node without children is a
// leaf; only leaves carry a size of their own, a selection and a location a clean moves.
// Nodes are plain values, copied freely between threads; two nodes are equal when their
// ids are, whatever else they hold.
struct JunkNode {
    enum class Kind {
        appCache,
        systemLog,
        trashItem,
        mailAttachment,
        xcodeDerivedData,
        xcodeArchive,
        xcodeDeviceSupport,
        xcodeSimulatorCache,
        brokenPref,
        leftoverInstaller,
        browserCache,
        largeOldDownload,
        languageFile,
    };

    QUuid id = QUuid::createUuid();
    std::filesystem::path url = {};        // for a leaf, what a clean moves to the Trash
    std::string displayName = {};          // UTF-8 text for the review row
    std::optional<std::string> bundleID = {};
    Kind kind = Kind::appCache;
    std::int64_t sizeBytes = 0;            // own size; 0 for an inner node
    std::chrono::system_clock::time_point mtime = {};
    std::vector<JunkNode> children = {};
    bool isSelected = false;
    bool isExcludedByRule = false;
    // For a Trash folder (the Trash Bins' leaves, kind trashItem): its entries as the scan
    // measured them. A clean removes these and nothing that reached the Trash after the scan.
    std::shared_ptr<const platform::TrashContents> trashContents = {};
    // For a leaf: where the scan found it and what it was. A clean moves this very item or
    // leaves it; a leaf without a record (made by hand) is moved as its url names it now.
    platform::ListedItem listing = {};
    // For a leaf: the files in it (or it itself) with other links whose blocks its size
    // counts. The scan engine counts each such file once across the whole scan.
    std::vector<platform::LinkedFile> linkedFiles = {};

    bool isLeaf() const { return children.empty(); }

    // Own size plus the totals of the children.
    std::int64_t totalBytes() const;
    // Bytes a clean would take: selected, unexcluded leaves only.
    std::int64_t selectedBytes() const;
    SelectionState selectionState() const;
    // Locations of the selected, unexcluded leaves, depth first in child order.
    std::vector<std::filesystem::path> selectedURLs() const;
    // How many items a clean by `method` would take: a selected, unexcluded leaf counts one;
    // for Trash folders emptied, each entry the scan measured in the folder.
    std::int64_t selectedItemCount(CleanMethod method) const;

    // Selects or deselects the node and its whole subtree, lifting every exclusion in it.
    void setSelected(bool selected);

    // Calls visit for every leaf of the subtree, depth first.
    void forEachLeaf(const std::function<void(const JunkNode&)>& visit) const;

    friend bool operator==(const JunkNode& a, const JunkNode& b) { return a.id == b.id; }
};

// "appCache", "systemLog", … (the case names).
std::string_view kindName(JunkNode::Kind kind);
std::optional<JunkNode::Kind> junkNodeKindFromName(std::string_view name);

// Values of a list of top-level nodes, in list order.
std::int64_t totalBytes(const std::vector<JunkNode>& nodes);
std::int64_t selectedBytes(const std::vector<JunkNode>& nodes);
std::vector<std::filesystem::path> selectedURLs(const std::vector<JunkNode>& nodes);
// The items a clean of the category would take (JunkNode::selectedItemCount with its clean
// method).
std::int64_t selectedItemCount(const std::vector<JunkNode>& nodes, CleanupCategory category);

}  // namespace ormelin::cleanup

template <>
struct std::hash<ormelin::cleanup::JunkNode> {
    std::size_t operator()(const ormelin::cleanup::JunkNode& node) const noexcept
    {
        return qHash(node.id);
    }
};
