#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ormelin::platform {

// The target of a symbolic link, as bytes (a /proc/<pid>/exe link included); nullopt when
// it is no link or cannot be read.
std::optional<std::string> readLink(const std::filesystem::path& link);

}  // namespace ormelin::platform
