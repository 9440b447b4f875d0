#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/listed_item.h"

namespace ormelin::apps {

// A support item in the user's Library named after an application that is no longer
// installed.
struct OrphanLeftover {
    std::string id;            // the item's path (bytes)
    std::filesystem::path url;
    std::string inferredBundleID;  // read off the item's name, letter case kept
    std::int64_t sizeBytes = 0;
    QString category;          // label of the Library folder it was found in
    platform::ListedItem listing = {};  // what the scan saw: a move acts on it or on nothing

    bool operator==(const OrphanLeftover&) const = default;
};

std::size_t hashValue(const OrphanLeftover& leftover);

}  // namespace ormelin::apps

template <>
struct std::hash<ormelin::apps::OrphanLeftover> {
    std::size_t operator()(const ormelin::apps::OrphanLeftover& o) const { return ormelin::apps::hashValue(o); }
};
