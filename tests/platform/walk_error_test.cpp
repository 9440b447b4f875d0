#include <gtest/gtest.h>

#include "platform/parallel_walker.h"
#include "platform/visible_text.h"
#include "platform/walk_error.h"
#include "platform/walker.h"
#include "support/descriptor_limit.h"
#include "support/du_size.h"
#include "support/fixture_tree.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace ormelin::platform {
namespace {

using test::FixtureTree;
using test::KiB;

long descriptorsOpenNow()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// Every walk routine, run over a folder to the end.
struct WalkRoutine {
    const char* name;
    std::function<void(const std::filesystem::path&)> run;
};

const WalkRoutine walkRoutines[] = {
    {"walk", [](const std::filesystem::path& root) { walk(root, {}, [](const WalkEntry&) { return WalkAction::proceed; }); }},
    {"treeAllocatedSize", [](const std::filesystem::path& root) { treeAllocatedSize(root, {}, true); }},
    {"diskUsage", [](const std::filesystem::path& root) { diskUsage(root); }},
    {"ParallelWalker, one thread",
     [](const std::filesystem::path& root) {
         ParallelWalker({.threads = 1}).run(root, 0, [](FolderVisit& visit) {
             for (std::size_t i = 0; i < visit.entries().size(); ++i)
                 if (visit.entries()[i].type == FileType::directory)
                     visit.enter(i, 0);
         });
     }},
    {"ParallelWalker, four threads",
     [](const std::filesystem::path& root) {
         ParallelWalker({.threads = 4}).run(root, 0, [](FolderVisit& visit) {
             for (std::size_t i = 0; i < visit.entries().size(); ++i)
                 if (visit.entries()[i].type == FileType::directory)
                     visit.enter(i, 0);
         });
     }},
};

// A walk that cannot get the descriptors it needs (its root's, or those of the folders on
// its way down) ends in a WalkError that names its root and says why, never in a smaller
// figure; it leaves no descriptor open, and with the limit lifted the same walk measures
// the whole tree.
TEST(WalkError, AWalkOutOfDescriptorsFailsAndSaysWhy)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    FixtureTree t;
    std::string chain = "deep";
    for (int level = 0; level < 12; ++level) {
        t.add({chain + "/file", 4 * KiB});
        chain += "/d";
    }
    const auto du = test::duSize(t / "deep");
    ASSERT_GT(du, 0) << "du could not be run";
    const std::string expected =
        "The folder " + quotedName(t / "deep") + " could not be read: too many open files.";
    for (const auto& routine : walkRoutines) {
        for (int spare : {0, 2}) {  // none: not even the root opens; two: the root and one below
            SCOPED_TRACE(std::string(routine.name) + ", " + std::to_string(spare) + " descriptors to spare");
            const auto before = descriptorsOpenNow();
            test::DescriptorLimit limit(spare);
            ASSERT_TRUE(limit.lowered());
            try {
                routine.run(t / "deep");
                limit.lift();
                ADD_FAILURE() << "the walk ended as if it had read everything";
            } catch (const WalkError& error) {
                limit.lift();
                EXPECT_EQ(error.error(), EMFILE);
                EXPECT_EQ(error.folder(), t / "deep");
                EXPECT_EQ(error.what(), expected);
            }
            EXPECT_EQ(descriptorsOpenNow(), before);
        }
    }
    EXPECT_EQ(diskUsage(t / "deep"), du);
}

}  // namespace
}  // namespace ormelin::platform
