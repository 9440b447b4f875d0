#pragma once

#include <string_view>

namespace ormelin::platform {

// A package name as Debian's rules allow it: at least two characters of a-z, 0-9, "+", "-"
// and ".", starting with a letter or digit; optionally followed by ":" and an architecture
// name (a-z, 0-9, "-"). Such a name is never taken for an option or a shell word.
bool isValidPackageName(std::string_view qualifiedName);

}  // namespace ormelin::platform
