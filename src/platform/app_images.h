#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// The AppImage files of the user: regular files named "*.AppImage" (any letter case) in
// ~/Applications and ~/.local/bin, in that order and each folder in listing order.
std::vector<std::filesystem::path> appImageFiles(const Environment& environment);

// The application name an AppImage's file name gives: the name without ".AppImage" and
// without what follows the name, the first "-" or "_" part that is a version ("1.4",
// "v2"), an architecture ("x86_64", "amd64", "aarch64", …) or "linux". The whole stem when
// nothing is left.
std::string appImageName(std::string_view fileName);

// The update information an AppImage carries in its ".upd_info" ELF section
// ("gh-releases-zsync|owner|repo|latest|Name-*x86_64.AppImage.zsync"): the text up to its
// first NUL, blanks trimmed. nullopt when the file is no ELF file, has no such section or
// leaves it empty. Reads the headers only, leaving the file's access time as it was where
// the kernel allows it.
std::optional<std::string> appImageUpdateInformation(const std::filesystem::path& file);

// The same from any byte source: `readAt(offset, size, out)` fills out with exactly size
// bytes at offset, or returns false.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, char* out)>;
std::optional<std::string> elfUpdateInformation(const ReadAt& readAt);

}  // namespace ormelin::platform
