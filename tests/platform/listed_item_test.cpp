/*
 * The tests check how the platform layer reaches and recognises listed items. They open a folder
 * beneath a root without following links, with both BeneathMethod values, and compare realPath
 * with std::filesystem::canonical. They check that an entry is matched again by its EntryIdentity
 * and by the smaller EntryFingerprint, run on the same cases, and that ListedItem::below places an
 * item relative to a ScanRoot. Identities and matches are built from fileInfo, and each test owns
 * its own FixtureTree.
 */
#include <gtest/gtest.h>

#include "platform/entry_identity.h"
#include "platform/listed_item.h"
#include "platform/reached_item.h"
#include "support/fixture_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::FixtureTree;
using test::Folder;
using test::Symlink;
using test::Text;

// Both ways of going down without links keep one contract.
class OpenFolderBeneath : public ::testing::TestWithParam<BeneathMethod> {};

TEST_P(OpenFolderBeneath, GoesDownRealFoldersOnly)
{
    // Links sit at three depths, one of them points back up two levels, and outside/x is a folder
    // beyond root that must stay out of reach.
    FixtureTree tree{{"root/a/b/file.txt", Text{"f"}},
                     {"root/a/link-to-b", Symlink{"b"}},
                     {"root/link-to-a", Symlink{"a"}},
                     {"root/a/b/up", Symlink{"../.."}},
                     {"outside/x", Folder{}}};
    struct Case {
        const char* relative;
        int error;  // 0: opened
    };
    // A -1 case accepts either ELOOP or ENOTDIR for a link. Any ".." or absolute path gives EXDEV,
    // even a/../a, which would end back inside root.
    const std::vector<Case> cases{
        {"a", 0},
        {"a/b", 0},
        {"./a/b", 0},
        {"", 0},
        {"a/link-to-b", -1},  // ELOOP from openat2, ENOTDIR by components
        {"link-to-a/b", -1},
        {"a/b/up", -1},
        {"a/b/file.txt", ENOTDIR},
        {"a/missing", ENOENT},
        {"a/../a", EXDEV},
        {"../outside", EXDEV},
        {"/tmp", EXDEV},
    };
    // An O_PATH directory descriptor serves as the base for every lookup and is closed once, after
    // all cases.
    const int root = ::open((tree / "root").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        // Clearing errno first keeps a stale value from passing the checks below.
        errno = 0;
        const int fd = openFolderBeneath(root, c.relative, GetParam());
        if (c.error == 0) {
            ASSERT_GE(fd, 0) << std::strerror(errno);
            struct stat opened, expected;
            ASSERT_EQ(::fstat(fd, &opened), 0);
            // The opened folder is right when its inode equals the one stat finds through the full
            // path. The empty relative path opens root itself.
            ASSERT_EQ(::stat((tree / "root" / c.relative).c_str(), &expected), 0);
            EXPECT_EQ(opened.st_ino, expected.st_ino);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            if (c.error > 0)
                EXPECT_EQ(errno, c.error);
            else
                EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << std::strerror(errno);
        }
    }
    ::close(root);
}

// Every case runs once per method, and the instance is named after the method so a failure shows
// which one failed.
INSTANTIATE_TEST_SUITE_P(Methods, OpenFolderBeneath,
                         ::testing::Values(BeneathMethod::openat2, BeneathMethod::components),
                         [](const auto& info) {
                             return std::string(info.param == BeneathMethod::openat2 ? "openat2" : "components");
                         });

// The real path agrees with std::filesystem::canonical, including a folder reached through
// links at several levels, and says nothing for a path that is not there.
TEST(RealPath, AgreesWithCanonical)
{
    // up resolves through link-to-real back to real, so real/inner/up/inner passes two levels of
    // links and ends at real/inner.
    FixtureTree tree{{"real/inner/file.txt", Text{"f"}},
                     {"link-to-real", Symlink{"real"}},
                     {"real/inner/up", Symlink{"../../link-to-real"}},
                     {"dangling", Symlink{"nowhere"}}};
    for (const char* relative : {"real", "real/inner/file.txt", "link-to-real/inner", "real/inner/up/inner"}) {
        SCOPED_TRACE(relative);
        const auto real = realPath(tree / relative);
        ASSERT_TRUE(real);
        EXPECT_EQ(*real, fs::canonical(tree / relative));
    }
    // Neither a missing path nor a dangling link gives a real path.
    EXPECT_FALSE(realPath(tree / "missing"));
    EXPECT_FALSE(realPath(tree / "dangling"));
}

// The full identity and its fingerprint (what the Disk Map keeps) agree on every case.
TEST(EntryIdentity, AFileMustBeUnchangedAFolderOrLinkOnlyTheSameEntry)
{
    FixtureTree tree{{"file", Text{"abc"}}, {"folder/inner", Text{"i"}}, {"link", Symlink{"file"}}};
    const auto file = EntryIdentity::of(*fileInfo(tree / "file"));
    const auto folder = EntryIdentity::of(*fileInfo(tree / "folder"));
    const auto link = EntryIdentity::of(*fileInfo(tree / "link"));
    // Each case checks the full identity and its fingerprint against the current info, so the two
    // must agree.
    auto expect = [](const EntryIdentity& recorded, const fs::path& now, bool same) {
        SCOPED_TRACE(now.filename().native());
        EXPECT_EQ(recorded.matches(*fileInfo(now)), same);
        EXPECT_EQ(EntryFingerprint::of(recorded).matches(*fileInfo(now)), same);
    };
    // Adding to folder changes the folder's times, yet it still matches below, because for a
    // folder only the entry is compared.
    tree.add({"folder/more", Text{"m"}});  // a folder's times change with its contents
    expect(folder, tree / "folder", true);
    expect(link, tree / "link", true);
    expect(file, tree / "file", true);
    expect(file, tree / "folder", false);
    expect(link, tree / "file", false);  // not the link any more but what it names

    // Rewritten with the same length and its modification time put back: the change time tells.
    const auto before = fileInfo(tree / "file")->modified;
    // Waiting first makes the rewrite's change time differ from the recorded one. With the same
    // length and the modification time put back, only that change time differs.
    test::waitUntilChangesShow(tree / "file");
    tree.add({"file", Text{"xyz"}});
    test::setModifiedTime(tree / "file", before);
    expect(file, tree / "file", false);
}

// Any one field a match compares, moved by the least step, gives another fingerprint: a file
// rewritten a nanosecond later or a byte longer is not taken for the one listed.
TEST(EntryFingerprint, EachComparedFieldChangesIt)
{
    using namespace std::chrono;
    // Adding 1 << 40 to inode or size changes only bits above the low 32, so the high-half cases
    // below catch a fingerprint that keeps only the low half.
    const EntryIdentity base{.type = FileType::regular,
                             .device = 2049,
                             .inode = 1'234'567,
                             .size = 4096,
                             .modified = system_clock::time_point(seconds(1'700'000'000)),
                             .changed = system_clock::time_point(seconds(1'700'000'001))};
    struct Case {
        const char* field;
        EntryIdentity changed;
    };
    // Copies base and applies one change, so each case differs from base in exactly one field.
    auto with = [&](auto change) {
        EntryIdentity identity = base;
        change(identity);
        return identity;
    };
    const Case cases[] = {
        {"device", with([](EntryIdentity& i) { i.device += 1; })},
        {"inode", with([](EntryIdentity& i) { i.inode += 1; })},
        {"inode's high half", with([](EntryIdentity& i) { i.inode += ino_t(1) << 40; })},
        {"size", with([](EntryIdentity& i) { i.size += 1; })},
        {"size's high half", with([](EntryIdentity& i) { i.size += std::int64_t(1) << 40; })},
        {"modified", with([](EntryIdentity& i) { i.modified += nanoseconds(1); })},
        {"changed", with([](EntryIdentity& i) { i.changed += nanoseconds(1); })},
        {"type", with([](EntryIdentity& i) { i.type = FileType::directory; })},
    };
    const auto print = EntryFingerprint::of(base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_NE(EntryFingerprint::of(c.changed), print);
    }
    // An unchanged copy gives the same fingerprint, so every difference above comes from the field
    // that was moved.
    EXPECT_EQ(EntryFingerprint::of(with([](EntryIdentity&) {})), print);
}

TEST(ListedItem, LiesBelowItsRoot)
{
    FixtureTree tree{{"root/a/file", Text{"f"}}, {"other", Text{"o"}}};
    const auto root = ScanRoot::of(tree / "root");
    ASSERT_TRUE(root);
    // below() takes the item's full path and its info and keeps the path relative to the root,
    // here "a/file".
    const auto item = ListedItem::below(root, tree / "root/a/file", *fileInfo(tree / "root/a/file"));
    EXPECT_FALSE(item.isEmpty());
    EXPECT_EQ(item.relative, "a/file");
    EXPECT_EQ(item.path(), tree / "root/a/file");
    // An item outside the root, and the root itself, both give an empty item, since neither lies
    // below it.
    EXPECT_TRUE(ListedItem::below(root, tree / "other", *fileInfo(tree / "other")).isEmpty());
    EXPECT_TRUE(ListedItem::below(root, tree / "root", *fileInfo(tree / "root")).isEmpty());
    EXPECT_FALSE(ScanRoot::of(tree / "other"));  // a file is no root
}

}  // namespace
}  // namespace ormelin::platform
