#pragma once

// Disk Map trees built in memory, shaped by a declaration, for the ring chart and explorer
// tests: {"name", size} is a file, {"name", {children…}} a folder (its size the sum of its
// children's).

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/disk_map_tree.h"
#include "storage/fs_entity.h"

namespace ormelin::screens::storage::test {

struct Node {
    std::string name;
    std::uint64_t size = 0;
    std::vector<Node> children;
    bool folder = false;

    Node(std::string n, std::uint64_t s) : name(std::move(n)), size(s) {}
    Node(std::string n, std::vector<Node> c) : name(std::move(n)), children(std::move(c)), folder(true) {}
};

inline std::shared_ptr<ormelin::storage::DiskMapTree> memoryTree(const Node& root, const std::string& rootPath = "/m")
{
    using ormelin::storage::DiskMapTree;
    auto tree = DiskMapTree::create(rootPath, true, true);
    auto setName = [&](std::uint32_t index, const std::string& name) {
        const auto offset = tree->allocateNameBytes(name.size());
        std::memcpy(tree->nameData(offset), name.data(), name.size());
        tree->node(index).name = DiskMapTree::nameRef(offset, name.size());
    };
    // Breadth first, so every folder's children sit together after it.
    std::deque<std::pair<const Node*, std::uint32_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [spec, index] = pending.front();
        pending.pop_front();
        if (spec->children.empty())
            continue;
        const auto first = tree->allocateNodes(std::uint32_t(spec->children.size()));
        tree->node(index).firstChild = first;
        tree->node(index).childCount = std::uint32_t(spec->children.size());
        for (std::size_t i = 0; i < spec->children.size(); ++i) {
            const Node& child = spec->children[i];
            const auto at = first + std::uint32_t(i);
            auto& node = tree->node(at);
            node.parent = index;
            node.flags = DiskMapTree::purgeable | (child.folder ? DiskMapTree::directory : 0);
            setName(at, child.name);
            if (!child.folder) {
                node.size = child.size;
                node.leaves = 1;
                tree->node(index).size += child.size;
                tree->node(index).leaves += 1;
            } else {
                pending.emplace_back(&child, at);
            }
        }
    }
    tree->finishTotals();
    return tree;
}

// The entity reached from `node` by child names (null when a name is missing).
inline ormelin::storage::FSEntity descend(ormelin::storage::FSEntity node,
                                          std::initializer_list<std::string_view> names)
{
    for (auto name : names) {
        ormelin::storage::FSEntity next;
        for (const auto& child : node.children()) {
            if (child.name() == name)
                next = child;
        }
        node = next;
    }
    return node;
}

// The entity reached from the root by child names.
inline ormelin::storage::FSEntity at(const std::shared_ptr<ormelin::storage::DiskMapTree>& tree,
                                     std::initializer_list<std::string_view> names)
{
    return descend(tree->root(), names);
}

}  // namespace ormelin::screens::storage::test
