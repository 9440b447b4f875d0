/*
 * Computes sizes, selection states, selected locations and item counts over JunkNode trees by
 * recursing down to the leaves; only selected, unexcluded leaves count for a clean. Kind names map
 * to enum values by their position in one table. The list helpers add up each per-node value over
 * the top-level nodes in order.
 */
#include "cleanup/engine/junk_node.h"

#include "platform/trash.h"

#include <array>

namespace ormelin::cleanup {

namespace {

// Indexed by Kind's underlying value, so the order must match the enum's declaration order and the
// count must match its number of cases.
constexpr std::array<std::string_view, 13> kindNames = {
    "appCache",          "systemLog",         "trashItem",          "mailAttachment",
    "xcodeDerivedData",  "xcodeArchive",      "xcodeDeviceSupport", "xcodeSimulatorCache",
    "brokenPref",        "leftoverInstaller", "browserCache",       "largeOldDownload",
    "languageFile",
};

// An excluded leaf never counts toward bytes, locations or items, even when it is selected.
bool countsForClean(const JunkNode& leaf)
{
    return leaf.isSelected && !leaf.isExcludedByRule;
}

}  // namespace

std::int64_t JunkNode::totalBytes() const
{
    std::int64_t total = sizeBytes;
    for (const auto& child : children)
        total += child.totalBytes();
    return total;
}

std::int64_t JunkNode::selectedBytes() const
{
    // Only leaves contribute, so an inner node's own sizeBytes is ignored here, unlike in
    // totalBytes.
    if (isLeaf())
        return countsForClean(*this) ? sizeBytes : 0;
    std::int64_t total = 0;
    for (const auto& child : children)
        total += child.selectedBytes();
    return total;
}

SelectionState JunkNode::selectionState() const
{
    if (isLeaf())
        return isSelected ? SelectionState::checked : SelectionState::unchecked;
    // An inner node is checked when every child is checked, unchecked when no child is marked, and
    // partial otherwise; one checked child and one unchecked child give partial. Exclusion is not
    // considered.
    bool allChecked = true;
    bool anyMarked = false;
    for (const auto& child : children) {
        auto state = child.selectionState();
        if (state != SelectionState::checked)
            allChecked = false;
        if (state != SelectionState::unchecked)
            anyMarked = true;
    }
    if (allChecked)
        return SelectionState::checked;
    return anyMarked ? SelectionState::partial : SelectionState::unchecked;
}

std::vector<std::filesystem::path> JunkNode::selectedURLs() const
{
    std::vector<std::filesystem::path> urls;
    forEachLeaf([&](const JunkNode& leaf) {
        if (countsForClean(leaf))
            urls.push_back(leaf.url);
    });
    return urls;
}

void JunkNode::setSelected(bool selected)
{
    // Uses an explicit stack instead of recursion; every visited node is reset, so every exclusion
    // in the subtree is lifted.
    std::vector<JunkNode*> pending{this};
    while (!pending.empty()) {
        JunkNode* node = pending.back();
        pending.pop_back();
        node->isSelected = selected;
        node->isExcludedByRule = false;
        for (auto& child : node->children)
            pending.push_back(&child);
    }
}

std::int64_t JunkNode::selectedItemCount(CleanMethod method) const
{
    std::int64_t count = 0;
    forEachLeaf([&](const JunkNode& leaf) {
        if (!countsForClean(leaf))
            return;
        switch (method) {
        case CleanMethod::moveToTrash:
            ++count;
            break;
        case CleanMethod::emptyTrashFolders:
            // When Trash folders are emptied, a leaf counts the entries the scan measured, or
            // nothing if there is no measurement.
            count += leaf.trashContents ? leaf.trashContents->itemCount() : 0;
            break;
        }
    });
    return count;
}

void JunkNode::forEachLeaf(const std::function<void(const JunkNode&)>& visit) const
{
    if (isLeaf()) {
        visit(*this);
        return;
    }
    for (const auto& child : children)
        child.forEachLeaf(visit);
}

std::string_view kindName(JunkNode::Kind kind)
{
    return kindNames[static_cast<std::size_t>(kind)];
}

std::optional<JunkNode::Kind> junkNodeKindFromName(std::string_view name)
{
    // A linear search; an unknown name gives nullopt.
    for (std::size_t i = 0; i < kindNames.size(); ++i)
        if (kindNames[i] == name)
            return static_cast<JunkNode::Kind>(i);
    return std::nullopt;
}

std::int64_t totalBytes(const std::vector<JunkNode>& nodes)
{
    std::int64_t total = 0;
    for (const auto& node : nodes)
        total += node.totalBytes();
    return total;
}

std::int64_t selectedBytes(const std::vector<JunkNode>& nodes)
{
    std::int64_t total = 0;
    for (const auto& node : nodes)
        total += node.selectedBytes();
    return total;
}

std::int64_t selectedItemCount(const std::vector<JunkNode>& nodes, CleanupCategory category)
{
    std::int64_t count = 0;
    // The category's clean method is looked up again for each node.
    for (const auto& node : nodes)
        count += node.selectedItemCount(describe(category).clean);
    return count;
}

std::vector<std::filesystem::path> selectedURLs(const std::vector<JunkNode>& nodes)
{
    std::vector<std::filesystem::path> urls;
    for (const auto& node : nodes) {
        auto more = node.selectedURLs();
        // Each node's locations are moved onto the end, keeping node order and then depth-first
        // leaf order.
        urls.insert(urls.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return urls;
}

}  // namespace ormelin::cleanup
