/*
 * Tests AccessList against a real file system and against raw bytes. The first test encodes a
 * list, writes it into a folder's access attribute and reads it back through AccessList::of,
 * checking each entry and its effective rights. The second feeds malformed byte strings to
 * AccessList::parse and expects each one to be rejected, while one well-formed list is accepted.
 */
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <variant>

#include "platform/access_list.h"
#include "support/fixture_tree.h"

namespace ormelin::platform {
namespace {

using Tag = AccessList::Tag;

// The list a file system keeps is what the check reads back, each entry as given and the
// mask limiting the named entries and the owning group alone.
TEST(AccessList, ReadsBackWhatTheFileSystemKeeps)
{
    test::ScratchFolder scratch{"ormelin-acl"};
    const auto file = scratch.path() / "folder";
    std::filesystem::create_directory(file);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(AccessList::of(file))) << "no list yet";

    const AccessList given{.entries = {{.tag = Tag::owner, .permissions = 7},
                                       {.tag = Tag::user, .permissions = 7, .id = 61001},
                                       {.tag = Tag::owningGroup, .permissions = 7},
                                       {.tag = Tag::group, .permissions = 6, .id = 61002},
                                       {.tag = Tag::mask, .permissions = 5},
                                       {.tag = Tag::others, .permissions = 2}}};
    const auto bytes = given.encoded();
    // lsetxattr sets the attribute on the path itself. A file system without such lists fails with
    // ENOTSUP, and then the test is skipped rather than failed.
    if (::lsetxattr(file.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) != 0) {
        if (errno == ENOTSUP)
            GTEST_SKIP() << "the file system of " << scratch.path() << " keeps no access control lists";
        FAIL() << std::strerror(errno);
    }
    const auto read = AccessList::of(file);
    ASSERT_TRUE(std::holds_alternative<AccessList>(read));
    const auto& list = std::get<AccessList>(read);
    ASSERT_EQ(list.entries.size(), given.entries.size());
    // The mask of 5 limits user 7 to 5, the owning group 7 to 5 and group 6 to 4 (6 & 5); owner,
    // mask and others keep their own bits.
    const unsigned effective[] = {7, 5, 5, 4, 5, 2};
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.entries[i].tag, given.entries[i].tag);
        EXPECT_EQ(list.entries[i].permissions, given.entries[i].permissions);
        EXPECT_EQ(list.effective(list.entries[i]), effective[i]);
        // Only named user and group entries carry an id worth comparing.
        if (list.entries[i].tag == Tag::user || list.entries[i].tag == Tag::group) {
            EXPECT_EQ(list.entries[i].id, given.entries[i].id);
        }
    }
}

TEST(AccessList, BytesThatAreNoListAreNotTakenForOne)
{
    // One well-formed entry, reused by several cases below and by the final check.
    const std::string entry("\x01\x00\x07\x00\xff\xff\xff\xff", 8);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"another version", std::string("\x01\x00\x00\x00", 4) + entry},
        {"a cut entry", std::string("\x02\x00\x00\x00", 4) + entry.substr(0, 5)},
        {"an unknown tag", std::string("\x02\x00\x00\x00", 4) + std::string("\x40\x00\x07\x00\x00\x00\x00\x00", 8)},
        {"rights beyond read, write and execute",
         std::string("\x02\x00\x00\x00", 4) + std::string("\x01\x00\x08\x00\x00\x00\x00\x00", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each malformed input must give a result that tests as false.
        EXPECT_FALSE(AccessList::parse(c.bytes));
    }
    // The same entry after the four header bytes that the later cases use does parse, so each of
    // those cases fails because of its own change alone.
    EXPECT_TRUE(AccessList::parse(std::string("\x02\x00\x00\x00", 4) + entry)) << "a list of one entry";
}

}  // namespace
}  // namespace ormelin::platform
