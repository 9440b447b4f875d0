#pragma once

#include <string_view>

namespace ormelin::platform {

// The text without the leading and trailing characters that appear in blanks.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r\n");

}  // namespace ormelin::platform
