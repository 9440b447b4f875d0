/*
 * Reads one node of a DiskMapTree through a shared handle. Every accessor gives an empty value for
 * a null handle and looks the node up by at(), which asks the tree where the stored index lives
 * now.
 */
#include "storage/fs_entity.h"

#include "platform/decoded_name.h"
#include "storage/disk_map_tree.h"

namespace ormelin::storage {

FSEntityId FSEntityId::fromString(const QString& text)
{
    // Text that is not a number gives the null id.
    bool ok = false;
    const auto value = text.toULongLong(&ok);
    return ok ? FSEntityId{value} : FSEntityId{};
}

std::uint32_t FSEntity::at() const
{
    // Called only after tree_ has been checked.
    return tree_->current(index_);
}

FSEntityId FSEntity::id() const
{
    // Built from the stored index rather than at(), so the id stays the same when the node moves
    // in its store.
    return tree_ ? FSEntityId::make(tree_->serial(), index_) : FSEntityId{};
}

std::filesystem::path FSEntity::url() const
{
    return tree_ ? tree_->path(at()) : std::filesystem::path();
}

std::string_view FSEntity::name() const
{
    return tree_ ? tree_->name(at()) : std::string_view();
}

QString FSEntity::displayName() const
{
    return platform::decodedName(std::filesystem::path(name()));
}

bool FSEntity::isDirectory() const
{
    return tree_ && (tree_->node(at()).flags & DiskMapTree::directory);
}

bool FSEntity::isPurgeable() const
{
    return tree_ && (tree_->node(at()).flags & DiskMapTree::purgeable);
}

std::uint64_t FSEntity::size() const
{
    return tree_ ? tree_->node(at()).size : 0;
}

std::int64_t FSEntity::leavesCount() const
{
    return tree_ ? tree_->node(at()).leaves : 0;
}

std::vector<FSEntity> FSEntity::children() const
{
    return tree_ ? tree_->children(at()) : std::vector<FSEntity>();
}

bool FSEntity::hasChildren() const
{
    return tree_ && tree_->hasChildren(at());
}

FSEntity FSEntity::parent() const
{
    if (!tree_)
        return {};
    const auto p = tree_->node(at()).parent;
    return p == DiskMapTree::none ? FSEntity() : FSEntity(tree_, p);
}

}  // namespace ormelin::storage
