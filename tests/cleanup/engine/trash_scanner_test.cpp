#include <gtest/gtest.h>

#include <fstream>

#include "cleanup/engine/trash_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/test_environment.h"

namespace ormelin::cleanup::test {
namespace {

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;
using ormelin::test::writeFixtureEntry;

class TrashScannerTest : public ::testing::Test {
protected:
    TrashScannerTest() { env.setNow(fixedNow()); }

    // Mounts a fake volume at <base>/media/<name> in the environment's mount table.
    std::filesystem::path addVolume(const std::string& name, const std::string& device)
    {
        auto mountPoint = env.base() / "media" / name;
        std::filesystem::create_directories(mountPoint);
        mounts += device + " " + mountPoint.native() + " ext4 rw 0 0\n";
        std::filesystem::create_directories(env.procRoot() / "self");
        std::ofstream(env.procRoot() / "self/mounts") << mounts;
        return mountPoint;
    }
    std::string trashName() const { return ".Trash-" + std::to_string(env.environment().userId); }

    std::vector<JunkNode> scan(LocationLog* log = nullptr)
    {
        return TrashScanner(CleanupCategory::trashBins, env.environment()).scan(log ? log->callback() : nullptr, {});
    }

    TestEnvironment env;
    std::string mounts = "/dev/vda / ext4 rw 0 0\n";
};

TEST_F(TrashScannerTest, NothingWhenNoTrashHoldsAnything)
{
    EXPECT_TRUE(scan().empty());
    env.addHome({".local/share/Trash/files", Folder{}});
    env.addHome({".local/share/Trash/info", Folder{}});
    LocationLog log;
    EXPECT_TRUE(scan(&log).empty());
    EXPECT_EQ(log.paths.size(), 1u);  // the existing home Trash is reported
}

TEST_F(TrashScannerTest, OffersNonEmptyTrashesLargestFirst)
{
    env.addHome({".local/share/Trash/files/old.bin", 10 * MiB});
    auto backup = addVolume("Backup", "/dev/vdb1");
    writeFixtureEntry(backup, {trashName() + "/files/movie.bin", 20 * MiB});
    auto spare = addVolume("Spare", "/dev/vdc1");
    writeFixtureEntry(spare, {trashName() + "/files", Folder{}});
    addVolume("NoTrash", "/dev/vdd1");

    LocationLog log;
    auto items = scan(&log);
    EXPECT_EQ(names(items), (std::vector<std::string>{"Backup Trash", "Local Trash"}));
    for (const auto& item : items) {
        EXPECT_EQ(item.kind, JunkNode::Kind::trashItem);
        EXPECT_TRUE(item.isSelected);
        EXPECT_EQ(item.mtime, fixedNow());
        EXPECT_EQ(item.sizeBytes, platform::folderAllocatedSize(item.url));
    }
    // Every Trash that exists is reported, home first; a volume without one is not.
    auto reported = log.relativeTo(env.base());
    EXPECT_EQ(reported, (std::vector<std::string>{"home/.local/share/Trash", "media/Backup/" + trashName(),
                                                  "media/Spare/" + trashName()}));
}

TEST_F(TrashScannerTest, EqualSizesKeepHomeTrashFirst)
{
    env.addHome({".local/share/Trash/files/a.bin", 4 * MiB});
    auto backup = addVolume("Backup", "/dev/vdb1");
    writeFixtureEntry(backup, {trashName() + "/files/a.bin", 4 * MiB});
    EXPECT_EQ(names(scan()), (std::vector<std::string>{"Local Trash", "Backup Trash"}));
}

}  // namespace
}  // namespace ormelin::cleanup::test
