// What emptying a Trash folder frees is what leaves the disk, as du sees the home fall: a
// file keeps its blocks while a link to it is left anywhere, so only the removal of its
// last link frees them, and a file with several links in the Trash frees them once.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/du_size.h"
#include "support/inode_flag.h"
#include "support/test_environment.h"

#include <functional>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::KiB;
using test::MiB;
using test::TestEnvironment;
using test::Text;

class TrashFreedTest : public ::testing::Test {
protected:
    Trash trash() const { return Trash(env.environment()); }
    fs::path homeTrash() const { return env.home() / ".local/share/Trash"; }
    void trashItem(const fs::path& relative)
    {
        auto moved = trash().move(env.home() / relative);
        ASSERT_TRUE(moved.ok()) << moved.error;
    }
    void link(const std::string& target, const std::string& linkName)
    {
        fs::create_directories((env.home() / linkName).parent_path());
        fs::create_hard_link(env.home() / target, env.home() / linkName);
    }

    TestEnvironment env;
};

TEST_F(TrashFreedTest, FreedIsWhatDuSeesLeaveTheDisk)
{
    struct Case {
        const char* name;
        std::function<void()> fill;   // what goes to the Trash
        std::int64_t linkedElsewhere;  // of what was measured, the blocks a link outside keeps
    };
    const Case cases[] = {
        {"files and folders of their own",
         [&] {
             env.addHome({"Old/report.pdf", 3 * MiB});
             env.addHome({"Old/notes/a.txt", Text{"a"}});
             env.addHome({"single.bin", 1 * MiB});
             trashItem("Old");
             trashItem("single.bin");
         },
         0},
        // A file whose other link stays outside the Trash keeps its blocks on the disk.
        {"one link of a twice-linked file",
         [&] {
             env.addHome({"Documents/shared.bin", 5 * MiB});
             env.addHome({"Documents/own.bin", 3 * MiB});
             link("Documents/shared.bin", "Music2/shared.bin");
             trashItem("Documents");
         },
         5 * MiB},
        // Both links go: the blocks are freed once, with the last of them.
        {"both links in one folder",
         [&] {
             env.addHome({"Pair/first.bin", 2 * MiB});
             link("Pair/first.bin", "Pair/deeper/second.bin");
             trashItem("Pair");
         },
         0},
        {"both links as two entries",
         [&] {
             env.addHome({"one.bin", 2 * MiB});
             link("one.bin", "two.bin");
             trashItem("one.bin");
             trashItem("two.bin");
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        const auto measured = trash().contents(homeTrash());
        const auto before = test::duSize(env.home());
        ASSERT_GT(before, 0) << "du could not be run";
        const auto result = trash().empty(measured);
        const auto after = test::duSize(env.home());
        EXPECT_EQ(result.failedCount, 0);
        EXPECT_EQ(result.freedBytes, before - after);
        EXPECT_EQ(result.removedBytes, measured.sizeBytes());
        // What a link outside keeps is measured in the Trash, and is no freed byte.
        EXPECT_EQ(result.freedBytes, measured.sizeBytes() - c.linkedElsewhere);
        if (c.linkedElsewhere > 0)
            EXPECT_TRUE(platform::exists(env.home() / "Music2/shared.bin"));
        EXPECT_TRUE(platform::listDirectory(homeTrash() / "files").empty());
    }
}

// An entry that cannot be deleted keeps its information, put back after it went first: it
// frees nothing, whatever went and came back. What other programs keep in the Trash folder
// goes, and is freed.
TEST_F(TrashFreedTest, AnEntryThatStaysFreesNothingWhatGoesBesideItIsFreed)
{
    env.addHome({"locked.bin", 1 * MiB});
    trashItem("locked.bin");
    const test::InodeFlag locked(homeTrash() / "files/locked.bin", FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "cannot mark a file immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    env.addHome({".local/share/Trash/directorysizes", Text{"4096 1700000000 Project\n"}});
    env.addHome({".local/share/Trash/expunged/123/leftover", 16 * KiB});
    const auto before = test::duSize(env.home());
    ASSERT_GT(before, 0) << "du could not be run";
    const auto result = trash().empty(homeTrash());
    const auto after = test::duSize(env.home());
    EXPECT_EQ(result.itemCount, 0);
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_TRUE(platform::exists(homeTrash() / "info/locked.bin.trashinfo"));
    EXPECT_FALSE(platform::exists(homeTrash() / "expunged"));
    EXPECT_GT(result.freedBytes, 16 * KiB);
    EXPECT_EQ(result.freedBytes, before - after);
}

}  // namespace
}  // namespace ormelin::platform
