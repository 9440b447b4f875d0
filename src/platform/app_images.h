#pragma once

#include <filesystem>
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

}  // namespace ormelin::platform
