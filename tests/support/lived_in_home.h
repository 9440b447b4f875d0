#pragma once

// What a home that has been lived in for years adds to a demo tree: names as long as people
// give them (files, folders, applications, caches, background items), for the window walks
// that hold every screen to the smallest window with content of real length.

#include <chrono>
#include <filesystem>

namespace ormelin::test {

// Adds to the demo tree's home and system root (tools/demo_tree.h), with dates counted
// back from `now`: an old large download, a cache, a log, a mail attachment and an item in
// the Trash, an application, leftovers of one no longer installed, a login item, a launch
// agent, copies of a document and a deep folder, each with a long name.
void addLivedInNames(const std::filesystem::path& home, const std::filesystem::path& systemRoot,
                     std::chrono::system_clock::time_point now);

}  // namespace ormelin::test
