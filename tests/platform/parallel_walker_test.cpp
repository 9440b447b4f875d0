/*
 * Tests ParallelWalker, which walks a folder tree on a chosen number of threads and calls a
 * visitor once per folder with a FolderVisit. The visit carries the folder's entries, its device
 * and inode, and its own allocated size. The visitor decides the descent by calling enter with an
 * entry's index and a token, and that token comes back as token() in the child's visit, so callers
 * can rebuild paths themselves. The tests check coverage, one-thread order, sizes, device
 * boundaries, stopping and closed descriptors.
 */
#include "platform/parallel_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "support/fixture_tree.h"
#include "support/tmpfs_mount.h"

namespace ormelin::platform {
namespace {

using namespace ormelin::test;
namespace fs = std::filesystem;

// Records every visited folder as its path (rebuilt from tokens) and its listing.
struct Recorder {
    // Guards every member below, because visitor calls may arrive from several threads at once.
    std::mutex mutex;
    // Token 0 is the root, matching the 0 passed to run, so the root's path is empty and its
    // children read as /a or /d.
    std::vector<std::string> paths{""};  // token -> relative path
    std::vector<std::string> visitOrder;
    std::map<std::string, std::vector<std::string>> listings;

    // With enterAll false the visitor never calls enter.
    std::function<void(FolderVisit&)> visitor(bool enterAll = true)
    {
        return [this, enterAll](FolderVisit& v) {
            std::lock_guard lock(mutex);
            const std::string here = paths[v.token()];
            visitOrder.push_back(here);
            auto& names = listings[here];
            for (std::size_t i = 0; i < v.entries().size(); ++i) {
                const auto& e = v.entries()[i];
                names.emplace_back(e.name);
                if (e.type == FileType::directory && enterAll) {
                    // A child's token is the index of the path pushed just before, so the push has
                    // to come first; both happen under the lock.
                    paths.push_back(here + "/" + std::string(e.name));
                    v.enter(i, paths.size() - 1);
                }
            }
        };
    }
};

// With default options, the symlink to a is listed but not entered, and the .hidden folder is
// neither listed nor visited. That leaves six visited folders for every thread count.
TEST(ParallelWalker, VisitsEveryFolderOnceWithAnyThreadCount)
{
    FixtureTree t{{"a/b/c/f.bin", 4 * KiB}, {"a/g.bin", 4 * KiB}, {"d/e", Folder{}}, {"h.bin", 4 * KiB},
                  {"link", Symlink{"a"}}, {".hidden/x", 4 * KiB}};
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        Recorder r;
        ParallelWalkOptions options;
        options.threads = threads;
        EXPECT_TRUE(ParallelWalker(options).run(t.root(), 0, r.visitor()));
        auto visited = r.visitOrder;
        // Visits from several threads arrive in any order, so the list is sorted before comparing.
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(visited, (std::vector<std::string>{"", "/a", "/a/b", "/a/b/c", "/d", "/d/e"}));
        auto top = r.listings[""];
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"a", "d", "h.bin", "link"}));
    }
}

// With one thread the walk is depth-first pre-order, and siblings follow listDirectory's order
// rather than being sorted.
TEST(ParallelWalker, OneThreadVisitsInPreOrder)
{
    FixtureTree t{{"a/x/f", 1}, {"b/y/f", 1}, {"c/f", 1}};
    Recorder r;
    ParallelWalkOptions options;
    options.threads = 1;
    ParallelWalker(options).run(t.root(), 0, r.visitor());
    // Each folder comes right before its subtree, siblings in listing order.
    std::vector<std::string> expected{""};
    // The expected order is built from listDirectory itself, so it does not depend on the file
    // system's listing order. Two levels are enough, because no folder lies deeper than two.
    for (const auto& e : listDirectory(t.root())) {
        expected.push_back("/" + e.name());
        for (const auto& inner : listDirectory(e.path)) {
            if (inner.type == FileType::directory)
                expected.push_back("/" + e.name() + "/" + inner.name());
        }
    }
    EXPECT_EQ(r.visitOrder, expected);
}

// skip-me is left out of the listing entirely, not just left unentered. The sparse file's logical
// size is its full length, while its allocated size is whatever t.allocated reports.
TEST(ParallelWalker, ReportsSizesOfFilesAndSkipsNames)
{
    FixtureTree t{{"big.bin", 40 * KiB}, {"skip-me/x", 4 * KiB}, {"sparse", Sparse{MiB}}};
    std::map<std::string, FolderEntry> seen;
    ParallelWalkOptions options;
    options.skipNames = {"skip-me"};
    ParallelWalker(options).run(t.root(), 0, [&](FolderVisit& v) {
        for (const auto& e : v.entries())
            seen[std::string(e.name)] = e;
    });
    EXPECT_EQ(seen.count("skip-me"), 0u);
    ASSERT_EQ(seen.count("big.bin"), 1u);
    EXPECT_TRUE(seen["big.bin"].hasInfo);
    EXPECT_EQ(seen["big.bin"].allocatedSize, t.allocated("big.bin"));
    EXPECT_EQ(seen["sparse"].logicalSize, MiB);
    EXPECT_EQ(seen["sparse"].allocatedSize, t.allocated("sparse"));
}

// Workers list several small folders before statting their files together; each folder is
// still visited once, with its own entries and their own sizes.
TEST(ParallelWalker, FoldersListedTogetherKeepTheirOwnEntries)
{
    FixtureTree t;
    std::map<std::string, std::map<std::string, std::int64_t>> expected;  // folder -> name -> size
    // Forty folders e0 to e39 are spread over five parents d0 to d4. Folder e(f) gets f % 15 + 1
    // files, and file f(i) holds f * 100 + i bytes, so every size is unique and a mix-up between
    // folders would show. For example, e17 lies in d2 and holds f0 to f2, of 1700 to 1702 bytes.
    for (int f = 0; f < 40; ++f) {
        const std::string folder = "d" + std::to_string(f % 5) + "/e" + std::to_string(f);
        // Subfolders are recorded in their parent as -1, the marker the visitor below writes for
        // directories.
        expected["/d" + std::to_string(f % 5)]["e" + std::to_string(f)] = -1;
        for (int i = 0; i <= f % 15; ++i) {
            const std::string name = "f" + std::to_string(i);
            t.add({folder + "/" + name, Text{std::string(std::size_t(f * 100 + i), 'x')}});
            expected["/" + folder][name] = f * 100 + i;
        }
    }
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        Recorder r;
        std::map<std::string, std::map<std::string, std::int64_t>> seen;
        auto record = r.visitor();
        ParallelWalkOptions options;
        options.threads = threads;
        EXPECT_TRUE(ParallelWalker(options).run(t.root(), 0, [&](FolderVisit& v) {
            record(v);
            std::lock_guard lock(r.mutex);
            auto& names = seen[r.paths[v.token()]];
            for (const auto& e : v.entries()) {
                EXPECT_TRUE(e.type == FileType::directory || e.hasInfo) << e.name;
                names[std::string(e.name)] = e.type == FileType::directory ? -1 : e.logicalSize;
            }
        }));
        // The root's own listing, d0 to d4, is not in expected, so it is dropped before comparing.
        seen.erase("");
        EXPECT_EQ(seen, expected);
        // Every folder is visited once: the root plus the 45 folders in expected, five parents and
        // forty children.
        EXPECT_EQ(r.visitOrder.size(), 1 + expected.size());
    }
}

// Each visit tells the folder's own device, inode and blocks, as lstat gives them, whether
// they were read when it was opened or with its entries.
TEST(ParallelWalker, VisitsTellEachFolderAsItIs)
{
    FixtureTree t;
    // Thirty folders under three parents, plus the root, make the 34 visits checked below.
    for (int f = 0; f < 30; ++f)
        t.add({"d" + std::to_string(f % 3) + "/e" + std::to_string(f) + "/file", 4 * KiB});
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        Recorder r;
        auto record = r.visitor();
        std::map<std::string, std::tuple<dev_t, ino_t, std::int64_t>> seen;
        ParallelWalkOptions options;
        options.threads = threads;
        EXPECT_TRUE(ParallelWalker(options).run(t.root(), 0, [&](FolderVisit& v) {
            record(v);
            std::lock_guard lock(r.mutex);
            seen[r.paths[v.token()]] = {v.device(), v.inode(), v.folderAllocatedSize()};
        }));
        EXPECT_EQ(seen.size(), 34u);
        for (const auto& [path, identity] : seen) {
            SCOPED_TRACE(path);
            // fileInfo on the same path gives the reference device, inode and allocated size.
            const auto info = fileInfo(t.root().native() + path);
            ASSERT_TRUE(info);
            EXPECT_EQ(identity, std::make_tuple(info->device, info->inode, info->allocatedSize));
        }
    }
}

// Like du -x: a folder on another device is not entered; a bind mount of the same disk is.
TEST(ParallelWalker, StaysOnTheRootDevice)
{
    FixtureTree t{{"walked/local/sub/file", 4 * KiB}, {"walked/again", Folder{}}, {"elsewhere/sub/file", 4 * KiB}};
    // The tmpfs over walked/mounted is a different device; the test is skipped where it cannot be
    // mounted.
    TmpfsMount other(t / "walked/mounted");
    if (!other.mounted())
        GTEST_SKIP() << "cannot mount here";
    writeFixtureEntry(other.path(), {"remote/file", 4 * KiB});
    // The bind mount of elsewhere onto walked/again stays on the same device, so its sub folder is
    // walked even with stayOnDevice.
    BindMount bound(t / "elsewhere", t / "walked/again");
    ASSERT_TRUE(bound.mounted());
    for (bool stayOnDevice : {true, false}) {
        SCOPED_TRACE(stayOnDevice);
        Recorder r;
        ParallelWalkOptions options;
        options.threads = 2;
        options.stayOnDevice = stayOnDevice;
        EXPECT_TRUE(ParallelWalker(options).run(t / "walked", 0, r.visitor()));
        auto visited = r.visitOrder;
        std::sort(visited.begin(), visited.end());
        std::vector<std::string> expected = {"", "/again", "/again/sub", "/local", "/local/sub"};
        // Without stayOnDevice the tmpfs is entered as well, adding /mounted and /mounted/remote.
        if (!stayOnDevice)
            expected = {"", "/again", "/again/sub", "/local", "/local/sub", "/mounted", "/mounted/remote"};
        EXPECT_EQ(visited, expected);
    }
}

// With one thread, a stop requested during the third visit prevents any fourth visit, and run
// returns false.
TEST(ParallelWalker, StopsWhenAsked)
{
    FixtureTree t;
    for (int i = 0; i < 30; ++i)
        t.add({"f" + std::to_string(i) + "/g/h", Folder{}});
    std::stop_source stop;
    int visits = 0;
    ParallelWalkOptions options;
    options.threads = 1;
    Recorder r;
    auto record = r.visitor();
    const bool completed = ParallelWalker(options).run(t.root(), 0, [&](FolderVisit& v) {
        record(v);
        if (++visits == 3)
            stop.request_stop();
    }, stop.get_token());
    EXPECT_FALSE(completed);
    EXPECT_EQ(visits, 3);
}

// Folders are closed in batches, after they are listed: a walk that ends, whole or stopped
// halfway, has closed every one it opened.
TEST(ParallelWalker, LeavesNoFolderOpen)
{
    // Counts the entries of /proc/self/fd, each one an open descriptor of this process.
    auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    FixtureTree t;
    // There are 200 leaf folders under seven parents, and each b folder holds a c folder, so a
    // full walk visits 1 + 7 + 200 * 2 folders.
    for (int i = 0; i < 200; ++i)
        t.add({"a" + std::to_string(i % 7) + "/b" + std::to_string(i) + "/c/f.bin", 4 * KiB});
    const auto before = openDescriptors();
    for (int threads : {1, 2, 8}) {
        // visits starts counting at 1, so stopAfter 0 never matches and that run completes.
        for (int stopAfter : {20, 0}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, stop after " << stopAfter);
            std::stop_source stop;
            // The counter is atomic because visitors run on several threads and Recorder's lock
            // does not cover it.
            std::atomic<int> visits = 0;
            ParallelWalkOptions options;
            options.threads = threads;
            Recorder r;
            auto record = r.visitor();
            const bool completed = ParallelWalker(options).run(t.root(), 0, [&](FolderVisit& v) {
                record(v);
                if (++visits == stopAfter)
                    stop.request_stop();
            }, stop.get_token());
            EXPECT_EQ(completed, stopAfter == 0);
            if (stopAfter == 0) {
                EXPECT_EQ(r.visitOrder.size(), 1u + 7 + 200 * 2);
            }
            // Both stopped and completed walks must leave the descriptor count where it started.
            EXPECT_EQ(openDescriptors(), before);
        }
    }
}

// A root that is a file or is missing is not an error: run returns true without any visit.
TEST(ParallelWalker, RootThatIsNotAFolderVisitsNothing)
{
    FixtureTree t{{"file.bin", 4 * KiB}};
    int visits = 0;
    EXPECT_TRUE(ParallelWalker().run(t / "file.bin", 0, [&](FolderVisit&) { ++visits; }));
    EXPECT_TRUE(ParallelWalker().run(t / "missing", 0, [&](FolderVisit&) { ++visits; }));
    EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace ormelin::platform
