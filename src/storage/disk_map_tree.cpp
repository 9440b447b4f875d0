#include "storage/disk_map_tree.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ormelin::storage {

namespace {

std::atomic<std::uint32_t> nextSerial{1};

// Room for about 850 million nodes and 32 GiB of names; only what is used is committed.
constexpr std::size_t nodeReservation = std::size_t(32) << 30;
constexpr std::size_t nameReservation = std::size_t(32) << 30;

}  // namespace

std::shared_ptr<DiskMapTree> DiskMapTree::create(std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable,
                                                 std::uint32_t maxNodes)
{
    return std::make_shared<DiskMapTree>(Key{}, std::move(rootUrl), rootIsDirectory, rootPurgeable, maxNodes);
}

DiskMapTree::DiskMapTree(Key, std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable,
                         std::uint32_t maxNodes)
    : serial_(nextSerial.fetch_add(1)), rootUrl_(std::move(rootUrl)), nodes_(nodeReservation),
      names_(nameReservation), maxNodes_(maxNodes)
{
    std::string rootName = rootUrl_.filename().native();
    if (rootName.empty())
        rootName = rootUrl_.native();
    rootName.resize(std::min<std::size_t>(rootName.size(), 0xffff));
    const auto index = allocateNodes(1);
    const auto offset = allocateNameBytes(rootName.size());
    if (index == none || offset == GrowableRegion::npos) {
        truncated_ = true;
        return;
    }
    std::memcpy(nameData(offset), rootName.data(), rootName.size());
    Node& root = node(index);
    root.name = nameRef(offset, rootName.size());
    root.parent = none;
    root.flags = (rootIsDirectory ? directory : 0) | (rootPurgeable ? purgeable : 0);
}

FSEntity DiskMapTree::entity(FSEntityId id) const
{
    if (id.tree() != serial_ || id.index() >= nodeCount())
        return {};
    for (std::uint32_t i = id.index(); i != none; i = node(i).parent) {
        if (node(i).flags & trashed)
            return {};
    }
    return FSEntity(shared_from_this(), id.index());
}

std::size_t DiskMapTree::nodeCount() const
{
    return nodes_.size() / sizeof(Node);
}

std::size_t DiskMapTree::memoryUsed() const
{
    return nodes_.size() + names_.size();
}

std::uint32_t DiskMapTree::allocateNodes(std::uint32_t count)
{
    if (nodesTaken_.fetch_add(count) + count > maxNodes_)
        return none;
    const auto offset = nodes_.allocate(std::size_t(count) * sizeof(Node));
    if (offset == GrowableRegion::npos || offset / sizeof(Node) + count >= none)
        return none;
    return std::uint32_t(offset / sizeof(Node));
}

std::size_t DiskMapTree::allocateNameBytes(std::size_t bytes)
{
    const auto offset = names_.allocate(bytes);
    if (offset != GrowableRegion::npos && offset + bytes >= (std::size_t(1) << 48))
        return GrowableRegion::npos;
    return offset;
}

void DiskMapTree::finishTotals()
{
    const auto count = std::uint32_t(nodeCount());
    Node* all = nodes();
    for (std::uint32_t i = count; i-- > 1;) {
        const Node& n = all[i];
        if ((n.flags & directory) && n.parent != none) {
            all[n.parent].size += n.size;
            all[n.parent].leaves += n.leaves;
        }
    }
}

std::string_view DiskMapTree::name(std::uint32_t index) const
{
    const auto ref = node(index).name;
    return std::string_view(names_.data() + (ref >> 16), std::size_t(ref & 0xffff));
}

void DiskMapTree::record(std::uint32_t index, const platform::EntryIdentity& identity)
{
    Node& n = node(index);
    n.fingerprint = platform::EntryFingerprint::of(identity).value;
    n.flags |= recorded;
}

platform::ListedItem DiskMapTree::listing(std::uint32_t index) const
{
    if (!scanRoot_ || index == 0 || index >= nodeCount())
        return {};
    std::vector<std::uint32_t> chain;
    for (std::uint32_t i = index; i != 0 && i != none; i = node(i).parent)
        chain.push_back(i);
    std::filesystem::path relative;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        relative /= std::filesystem::path(std::string(name(*it)));
    platform::ListedItem item{.root = scanRoot_, .relative = std::move(relative), .recorded = {}};
    if (node(index).flags & recorded)
        item.recorded = platform::EntryFingerprint{node(index).fingerprint};
    return item;
}

std::filesystem::path DiskMapTree::path(std::uint32_t index) const
{
    std::vector<std::uint32_t> chain;
    for (std::uint32_t i = index; i != 0 && i != none; i = node(i).parent)
        chain.push_back(i);
    std::string result = rootUrl_.native();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (result.empty() || result.back() != '/')
            result.push_back('/');
        result.append(name(*it));
    }
    return std::filesystem::path(std::move(result));
}

std::vector<FSEntity> DiskMapTree::children(std::uint32_t index) const
{
    std::vector<FSEntity> result;
    const Node& n = node(index);
    result.reserve(n.childCount);
    const auto self = shared_from_this();
    for (std::uint32_t i = n.firstChild; i < n.firstChild + n.childCount; ++i) {
        if (!(node(i).flags & trashed))
            result.emplace_back(self, i);
    }
    return result;
}

bool DiskMapTree::hasChildren(std::uint32_t index) const
{
    const Node& n = node(index);
    for (std::uint32_t i = n.firstChild; i < n.firstChild + n.childCount; ++i) {
        if (!(node(i).flags & trashed))
            return true;
    }
    return false;
}

std::uint32_t DiskMapTree::deepestOnTheWay(const std::filesystem::path& path, std::filesystem::path* rest) const
{
    const auto relative = path.lexically_normal().lexically_relative(rootUrl_.lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        return none;
    std::uint32_t at = 0;
    auto component = relative.begin();
    for (; component != relative.end(); ++component) {
        if (component->empty() || *component == ".")
            continue;
        const Node& n = node(at);
        std::uint32_t found = none;
        for (std::uint32_t i = n.firstChild; i < n.firstChild + n.childCount && found == none; ++i) {
            if (!(node(i).flags & trashed) && name(i) == component->native())
                found = i;
        }
        if (found == none)
            break;
        at = found;
    }
    if (rest) {
        rest->clear();
        for (; component != relative.end(); ++component)
            *rest /= *component;
    }
    return at;
}

void DiskMapTree::addToFolder(std::uint32_t index, std::int64_t bytes)
{
    for (std::uint32_t i = index; i != none; i = node(i).parent)
        node(i).size = std::uint64_t(std::max<std::int64_t>(std::int64_t(node(i).size) + bytes, 0));
}

bool DiskMapTree::setChildren(FSEntityId folder, std::span<const FSEntityId> list)
{
    const FSEntity f = entity(folder);
    if (!f)
        return false;
    const Node& n = node(f.index());
    // The list must be a subsequence of the current children.
    std::uint32_t next = n.firstChild;
    const std::uint32_t end = n.firstChild + n.childCount;
    for (auto id : list) {
        if (id.tree() != serial_)
            return false;
        while (next < end && (next != id.index() || (node(next).flags & trashed)))
            ++next;
        if (next == end)
            return false;
        ++next;
    }
    std::size_t kept = 0;
    std::uint64_t goneSize = 0;
    std::int64_t goneLeaves = 0;
    for (std::uint32_t i = n.firstChild; i < end; ++i) {
        Node& child = node(i);
        if (child.flags & trashed)
            continue;
        if (kept < list.size() && list[kept].index() == i) {
            child.parent = f.index();
            ++kept;
        } else {
            child.flags |= trashed;
            goneSize += child.size;
            goneLeaves += child.leaves;
        }
    }
    for (std::uint32_t i = f.index(); i != none; i = node(i).parent) {
        node(i).size -= goneSize;
        node(i).leaves -= goneLeaves;
    }
    return true;
}

}  // namespace ormelin::storage
