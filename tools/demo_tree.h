#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/environment.h"

namespace ormelin::demo {

// Where a demo tree lives and the environment values that point the program at it.
struct DemoTree {
    std::filesystem::path base;
    std::filesystem::path home;        // HOME
    std::filesystem::path systemRoot;  // ORMELIN_SYSTEM_ROOT
    std::filesystem::path dataHome;    // XDG_DATA_HOME (the home Trash is below it)
    std::filesystem::path configHome;  // XDG_CONFIG_HOME (settings stay out of the real home)
    std::filesystem::path cacheHome;   // XDG_CACHE_HOME (not written: the demo's caches are macOS-style)
    std::int64_t allocatedBytes = 0;   // what the files take on disk (when written)
    bool kept = false;                 // found whole and left as it was, not written
};

// Builds base/home and base/root shaped as the scanners expect: caches named by bundle
// identifiers, logs, home Trash items (freedesktop layout), mail attachment folders older
// than 30 days, the four developer-tool folders, browser caches, large old downloads,
// application bundles with XML and binary Info.plist and localisation folders, launch
// agent property lists, leftovers of an uninstalled application. Files have exact
// allocated sizes (fallocate) and dates relative to `now`; some names hold spaces,
// non-ASCII characters and bytes that are not UTF-8. Writing into an existing demo tree
// brings it back to its initial shape except for files added since; a folder that holds
// anything else is refused. Throws std::runtime_error on failure.
DemoTree buildDemoTree(const std::filesystem::path& base,
                       std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
// The demo tree in `base` as it is, with what the program and the user changed in it, when
// one was written there to its end (kept); otherwise written as buildDemoTree does.
DemoTree keepOrBuildDemoTree(const std::filesystem::path& base,
                             std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// `environment` with its home, system root, data and configuration folders in the tree.
platform::Environment environmentIn(const DemoTree& tree, platform::Environment environment);

// The marker file that tells a demo tree from any other folder: written first, with
// demoMarkerWriting, and given demoMarkerWhole once the whole tree is written.
inline constexpr const char* demoMarker = ".ormelin-demo";
inline constexpr const char* demoMarkerWriting = "A demo tree for Ormelin, being written by ormelin-demo-tree.\n";
inline constexpr const char* demoMarkerWhole = "A demo tree for Ormelin, written by ormelin-demo-tree.\n";

}  // namespace ormelin::demo
