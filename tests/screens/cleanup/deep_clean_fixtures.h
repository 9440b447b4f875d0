#pragma once

// Small junk trees for the Deep Clean view-model tests.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cleanup/engine/cleanup_state.h"
#include "cleanup/engine/junk_node.h"
#include "cleanup/engine/scan_engine.h"

namespace ormelin::screens::cleanup::test {

using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupState;
using ormelin::cleanup::JunkNode;
using ormelin::cleanup::ScanResult;

inline JunkNode item(std::string name, std::int64_t bytes, bool selected = true, bool excluded = false)
{
    return JunkNode{
        .url = std::filesystem::path("/nowhere") / name,
        .displayName = std::move(name),
        .sizeBytes = bytes,
        .isSelected = selected,
        .isExcludedByRule = excluded,
    };
}

inline JunkNode folder(std::string name, std::vector<JunkNode> children)
{
    return JunkNode{
        .url = std::filesystem::path("/nowhere") / name,
        .displayName = std::move(name),
        .children = std::move(children),
        .isSelected = true,
    };
}

// One top-level item of the given size per category.
inline ScanResult sized(std::initializer_list<std::pair<CleanupCategory, std::int64_t>> sizes)
{
    ScanResult results;
    for (const auto& [category, bytes] : sizes)
        results[category].push_back(item(std::string(ormelin::cleanup::title(category)), bytes));
    return results;
}

}  // namespace ormelin::screens::cleanup::test
