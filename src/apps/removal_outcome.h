#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ormelin::apps {

// One application or item that stayed where it was, and why.
struct RemovalFailure {
    QString name;    // the application's name, or the item's file name
    QString reason;  // a user-facing sentence
    // The application itself was not uninstalled (with everything of it); false for an item
    // that could not be moved to the Trash.
    bool notUninstalled = false;
    bool operator==(const RemovalFailure&) const = default;
};

// What the last uninstall or move of leftovers to the Trash did, for the screens to report.
struct RemovalOutcome {
    enum class Kind { none, uninstall, moveLeftovers };
    Kind kind = Kind::none;
    std::int64_t freedBytes = 0;  // moved to the Trash plus removed for good
    int movedCount = 0;  // applications uninstalled, or leftovers moved
    std::vector<RemovalFailure> failures;
    std::int64_t removedBytes = 0;  // of freedBytes: removed for good by Flatpak or the package manager
    int trashedItems = 0;  // items moved to the Trash (bundles, AppImages, leftovers)
    int removedItems = 0;  // applications Flatpak or the package manager removed

    std::int64_t trashedBytes() const { return freedBytes - removedBytes; }
    bool operator==(const RemovalOutcome&) const = default;
};

}  // namespace ormelin::apps
