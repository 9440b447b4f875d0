/*
 * Helpers over the per-category item lists, used for Smart Select and for following moves to the
 * Trash. smartSelection picks all but the newest member of each group; removeMoved drops every
 * listed item that is, or lies inside, a moved path and then drops members left alone in a group
 * that shrank; listedFolders and holdersOf find the listed folders above moved paths so they can
 * be measured again, and setSizes writes the new sizes back. Paths are compared as native text
 * with trailing slashes ignored, never resolved on disk.
 */
#include "storage/stash_selection.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace ormelin::storage {

std::set<std::string> smartSelection(const std::vector<ClutterItem>& items)
{
    std::unordered_map<std::string, std::vector<const ClutterItem*>> groups;
    // An item without a groupKey is keyed by its own id, so it normally forms a group of one and
    // is never picked.
    for (const auto& item : items)
        groups[item.groupKey.value_or(item.id)].push_back(&item);
    std::set<std::string> picked;
    for (auto& [key, members] : groups) {
        if (members.size() < 2)
            continue;
        // Newest first, undated members last; stable_sort keeps list order among equal dates. For
        // dates 3, none, 5 the order is 5, 3, none: the 5 stays and the other two are picked.
        std::stable_sort(members.begin(), members.end(), [](const ClutterItem* a, const ClutterItem* b) {
            // newest first; no date is older than any date
            if (!b->modified)
                return bool(a->modified);
            return a->modified && *a->modified > *b->modified;
        });
        for (std::size_t i = 1; i < members.size(); ++i)
            picked.insert(members[i]->id);
    }
    return picked;
}

bool isSameOrInside(const std::filesystem::path& path, const std::filesystem::path& moved)
{
    const auto& p = path.native();
    const auto& m = moved.native();
    // A text prefix test, then a boundary check so /a/bc does not count as inside /a/b: equal
    // length, a moved path ending in '/', or a '/' right after the prefix, as in /a/b/c.
    if (p.size() < m.size() || p.compare(0, m.size(), m) != 0)
        return false;
    return p.size() == m.size() || (!m.empty() && m.back() == '/') || p[m.size()] == '/';
}

namespace {

// A path without the slashes that may end it ("/" stays).
std::string_view trimmed(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// The folder that holds a path, as text; empty at the top.
std::string_view folderOf(std::string_view path)
{
    // For /a/b this gives /a, for /a it gives /, and for / or a path with no slash it gives empty,
    // which ends the walk in holdersOf.
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() <= 1)
        return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

std::vector<ClutterItem> listedFolders(const std::map<ClutterCategory, std::vector<ClutterItem>>& lists)
{
    std::vector<ClutterItem> folders;
    for (const auto& [category, list] : lists) {
        for (const auto& item : list) {
            // A folder listed in several categories is copied once per category; holdersOf drops
            // the repeats by id.
            if (item.isDirectory)
                folders.push_back(item);
        }
    }
    return folders;
}

bool setSizes(std::map<ClutterCategory, std::vector<ClutterItem>>& lists,
              const std::unordered_map<std::string, std::int64_t>& sizes)
{
    bool changed = false;
    for (auto& [category, list] : lists) {
        for (auto& item : list) {
            const auto found = sizes.find(item.id);
            // Every listed copy of an id in every category takes the new size; the result tells
            // whether any value actually differed.
            if (found != sizes.end() && item.sizeBytes != found->second) {
                item.sizeBytes = found->second;
                changed = true;
            }
        }
    }
    return changed;
}

std::vector<ClutterItem> holdersOf(const std::vector<ClutterItem>& folders,
                                   const std::vector<std::filesystem::path>& moved)
{
    // These views point into the strings of moved and folders, which must stay alive for the whole
    // call.
    std::unordered_set<std::string_view> movedPaths;
    for (const auto& m : moved)
        movedPaths.insert(trimmed(m.native()));
    // Every folder above a moved item held it.
    std::unordered_set<std::string_view> holding;
    for (const auto path : movedPaths) {
        for (auto folder = folderOf(path); !folder.empty(); folder = folderOf(folder)) {
            // Once an ancestor is in the set, all above it are too: for /a/b/c then /a/b/d, the
            // second walk stops at /a/b.
            if (!holding.insert(folder).second)
                break;  // and the folders above it are in already
        }
    }
    std::vector<ClutterItem> holders;
    std::unordered_set<std::string> taken;
    for (const auto& item : folders) {
        const auto path = trimmed(item.url.native());
        // A folder that was itself moved is not a holder, and taken keeps one copy per id.
        if (item.isDirectory && holding.contains(path) && !movedPaths.contains(path) && taken.insert(item.id).second)
            holders.push_back(item);
    }
    return holders;
}

std::set<std::string> removeMoved(std::map<ClutterCategory, std::vector<ClutterItem>>& lists,
                                  const std::vector<std::filesystem::path>& moved)
{
    std::set<std::string> removed;
    // Each item looks up its own path and the folders above it, so thousands of moved
    // items cost one pass over the lists, not one pass per moved item.
    std::unordered_set<std::string_view> movedPaths;
    for (const auto& m : moved) {
        std::string_view text = m.native();
        // Trailing slashes are dropped, as on the item side, so /a/ and /a match.
        while (text.size() > 1 && text.back() == '/')
            text.remove_suffix(1);
        movedPaths.insert(text);
    }
    auto wasMoved = [&](const ClutterItem& item) {
        std::string_view path = item.url.native();
        while (path.size() > 1 && path.back() == '/')
            path.remove_suffix(1);
        // Walks up from the item's own path, checking each ancestor against the moved set, so one
        // lookup per level replaces a scan of all moved paths.
        for (;;) {
            if (movedPaths.contains(path))
                return true;
            const auto slash = path.rfind('/');
            if (slash == std::string_view::npos)
                return false;
            // For /x the last check is "/"; a path without any slash stops after checking itself.
            if (slash == 0)
                return path.size() > 1 && movedPaths.contains("/");
            path = path.substr(0, slash);
        }
    };
    for (auto& [category, list] : lists) {
        std::unordered_set<std::string> shrunk;  // groups that lost a member
        // This first pass takes out what moved and notes each group that lost a member in this
        // category.
        std::erase_if(list, [&](const ClutterItem& item) {
            if (!wasMoved(item))
                return false;
            removed.insert(item.id);
            if (item.groupKey)
                shrunk.insert(*item.groupKey);
            return true;
        });
        if (shrunk.empty())
            continue;
        // A group left with one member is no group: that file has no copy (or look-alike)
        // any more, and leaves the list.
        std::unordered_map<std::string, int> members;
        for (const auto& item : list)
            if (item.groupKey && shrunk.contains(*item.groupKey))
                ++members[*item.groupKey];
        // Only groups that shrank are checked, so a group that was already single stays. For three
        // copies with two moved, the third is removed too and its id is added to the result.
        std::erase_if(list, [&](const ClutterItem& item) {
            if (!item.groupKey || !shrunk.contains(*item.groupKey) || members[*item.groupKey] > 1)
                return false;
            removed.insert(item.id);
            return true;
        });
    }
    // The ids cover both moved items and members removed for being left alone in their group.
    return removed;
}

}  // namespace ormelin::storage
