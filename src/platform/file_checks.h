#pragma once

#include <filesystem>

namespace ormelin::platform {

// True when the path leads, links followed, to a regular file.
bool isRegularFile(const std::filesystem::path& path);
// True when the path leads, links followed, to a regular file this process may run.
bool isExecutableFile(const std::filesystem::path& path);

}  // namespace ormelin::platform
