/*
 * Keeps the nodes of a scan in one growable store indexed by 32-bit numbers, and their names in a
 * second store, addressed by a packed offset and length. During the scan, threads take nodes and
 * name bytes with allocateNodes and allocateNameBytes; finishTotals then adds folder totals bottom
 * up. Ids are resolved through the tree's serial, the movedTo_ map and a walk up the parents that
 * looks for the trashed flag. After the scan, setChildren takes children out and appendChildren
 * puts nodes in, moving a folder's children to a larger block when needed. adjust and
 * recountLinkedFiles then bring the sizes back in line.
 */
#include "storage/disk_map_tree.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_set>

namespace ormelin::storage {

namespace {

// Starts at 1 and is atomic, so trees made on different threads still get distinct serials; entity
// and setChildren reject ids whose serial is another tree's.
std::atomic<std::uint32_t> nextSerial{1};

// Room for about 850 million nodes and 32 GiB of names; only what is used is committed.
constexpr std::size_t nodeReservation = std::size_t(32) << 30;
constexpr std::size_t nameReservation = std::size_t(32) << 30;

}  // namespace

std::shared_ptr<DiskMapTree> DiskMapTree::create(std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable,
                                                 std::uint32_t maxNodes)
{
    // Key is private, so only create can call the constructor; make_shared keeps shared_from_this
    // usable for the FSEntity values the tree hands out.
    return std::make_shared<DiskMapTree>(Key{}, std::move(rootUrl), rootIsDirectory, rootPurgeable, maxNodes);
}

DiskMapTree::DiskMapTree(Key, std::filesystem::path rootUrl, bool rootIsDirectory, bool rootPurgeable,
                         std::uint32_t maxNodes)
    : serial_(nextSerial.fetch_add(1)), rootUrl_(std::move(rootUrl)), nodes_(nodeReservation),
      names_(nameReservation), maxNodes_(maxNodes)
{
    // For "/" or a path with a trailing slash the filename is empty, so the whole path becomes the
    // root's name.
    std::string rootName = rootUrl_.filename().native();
    if (rootName.empty())
        rootName = rootUrl_.native();
    // nameRef packs the length into the low 16 bits, so longer names are cut to 65535 bytes.
    rootName.resize(std::min<std::size_t>(rootName.size(), 0xffff));
    const auto index = allocateNodes(1);
    const auto offset = allocateNameBytes(rootName.size());
    // With maxNodes 0 the root itself gets no node, and the tree is only marked truncated.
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
    // An old id may point at a slot whose node was moved to a new block; current follows the move
    // before the trashed check.
    const auto index = current(id.index());
    if (!inTree(index))
        return {};
    return FSEntity(shared_from_this(), index);
}

std::uint32_t DiskMapTree::current(std::uint32_t index) const
{
    // Moves can chain: a child moved 5→20 and later 20→40 is found at 40.
    for (auto to = movedTo_.find(index); to != movedTo_.end(); to = movedTo_.find(index))
        index = to->second;
    return index;
}

bool DiskMapTree::inTree(std::uint32_t index) const
{
    for (std::uint32_t i = index; i != none; i = node(i).parent) {
        if (node(i).flags & trashed)
            return false;
    }
    return true;
}

std::vector<std::uint32_t> DiskMapTree::chain(std::uint32_t index) const
{
    std::vector<std::uint32_t> out;
    for (auto i = index; i != none; i = node(i).parent)
        out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

std::size_t DiskMapTree::nodeCount() const
{
    return nodes_.size() / sizeof(Node);
}

std::size_t DiskMapTree::memoryUsed() const
{
    return nodes_.size() + names_.size() + linkedFiles_.capacity() * sizeof(LinkedFile);
}

std::uint32_t DiskMapTree::allocateNodes(std::uint32_t count)
{
    // The sum is taken in 64 bits, so a maxNodes of none cannot overflow the comparison.
    if (nodesTaken_.fetch_add(count) + count > maxNodes_)
        return none;
    const auto offset = nodes_.allocate(std::size_t(count) * sizeof(Node));
    // Keeps every index below none, since none marks "no node" throughout the tree.
    if (offset == GrowableRegion::npos || offset / sizeof(Node) + count >= none)
        return none;
    return std::uint32_t(offset / sizeof(Node));
}

std::size_t DiskMapTree::allocateNameBytes(std::size_t bytes)
{
    const auto offset = names_.allocate(bytes);
    // Offsets must fit in the 48 bits left above the 16-bit length in a name reference.
    if (offset != GrowableRegion::npos && offset + bytes >= (std::size_t(1) << 48))
        return GrowableRegion::npos;
    return offset;
}

void DiskMapTree::finishTotals()
{
    const auto count = std::uint32_t(nodeCount());
    Node* all = nodes();
    // Goes from the last index down to 1, so each folder's total is complete before it is added to
    // its parent. The root has no parent. Only folders are propagated, so each folder must already
    // hold its files' sizes and leaves when this runs.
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
    // The high 48 bits are the offset and the low 16 the length, as nameRef packs them.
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
    // Stops at the root, so the relative path leaves out the root's own name.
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
        // Avoids a double slash: with rootUrl "/" and a child "a" the path is "/a", not "//a".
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
        // Spare slots of a block are marked trashed too, so they never show up as children.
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
    // A path equal to the root gives ".", not empty, so it reaches the loop, skips ".", and
    // returns 0. An empty result means the path cannot be expressed relative to the root.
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
        // Example: with root /a holding b but no b/c, the path /a/b/c/d returns b's index, and
        // rest becomes "c/d".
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
        // List ids are compared by raw index, so they must name children at their present places,
        // not at old ones.
        while (next < end && (next != id.index() || (node(next).flags & trashed)))
            ++next;
        if (next == end)
            return false;
        ++next;
    }
    std::size_t kept = 0;
    std::uint64_t goneSize = 0;
    std::int64_t goneLeaves = 0;
    // Second pass: the list was checked above, so changes start only after it is known to be
    // valid.
    for (std::uint32_t i = n.firstChild; i < end; ++i) {
        Node& child = node(i);
        if (child.flags & trashed)
            continue;
        if (kept < list.size() && list[kept].index() == i) {
            // Kept children are pointed at the folder's present index, which may differ from the
            // id the caller gave.
            child.parent = f.index();
            ++kept;
        } else {
            child.flags |= trashed;
            goneSize += child.size;
            goneLeaves += child.leaves;
        }
    }
    // Only the children's totals come off, so the folder's own blocks stay counted.
    for (std::uint32_t i = f.index(); i != none; i = node(i).parent) {
        node(i).size -= goneSize;
        node(i).leaves -= goneLeaves;
    }
    return true;
}

void DiskMapTree::adjust(std::uint32_t index, std::int64_t bytes, std::int64_t leaves)
{
    for (std::uint32_t i = index; i != none; i = node(i).parent) {
        Node& n = node(i);
        // Clamped at 0, so a removal larger than the total leaves 0 instead of wrapping.
        n.size = std::uint64_t(std::max<std::int64_t>(std::int64_t(n.size) + bytes, 0));
        n.leaves = std::uint32_t(std::max<std::int64_t>(std::int64_t(n.leaves) + leaves, 0));
    }
}

void DiskMapTree::copyNode(std::uint32_t from, std::uint32_t to, std::uint32_t parent)
{
    Node& n = node(to);
    n = node(from);
    n.flags &= ~trashed;
    n.parent = parent;
    for (std::uint32_t c = n.firstChild; c < n.firstChild + n.childCount; ++c) {
        if (!(node(c).flags & trashed))
            node(c).parent = to;
    }
    // The spare room belongs to the node's block of children, so it moves with the node.
    if (const auto room = room_.find(from); room != room_.end()) {
        room_[to] = room->second;
        room_.erase(from);
    }
}

std::uint32_t DiskMapTree::appendChildren(std::uint32_t folder, std::span<const Arrival> arrivals)
{
    if (arrivals.empty() || folder >= nodeCount())
        return none;
    // Names first: when there is no room for them, nothing has changed yet.
    std::size_t nameBytes = 0;
    for (const auto& a : arrivals)
        nameBytes += std::min<std::size_t>(a.name.size(), 0xffff);
    const auto nameOffset = nameBytes > 0 ? allocateNameBytes(nameBytes) : 0;
    if (nameOffset == GrowableRegion::npos)
        return none;

    std::uint32_t present = node(folder).childCount;
    const auto room = room_.find(folder);
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;  // every node that came to a new index
    // present still counts trashed slots in the current block, so room is measured against the
    // whole block, not just the live children.
    if (room == room_.end() || room->second < std::size_t(present) + arrivals.size()) {
        // A block with room to spare, so that the next moves into this folder (a Trash's
        // files/ and info/ take one entry each) need no new block: the children in the tree
        // move there, and their old ids find them at their new place.
        const auto old = node(folder).firstChild;
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < present; ++i)
            kept += (node(old + i).flags & trashed) ? 0 : 1;
        const std::size_t wanted = std::size_t(kept) + arrivals.size();
        // Example: 3 live children and 1 arrival give wanted 4 and a block of 8: the 3 are copied
        // and slots 3 to 7 are marked spare, so the next 4 arrivals need no new block.
        const auto size = std::uint32_t(std::min<std::size_t>(std::max<std::size_t>(wanted * 2, 8), none - 1));
        // If the cap at none - 1 made the block smaller than wanted, the call fails instead of
        // overrunning it.
        const auto block = size < wanted ? none : allocateNodes(size);
        if (block == none)
            return none;
        std::uint32_t at = block;
        for (std::uint32_t i = 0; i < present; ++i) {
            if (node(old + i).flags & trashed)
                continue;
            copyNode(old + i, at, folder);
            node(old + i).flags |= trashed;
            // Old ids keep finding the child through current; renumbered is also used below to
            // update linkedFiles_.
            movedTo_[old + i] = at;
            renumbered[old + i] = at;
            ++at;
        }
        for (std::uint32_t i = kept; i < size; ++i) {
            node(block + i).parent = none;
            node(block + i).flags = trashed;
        }
        node(folder).firstChild = block;
        node(folder).childCount = present = kept;
        room_[folder] = size;
    }
    const std::uint32_t first = node(folder).firstChild + present;
    std::size_t nameAt = nameOffset;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        const auto& a = arrivals[i];
        const auto index = first + std::uint32_t(i);
        if (a.from != none) {
            // The copy has trashed cleared, so a node that setChildren took out becomes live here
            // while its old slot stays trashed.
            copyNode(a.from, index, folder);
            renumbered[a.from] = index;
        } else {
            Node& n = node(index);
            n = a.fresh;
            n.parent = folder;
            // A fresh entry never brings children, whatever `fresh` held.
            n.firstChild = 0;
            n.childCount = 0;
            n.flags &= ~trashed;
        }
        // Without a name, the arrival keeps the name copied from `from` or `fresh`.
        if (!a.name.empty()) {
            const auto length = std::min<std::size_t>(a.name.size(), 0xffff);
            std::memcpy(nameData(nameAt), a.name.data(), length);
            node(index).name = nameRef(nameAt, length);
            nameAt += length;
        }
    }
    node(folder).childCount = present + std::uint32_t(arrivals.size());
    if (!renumbered.empty()) {
        // Hard-link places follow their nodes to new indices, so recountLinkedFiles still finds
        // them.
        for (auto& linked : linkedFiles_) {
            if (const auto to = renumbered.find(linked.node); to != renumbered.end())
                linked.node = to->second;
        }
    }
    return first;
}

void DiskMapTree::recountLinkedFiles(std::span<const std::uint32_t> moved)
{
    if (linkedFiles_.empty() || moved.empty())
        return;
    const std::unordered_set<std::uint32_t> roots(moved.begin(), moved.end());
    const auto touched = [&](std::uint32_t index) {
        for (auto i = index; i != none; i = node(i).parent) {
            if (roots.count(i))
                return true;
        }
        return false;
    };
    // linkedFiles_ is sorted by inode, so each run of equal inodes is the set of places of one
    // file.
    for (std::size_t begin = 0, end = 0; begin < linkedFiles_.size(); begin = end) {
        end = begin + 1;
        while (end < linkedFiles_.size() && linkedFiles_[end].inode == linkedFiles_[begin].inode)
            ++end;
        bool any = false;
        for (auto i = begin; i < end && !any; ++i)
            any = touched(linkedFiles_[i].node);
        if (!any)
            continue;
        // The file's size stays with the place that held it, also one that left the tree.
        std::uint64_t size = 0;
        std::vector<std::pair<std::vector<std::uint32_t>, std::uint32_t>> places;
        for (auto i = begin; i < end; ++i) {
            const auto index = linkedFiles_[i].node;
            // The places that are not counted hold 0, so the largest size in the group is the
            // file's size.
            size = std::max(size, node(index).size);
            if (inTree(index))
                places.emplace_back(chain(index), index);
        }
        // Siblings sit side by side in their order, so depth-first order compares chains.
        std::sort(places.begin(), places.end());
        for (std::size_t p = 0; p < places.size(); ++p) {
            const auto index = places[p].second;
            // Example: a 4096-byte file at A (moved to the Trash) and at B: B gets 4096 and its
            // folders gain it through adjust. If no place is still in the tree, nothing changes.
            const std::uint64_t wanted = p == 0 ? size : 0;
            if (node(index).size != wanted)
                adjust(index, std::int64_t(wanted) - std::int64_t(node(index).size), 0);
        }
    }
}

}  // namespace ormelin::storage
