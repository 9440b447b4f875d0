#include "platform/property_list_guard.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ormelin::platform {

namespace {

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.size() - at >= prefix.size() && text.substr(at, prefix.size()) == prefix;
}

bool xmlWithinLimits(std::string_view s, int maxDepth)
{
    // XML allows no NUL character, and the parser would keep one inside a string.
    if (s.find('\0') != std::string_view::npos)
        return false;
    int depth = 0;
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (startsWith(s, i, "<!--")) {
            auto end = s.find("-->", i + 4);
            if (end == std::string_view::npos)
                return true;  // unterminated: the parser refuses it
            i = end + 3;
            continue;
        }
        if (startsWith(s, i, "<![CDATA[")) {
            auto end = s.find("]]>", i + 9);
            if (end == std::string_view::npos)
                return true;
            i = end + 3;
            continue;
        }
        auto close = s.find('>', i);
        if (close == std::string_view::npos)
            return true;
        bool closing = i + 1 < s.size() && s[i + 1] == '/';
        auto nameStart = i + (closing ? 2 : 1);
        auto nameEnd = nameStart;
        while (nameEnd < close && s[nameEnd] != ' ' && s[nameEnd] != '\t' && s[nameEnd] != '\n'
               && s[nameEnd] != '\r' && s[nameEnd] != '/')
            ++nameEnd;
        auto name = s.substr(nameStart, nameEnd - nameStart);
        bool container = name == "array" || name == "dict" || name == "plist";
        bool selfClosing = s[close - 1] == '/';
        if (container && closing)
            --depth;
        else if (container && !selfClosing && ++depth > maxDepth)
            return false;
        i = close + 1;
    }
    return true;
}

std::uint64_t readBigEndian(std::string_view s, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < width; ++k)
        value = (value << 8) | static_cast<unsigned char>(s[at + k]);
    return value;
}

// The number of items (elements, characters, bytes) an object starting at `at` holds and
// where its contents start: the marker's low four bits, or an integer object after it
// when those are all set. False when that integer lies beyond `end`.
bool objectLength(std::string_view s, std::uint64_t at, std::uint64_t end, std::uint64_t& items,
                  std::uint64_t& contents)
{
    items = static_cast<unsigned char>(s[std::size_t(at)]) & 0x0F;
    contents = at + 1;
    if (items != 0x0F)
        return true;
    if (contents >= end)
        return false;
    auto intMarker = static_cast<unsigned char>(s[std::size_t(contents)]);
    std::size_t width = std::size_t(1) << (intMarker & 0x0F);
    if ((intMarker >> 4) != 0x1 || width > 8 || contents + 1 + width > end)
        return false;
    items = readBigEndian(s, std::size_t(contents + 1), width);
    contents += 1 + width;
    return true;
}

// True when a string object (ASCII or UTF-16) lies within the object area and holds no NUL
// character: libplist keeps such a string at its full length but hands it out as a C string,
// and aborts on the mismatch when it is read.
bool stringWithoutNul(std::string_view s, std::uint64_t at, std::uint64_t end, bool utf16)
{
    std::uint64_t characters = 0;
    std::uint64_t contents = 0;
    if (!objectLength(s, at, end, characters, contents))
        return false;
    const std::uint64_t unit = utf16 ? 2 : 1;
    if (characters > (end - contents) / unit)
        return false;
    const auto text = s.substr(std::size_t(contents), std::size_t(characters * unit));
    if (!utf16)
        return text.find('\0') == std::string_view::npos;
    for (std::size_t k = 0; k < text.size(); k += 2)
        if (text[k] == 0 && text[k + 1] == 0)
            return false;
    return true;
}

bool binaryWithinLimits(std::string_view s, int maxDepth, long maxObjects)
{
    if (s.size() < 8 + 32)
        return false;
    const std::size_t trailer = s.size() - 32;
    const std::size_t offsetSize = static_cast<unsigned char>(s[trailer + 6]);
    const std::size_t refSize = static_cast<unsigned char>(s[trailer + 7]);
    const std::uint64_t count = readBigEndian(s, trailer + 8, 8);
    const std::uint64_t top = readBigEndian(s, trailer + 16, 8);
    const std::uint64_t table = readBigEndian(s, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || count == 0 || top >= count
        || table >= trailer || count > (trailer - table) / offsetSize)
        return false;

    auto objectOffset = [&](std::uint64_t index) { return readBigEndian(s, std::size_t(table + index * offsetSize), offsetSize); };

    std::vector<std::pair<std::uint64_t, int>> stack{{top, 1}};
    long visited = 0;
    // A string referenced many times is read once.
    std::vector<bool> stringRead(std::size_t(count), false);
    while (!stack.empty()) {
        auto [index, depth] = stack.back();
        stack.pop_back();
        if (++visited > maxObjects)
            return false;
        std::uint64_t at = objectOffset(index);
        if (at < 8 || at >= table)
            return false;
        auto marker = static_cast<unsigned char>(s[std::size_t(at)]);
        unsigned type = marker >> 4;
        if (type == 0x5 || type == 0x6) {
            if (!stringRead[std::size_t(index)] && !stringWithoutNul(s, at, table, type == 0x6))
                return false;
            stringRead[std::size_t(index)] = true;
            continue;
        }
        if (type != 0xA && type != 0xC && type != 0xD)
            continue;  // another leaf: libplist checks its own bounds
        if (depth >= maxDepth)
            return false;
        std::uint64_t items = 0;
        std::uint64_t refs = 0;
        if (!objectLength(s, at, table, items, refs))
            return false;
        std::uint64_t references = type == 0xD ? items * 2 : items;
        if (items > table || references > (table - refs) / refSize)
            return false;
        for (std::uint64_t k = 0; k < references; ++k) {
            auto child = readBigEndian(s, std::size_t(refs + k * refSize), refSize);
            if (child >= count)
                return false;
            stack.emplace_back(child, depth + 1);
            if (long(stack.size()) > maxObjects)
                return false;
        }
    }
    return true;
}

}  // namespace

bool propertyListWithinLimits(std::string_view bytes, int maxDepth, long maxObjects)
{
    if (bytes.size() >= 8 && bytes.substr(0, 6) == "bplist")
        return binaryWithinLimits(bytes, maxDepth, maxObjects);
    return xmlWithinLimits(bytes, maxDepth);
}

}  // namespace ormelin::platform
