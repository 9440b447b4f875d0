#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <QString>

namespace ormelin::storage {

class DiskMapTree;

// Identity of one Disk Map node: the tree it belongs to and its place in that tree. An id
// never names a node of another tree, and looking up a node that was moved to the Trash
// finds nothing, so ids kept by screens and the navigation history cannot dangle.
struct FSEntityId {
    std::uint64_t value = 0;  // tree serial << 32 | node index; 0 is no node

    static FSEntityId make(std::uint32_t tree, std::uint32_t index)
    {
        return {(std::uint64_t(tree) << 32) | index};
    }
    std::uint32_t tree() const { return std::uint32_t(value >> 32); }
    std::uint32_t index() const { return std::uint32_t(value); }
    bool isNull() const { return value == 0; }

    // Opaque text form for QML; fromString gives a null id for anything else.
    QString toString() const { return QString::number(value); }
    static FSEntityId fromString(const QString& text);

    friend bool operator==(FSEntityId, FSEntityId) = default;
    friend auto operator<=>(FSEntityId, FSEntityId) = default;
};

// One node of a Disk Map folder tree, seen through the tree that owns it. A handle keeps its
// tree alive; a node moved to the Trash stays readable through an old handle, but the tree
// no longer lists it and its id no longer finds it. A node the tree moved to another place
// in its store (to make room in its folder) is read where it is now.
class FSEntity {
public:
    FSEntity() = default;
    FSEntity(std::shared_ptr<const DiskMapTree> tree, std::uint32_t index) : tree_(std::move(tree)), index_(index) {}

    bool isNull() const { return tree_ == nullptr; }
    explicit operator bool() const { return tree_ != nullptr; }

    FSEntityId id() const;
    // Location on disk, built from the root's location and the names on the way down.
    std::filesystem::path url() const;
    // Last path component as bytes (the whole path for a root such as "/").
    std::string_view name() const;
    QString displayName() const;
    bool isDirectory() const;
    bool isPurgeable() const;
    std::uint64_t size() const;
    std::int64_t leavesCount() const;
    // Files first, then folders, each group in listing order (nodes moved to the Trash left out).
    std::vector<FSEntity> children() const;
    bool hasChildren() const;
    FSEntity parent() const;  // null for the root

    const DiskMapTree* tree() const { return tree_.get(); }
    std::uint32_t index() const { return index_; }

    friend bool operator==(const FSEntity& a, const FSEntity& b) { return a.id() == b.id(); }

private:
    std::uint32_t at() const;

    std::shared_ptr<const DiskMapTree> tree_;
    std::uint32_t index_ = 0;
};

}  // namespace ormelin::storage

template <>
struct std::hash<ormelin::storage::FSEntityId> {
    std::size_t operator()(ormelin::storage::FSEntityId id) const noexcept { return std::hash<std::uint64_t>()(id.value); }
};
