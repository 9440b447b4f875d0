#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ormelin::platform {

// A POSIX access control list as Linux keeps it for a file or folder, in its extended
// attribute "system.posix_acl_access": who besides the owner, the owning group and everyone
// else may read, write or enter it. (A folder's default list, "system.posix_acl_default",
// only says what files made in it start with, and is not read.)
struct AccessList {
    enum class Tag : std::uint16_t {
        owner = 0x01,       // the file's owner (ACL_USER_OBJ)
        user = 0x02,        // a named user (ACL_USER)
        owningGroup = 0x04, // the file's group (ACL_GROUP_OBJ)
        group = 0x08,       // a named group (ACL_GROUP)
        mask = 0x10,        // the most the named entries and the owning group get (ACL_MASK)
        others = 0x20,      // everyone else (ACL_OTHER)
    };
    static constexpr unsigned read = 4;
    static constexpr unsigned write = 2;
    static constexpr unsigned execute = 1;

    struct Entry {
        Tag tag = Tag::owner;
        unsigned permissions = 0;  // read, write and execute
        std::uint32_t id = 0;      // the user or group id of a named entry
    };
    std::vector<Entry> entries;

    // The permissions an entry grants once the mask is applied (the mask limits every entry
    // but the owner's and the others').
    unsigned effective(const Entry& entry) const;

    // The attribute's bytes: a version (2) and entries of a tag, permissions and id, each
    // in little-endian order. Nothing when they are not such a list.
    static std::optional<AccessList> parse(std::string_view bytes);
    // The attribute's bytes for these entries (for tests that give a file a list).
    std::string encoded() const;

    struct Unreadable {
        std::string reason;
    };
    // The list of the file or folder at `path` (not followed when it is a link), nothing
    // when it has none (or its file system keeps none), or why it could not be read.
    static std::variant<std::monostate, AccessList, Unreadable> of(const std::filesystem::path& path);
};

}  // namespace ormelin::platform
