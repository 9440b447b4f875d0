/*
 * Small byte-wise text helpers: trimming a set of blank characters, taking a tool's last non-blank
 * line, and lower-casing only A to Z.
 */
#include "platform/text_trim.h"

namespace ormelin::platform {

std::string_view trimmed(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    // In "  ab ", first is 2 and last is 3, giving length 2.
    return text.substr(first, last - first + 1);
}

std::string_view lastLine(std::string_view text)
{
    text = trimmed(text);
    // The whole text was trimmed first, so its last newline is followed by non-blank text, never
    // by trailing blank lines.
    if (const auto newline = text.rfind('\n'); newline != std::string_view::npos)
        text = trimmed(text.substr(newline + 1));
    return text;
}

std::string asciiLowerCase(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

}  // namespace ormelin::platform
