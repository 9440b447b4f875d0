/*
 * Reads, parses and encodes a file's access control list as stored in the system.posix_acl_access
 * extended attribute. The value is a 4-byte little-endian version followed by 8-byte entries, each
 * a 2-byte tag, 2-byte permissions and a 4-byte id. of reads the attribute without following a
 * final symbolic link, parse checks it, and encoded writes it back in the same layout.
 */
#include "platform/access_list.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ormelin::platform {

namespace {

constexpr const char* attributeName = "system.posix_acl_access";
constexpr std::uint32_t version = 2;
constexpr std::size_t headerSize = 4;
constexpr std::size_t entrySize = 8;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

void appendLittleEndian(std::string& out, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

bool knownTag(std::uint32_t tag)
{
    return tag == 0x01 || tag == 0x02 || tag == 0x04 || tag == 0x08 || tag == 0x10 || tag == 0x20;
}

}  // namespace

unsigned AccessList::effective(const Entry& entry) const
{
    // Owner, others and mask entries keep their own bits. Any other entry is limited by the mask
    // when there is one: for example, permissions 7 with mask 5 gives 5.
    if (entry.tag == Tag::owner || entry.tag == Tag::others || entry.tag == Tag::mask)
        return entry.permissions;
    const auto mask = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.tag == Tag::mask; });
    return mask == entries.end() ? entry.permissions : entry.permissions & mask->permissions;
}

std::optional<AccessList> AccessList::parse(std::string_view bytes)
{
    // Rejects a value shorter than the header, one whose body is not made of whole entries, or one
    // with another version. For example, 28 bytes is a header and three entries, while 30 bytes
    // fails.
    if (bytes.size() < headerSize || (bytes.size() - headerSize) % entrySize != 0 ||
        littleEndian(bytes, 0, 4) != version)
        return std::nullopt;
    AccessList list;
    for (std::size_t at = headerSize; at < bytes.size(); at += entrySize) {
        const auto tag = littleEndian(bytes, at, 2);
        const auto permissions = littleEndian(bytes, at + 2, 2);
        // An unknown tag, or permissions above three bits, rejects the whole list rather than
        // skipping the entry.
        if (!knownTag(tag) || permissions > 7)
            return std::nullopt;
        list.entries.push_back({.tag = Tag(tag), .permissions = permissions, .id = littleEndian(bytes, at + 4, 4)});
    }
    return list;
}

std::string AccessList::encoded() const
{
    std::string out;
    appendLittleEndian(out, version, 4);
    for (const auto& entry : entries) {
        appendLittleEndian(out, std::uint32_t(entry.tag), 2);
        appendLittleEndian(out, entry.permissions, 2);
        // The kernel wants the id of an entry that names nobody to be -1.
        const bool named = entry.tag == Tag::user || entry.tag == Tag::group;
        appendLittleEndian(out, named ? entry.id : 0xffffffffu, 4);
    }
    return out;
}

std::variant<std::monostate, AccessList, AccessList::Unreadable> AccessList::of(const std::filesystem::path& path)
{
    // Starts with room for 32 entries, which is 260 bytes.
    std::string bytes(headerSize + 32 * entrySize, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const auto length = ::lgetxattr(path.c_str(), attributeName, bytes.data(), bytes.size());
        if (length >= 0) {
            bytes.resize(std::size_t(length));
            if (auto list = parse(bytes))
                return *std::move(list);
            return Unreadable{"its access control list is not one this program knows"};
        }
        // A missing attribute, or no support for it, means the file has no such list; it is not
        // treated as an error.
        if (errno == ENODATA || errno == ENOTSUP)
            return std::monostate{};
        if (errno != ERANGE)
            return Unreadable{std::string("its access control list cannot be read (") + std::strerror(errno) + ")"};
        // ERANGE means the list grew past the buffer. The code asks for its size and retries, up
        // to four attempts in all, because the size may change between calls.
        const auto needed = ::lgetxattr(path.c_str(), attributeName, nullptr, 0);
        if (needed < 0)
            continue;
        bytes.assign(std::size_t(needed), '\0');
    }
    return Unreadable{"its access control list keeps changing"};
}

}  // namespace ormelin::platform
