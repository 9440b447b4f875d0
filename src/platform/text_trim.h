#pragma once

#include <string>
#include <string_view>

namespace ormelin::platform {

// The text without the leading and trailing characters that appear in blanks.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\r\n");

// The last line of the text that holds more than blanks, trimmed; empty when none does.
// Where a tool says what went wrong ("E: Unable to locate package x").
std::string_view lastLine(std::string_view text);

// The text with A to Z made lower case; every other byte is kept (not locale-aware).
std::string asciiLowerCase(std::string text);

}  // namespace ormelin::platform
