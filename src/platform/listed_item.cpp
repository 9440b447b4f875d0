/*
 * Records where a scan found an item, as a shared root plus a path below it, and later checks
 * whether the entry there now is that same item.
 */
#include "platform/listed_item.h"

#include <sys/stat.h>

#include <utility>

namespace ormelin::platform {

namespace fs = std::filesystem;

std::shared_ptr<const ScanRoot> ScanRoot::of(const fs::path& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return std::make_shared<const ScanRoot>(ScanRoot{.path = path, .device = st.st_dev, .inode = st.st_ino});
}

ListedItem ListedItem::below(std::shared_ptr<const ScanRoot> root, const fs::path& path, const FileInfo& info)
{
    if (!root)
        return {};
    auto relative = path.lexically_relative(root->path);
    // lexically_relative works on the text alone: the root itself gives ".", and a path outside it
    // starts with "..", so "/home/b" below root "/home/a" gives "../b".
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return {.root = std::move(root), .relative = std::move(relative), .recorded = EntryIdentity::of(info)};
}

bool ListedItem::matches(const FileInfo& now) const
{
    // With nothing recorded, any entry passes.
    if (std::holds_alternative<std::monostate>(recorded))
        return true;
    if (const auto* identity = std::get_if<EntryIdentity>(&recorded))
        return identity->matches(now);
    return std::get<EntryFingerprint>(recorded).matches(now);
}

fs::path ListedItem::path() const
{
    return root ? root->path / relative : fs::path();
}

bool operator==(const ListedItem& a, const ListedItem& b)
{
    // Two null roots count as equal.
    const bool sameRoot = a.root == b.root || (a.root && b.root && *a.root == *b.root);
    return sameRoot && a.relative == b.relative && a.recorded == b.recorded;
}

}  // namespace ormelin::platform
