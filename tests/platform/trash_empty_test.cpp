#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/test_environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::Folder;
using test::KiB;
using test::MiB;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

class TrashEmptyTest : public ::testing::Test {
protected:
    Trash trash() const { return Trash(env.environment()); }
    fs::path homeTrash() const { return env.home() / ".local/share/Trash"; }
    // Writes the entry under the home folder and moves its top-level item to the Trash.
    void trashItem(const test::FixtureEntry& entry)
    {
        env.addHome(entry);
        auto top = *fs::path(entry.path).begin();
        auto moved = trash().move(env.home() / top);
        ASSERT_TRUE(moved.ok()) << moved.error;
    }

    TestEnvironment env;
};

TEST_F(TrashEmptyTest, RemovesTheContentsAndKeepsTheFolder)
{
    auto outside = env.addHome({"Keep/precious.txt", Text{"keep me"}});
    trashItem({"old.bin", 2 * MiB});
    trashItem({"Project/src/a.cpp", Text{"a"}});
    trashItem({"Links/to-keep", Symlink{outside.parent_path().native()}});
    trashItem({"Links/to-file", Symlink{outside.native()}});
    trashItem({"caf\xE9 \xFF.txt", Text{"bytes"}});
    env.addHome({".local/share/Trash/directorysizes", Text{"4096 1700000000 Project\n"}});
    env.addHome({".local/share/Trash/expunged/123/leftover", Text{"x"}});

    auto result = trash().empty(homeTrash());
    EXPECT_EQ(result.itemCount, 5);  // old.bin, Project, Links, "Links 2", the invalid UTF-8 name
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_TRUE(platform::isDirectory(homeTrash()));
    EXPECT_TRUE(listDirectory(homeTrash() / "files").empty());
    EXPECT_TRUE(listDirectory(homeTrash() / "info").empty());
    auto left = listDirectory(homeTrash());
    EXPECT_EQ(left.size(), 2u);  // files/ and info/ only
    EXPECT_EQ(readFile(outside), "keep me");  // links were removed, never followed

    result = trash().empty(homeTrash());  // an empty Trash empties to nothing
    EXPECT_EQ(result.itemCount, 0);
}

TEST_F(TrashEmptyTest, RefusesAnythingButAListedTrashFolder)
{
    trashItem({"x.txt", Text{"x"}});
    auto other = env.addHome({"Documents/important/file.txt", Text{"mine"}}).parent_path();
    auto linkToTrash = env.addHome({"trash-link", Symlink{homeTrash().native()}});
    for (const auto& folder : {other, linkToTrash, homeTrash() / "files", env.home(), fs::path("/"),
                               env.home() / "missing"}) {
        SCOPED_TRACE(folder.native());
        EXPECT_THROW(trash().empty(folder), TrashError);
    }
    EXPECT_EQ(readFile(other / "file.txt"), "mine");
    EXPECT_TRUE(platform::exists(homeTrash() / "files/x.txt"));
    try {
        trash().empty(other);
    } catch (const TrashError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a Trash folder"), std::string::npos);
    }
}

TEST_F(TrashEmptyTest, AVolumeTrashFromTheMountTable)
{
    const auto uid = std::to_string(::getuid());
    auto volume = env.base() / "vol/Backup";
    auto volumeTrash = volume / (".Trash-" + uid);
    test::writeFixtureEntry(volumeTrash, {"files/a", 1 * MiB});
    test::writeFixtureEntry(volumeTrash, {"info/a.trashinfo", Text{"[Trash Info]\nPath=a\n"}});
    test::writeFixtureEntry(volume, {"documents/b", Text{"stays"}});
    env.addProc({"self/mounts", Text{"/dev/vda / ext4 rw 0 0\n/dev/sdb1 " + volume.native() + " ext4 rw 0 0\n"}});

    auto result = trash().empty(volumeTrash);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_FALSE(platform::exists(volumeTrash / "files/a"));
    EXPECT_EQ(readFile(volume / "documents/b"), "stays");
    EXPECT_THROW(trash().empty(volume), TrashError);
}

TEST_F(TrashEmptyTest, ADeepTreeIsRemovedWithoutRecursion)
{
    trashItem({"seed", Text{"s"}});
    int fd = ::open((homeTrash() / "files").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::mkdirat(fd, "deep", 0755), 0);
    int level = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(::mkdirat(level, "d", 0755), 0);
        int next = ::openat(level, "d", O_RDONLY | O_DIRECTORY);
        ::close(level);
        level = next;
    }
    ::close(::openat(level, "bottom.txt", O_WRONLY | O_CREAT, 0644));
    ::close(level);
    ::close(fd);

    auto result = trash().empty(homeTrash());
    EXPECT_EQ(result.itemCount, 2);
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_TRUE(listDirectory(homeTrash() / "files").empty());
}

TEST_F(TrashEmptyTest, WhatCannotBeRemovedKeepsItsInformation)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    trashItem({"Locked/inside.txt", Text{"i"}});
    trashItem({"free.txt", Text{"f"}});
    ::chmod((homeTrash() / "files/Locked").c_str(), 0555);
    auto result = trash().empty(homeTrash());
    ::chmod((homeTrash() / "files/Locked").c_str(), 0755);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_TRUE(platform::exists(homeTrash() / "files/Locked/inside.txt"));
    EXPECT_TRUE(platform::exists(homeTrash() / "info/Locked.trashinfo"));
    EXPECT_FALSE(platform::exists(homeTrash() / "info/free.txt.trashinfo"));
}

}  // namespace
}  // namespace ormelin::platform
