#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/clutter_item.h"

// The rules the Stash coordinator applies to its lists: Smart Select and what leaves the
// lists after a move to the Trash.
namespace ormelin::storage {

// Keep-newest: items are grouped by groupKey (an item without one only with items of the
// same id); in every group of two or more, all members but the newest by modification
// date are picked. An absent date counts as the most distant past; ties keep list order.
std::set<std::string> smartSelection(const std::vector<ClutterItem>& items);

// True when `path` is `moved` or lies inside it.
bool isSameOrInside(const std::filesystem::path& path, const std::filesystem::path& moved);

// Removes from every list the items that were moved away (or lay inside a moved folder),
// and the last member of a group whose other members moved: the copy the user kept has no
// copy left, so it is no duplicate (or similar image) any more. Everything else stays in
// place. Returns the ids of everything removed.
std::set<std::string> removeMoved(std::map<ClutterCategory, std::vector<ClutterItem>>& lists,
                                  const std::vector<std::filesystem::path>& moved);

// The folders listed in any category, in list order.
std::vector<ClutterItem> listedFolders(const std::map<ClutterCategory, std::vector<ClutterItem>>& lists);

// Those of `folders` that held something that moved (it lay inside them) and did not move
// themselves: what they take has changed. Each once, in order.
std::vector<ClutterItem> holdersOf(const std::vector<ClutterItem>& folders,
                                   const std::vector<std::filesystem::path>& moved);

// Gives every listed item whose id is in `sizes` that size; true when one changed.
bool setSizes(std::map<ClutterCategory, std::vector<ClutterItem>>& lists,
              const std::unordered_map<std::string, std::int64_t>& sizes);

}  // namespace ormelin::storage
