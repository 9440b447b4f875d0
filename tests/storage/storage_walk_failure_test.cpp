// The Stash and the Disk Map when their walk cannot read a folder it must enter (the process
// out of descriptors): each ends in its error state with the walk's message, never with a
// list or a map of part of what is there, and never stuck scanning.
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>

#include <functional>
#include <string>
#include <variant>

#include "platform/visible_text.h"
#include "platform/walk_error.h"
#include "storage/disk_map_coordinator.h"
#include "storage/downloads_folder_scanner.h"
#include "storage/duplicates_scanner.h"
#include "storage/large_files_scanner.h"
#include "storage/similar_images_scanner.h"
#include "storage/stash_coordinator.h"
#include "support/descriptor_limit.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using ormelin::test::KiB;

// A folder a dozen levels deep with a file at each level, below `relative` of the home.
void addDeepFolder(ormelin::test::TestEnvironment& env, std::string relative)
{
    for (int level = 0; level < 12; ++level) {
        env.addHome({relative + "/file.bin", 64 * KiB});
        relative += "/d";
    }
}

std::string outOfDescriptors(const std::filesystem::path& folder)
{
    return "The folder " + platform::quotedName(folder) + " could not be read: too many open files.";
}

// Each Stash finder ends with the WalkError of the walk it could not finish, never with a
// list of part of what is there; the duplicate finder's helpers, which may be reading files
// of an earlier root, are done with them before those are gone.
TEST(StorageWalkFailure, EveryFinderEndsWithTheWalksError)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    struct Case {
        const char* finder;
        std::function<std::vector<ClutterItem>(const platform::Environment&)> scan;
        const char* walked;  // below the home
    };
    const Case cases[] = {
        {"large files", [](const auto& e) { return LargeFilesScanner{}.scan(e); }, "Downloads"},
        {"duplicates", [](const auto& e) { return DuplicatesScanner{}.scan(e); }, "Downloads"},
        {"similar images", [](const auto& e) { return SimilarImagesScanner{}.scan(e); }, "Downloads"},
        {"downloads", [](const auto& e) { return DownloadsFolderScanner{}.scan(e); }, "Downloads/deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finder);
        ormelin::test::TestEnvironment env;
        addDeepFolder(env, "Downloads/deep");
        const auto environment = env.environment();
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        try {
            c.scan(environment);
            limit.lift();
            ADD_FAILURE() << "the finder ended as if it had read everything";
        } catch (const platform::WalkError& error) {
            limit.lift();
            EXPECT_EQ(error.folder(), env.home() / c.walked);
        }
    }
}

TEST(StorageWalkFailure, AStashScanOutOfDescriptorsEndsInItsError)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    ormelin::test::TestEnvironment env;
    addDeepFolder(env, "Downloads/deep");
    StashCoordinator coordinator(env.environment());
    {
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        coordinator.scan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !std::holds_alternative<StashCoordinator::Scanning>(coordinator.state()); },
                                    10'000));
    }
    ASSERT_TRUE(std::holds_alternative<StashCoordinator::Error>(coordinator.state()));
    EXPECT_EQ(coordinator.errorMessage().toStdString(), outOfDescriptors(env.home() / "Downloads"));
    QThreadPool::globalInstance()->waitForDone();
}

TEST(StorageWalkFailure, ADiskMapScanOutOfDescriptorsEndsInItsError)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    ormelin::test::TestEnvironment env;
    addDeepFolder(env, "scan");
    DiskMapCoordinator coordinator(env.environment());
    coordinator.scanThreads = 1;
    {
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        coordinator.startScan(env.home() / "scan");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !std::holds_alternative<DiskMapCoordinator::Scanning>(coordinator.state()); }, 10'000));
    }
    ASSERT_TRUE(std::holds_alternative<DiskMapCoordinator::Error>(coordinator.state()));
    EXPECT_EQ(coordinator.errorMessage().toStdString(), outOfDescriptors(env.home() / "scan"));
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::storage
