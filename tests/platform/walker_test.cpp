#include <gtest/gtest.h>

#include "platform/walker.h"
#include "support/du_size.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>

namespace ormelin::platform {
namespace {

using test::Allocated;
using test::FixtureTree;
using test::Folder;
using test::KiB;
using test::MiB;
using test::Symlink;
using test::Text;

// Relative paths of every reported entry, in the order reported.
std::vector<std::string> walked(const std::filesystem::path& root, const WalkOptions& options = {})
{
    std::vector<std::string> out;
    walk(root, options, [&](const WalkEntry& e) {
        out.push_back(e.path.lexically_relative(root).generic_string());
        return WalkAction::proceed;
    });
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Walker, OptionsDecideWhatIsReportedAndEntered)
{
    FixtureTree t{{"a.txt", Text{"a"}},
                  {".hidden/inside", Text{"h"}},
                  {"Editor.app/Contents/Info.plist", Text{"<plist/>"}},
                  {"deep/er/file", Text{"f"}}};
    struct Case {
        const char* name;
        WalkOptions options;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"everything",
         {},
         {".hidden", ".hidden/inside", "Editor.app", "Editor.app/Contents", "Editor.app/Contents/Info.plist", "a.txt",
          "deep", "deep/er", "deep/er/file"}},
        {"skip hidden",
         {.skipHidden = true},
         {"Editor.app", "Editor.app/Contents", "Editor.app/Contents/Info.plist", "a.txt", "deep", "deep/er",
          "deep/er/file"}},
        {"skip package contents",
         {.skipHidden = true, .skipPackageContents = true},
         {"Editor.app", "a.txt", "deep", "deep/er", "deep/er/file"}},
        {"depth 1", {.skipHidden = true, .maxDepth = 1}, {"Editor.app", "a.txt", "deep"}},
        {"depth 2",
         {.skipHidden = true, .skipPackageContents = true, .maxDepth = 2},
         {"Editor.app", "a.txt", "deep", "deep/er"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walked(t.root(), c.options), c.expected);
    }
}

TEST(Walker, PreOrderWithDepthsAndSkipChildren)
{
    FixtureTree t{{"x/y/z", Text{"z"}}, {"x/skip/below", Text{"b"}}};
    std::map<std::string, int> depths;
    walk(t.root(), {}, [&](const WalkEntry& e) {
        depths[e.path.lexically_relative(t.root()).generic_string()] = e.depth;
        EXPECT_EQ(e.name, e.path.filename().native());
        return e.name == "skip" ? WalkAction::skipChildren : WalkAction::proceed;
    });
    EXPECT_EQ(depths, (std::map<std::string, int>{{"x", 1}, {"x/y", 2}, {"x/y/z", 3}, {"x/skip", 2}}));
}

TEST(Walker, PathsAreWholeWhateverTheRootLooksLike)
{
    FixtureTree t{{"a/b/c", Text{"c"}}, {"a/d", Text{"d"}}, {"e", Text{"e"}}};
    for (const auto& root : {t.root(), std::filesystem::path(t.root().native() + "/")}) {
        SCOPED_TRACE(root.native());
        walk(root, {}, [&](const WalkEntry& e) {
            EXPECT_EQ(e.path.lexically_normal(), e.path);
            EXPECT_TRUE(platform::exists(e.path));
            EXPECT_EQ(e.path.filename().native(), e.name);
            return WalkAction::proceed;
        });
    }
}

TEST(Walker, StopsOnRequest)
{
    FixtureTree t{{"a/1", Text{"1"}}, {"a/2", Text{"2"}}, {"a/3", Text{"3"}}};
    int seen = 0;
    EXPECT_FALSE(walk(t.root(), {}, [&](const WalkEntry&) { return ++seen == 2 ? WalkAction::stop : WalkAction::proceed; }));
    EXPECT_EQ(seen, 2);

    std::stop_source source;
    seen = 0;
    EXPECT_FALSE(walk(t.root(), {}, [&](const WalkEntry& e) {
        ++seen;
        if (e.name == "a")
            source.request_stop();
        return WalkAction::proceed;
    }, source.get_token()));
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(walk(t.root(), {}, [](const WalkEntry&) { return WalkAction::proceed; }));
}

TEST(Walker, SymbolicLinkLoopsAreNeverFollowed)
{
    FixtureTree t{{"a/file", 8 * KiB}, {"a/loop", Symlink{".."}}, {"a/self", Symlink{"self"}},
                  {"a/outside", Symlink{"/"}}};
    auto entries = walked(t.root());
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "a/file", "a/loop", "a/outside", "a/self"}));
}

TEST(Walker, RootThatIsNoFolder)
{
    FixtureTree t{{"file", Text{"x"}}, {"real/inside", Text{"y"}}, {"link", Symlink{"real"}}};
    for (const char* root : {"file", "missing", "link"}) {
        SCOPED_TRACE(root);
        EXPECT_TRUE(walked(t / root).empty());
    }
}

TEST(Walker, VanishingEntriesArePassedOver)
{
    FixtureTree t{{"a/keep", Text{"k"}}, {"b/gone/deeper", Text{"d"}}, {"c/keep", Text{"k"}}};
    std::vector<std::string> seen;
    walk(t.root(), {}, [&](const WalkEntry& e) {
        auto rel = e.path.lexically_relative(t.root()).generic_string();
        seen.push_back(rel);
        // While the walk is inside one folder, another one is taken away (renamed out of the
        // tree): its listing finds nothing and the walk goes on.
        if (rel == "a" || rel == "b") {
            std::error_code ec;
            std::filesystem::rename(t / "b", t.root().parent_path() / (t.root().filename().string() + "-moved"), ec);
        }
        return WalkAction::proceed;
    });
    std::filesystem::rename(t.root().parent_path() / (t.root().filename().string() + "-moved"), t / "b");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "c/keep"), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "b/gone/deeper"), seen.end());
}

TEST(Walker, StaysOnTheRootDeviceUnlessAsked)
{
    FixtureTree t{{"local/file", 64 * KiB}};
    test::TmpfsMount other(t / "mounted");
    if (!other.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    test::writeFixtureEntry(other.path(), {"remote/file", 64 * KiB});
    EXPECT_EQ(walked(t.root()), (std::vector<std::string>{"local", "local/file", "mounted"}));
    EXPECT_EQ(walked(t.root(), {.stayOnDevice = false}),
              (std::vector<std::string>{"local", "local/file", "mounted", "mounted/remote", "mounted/remote/file"}));
    EXPECT_EQ(treeAllocatedSize(t.root(), {}), t.allocated("local/file"));
    EXPECT_EQ(treeAllocatedSize(t.root(), {.stayOnDevice = false}), t.allocated("local/file") + 64 * KiB);
}

TEST(Walker, UnreadableFoldersReportNoChildren)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    FixtureTree t{{"open/file", 4 * KiB}, {"locked/secret", 4 * KiB}};
    t.setMode("locked", 0);
    EXPECT_EQ(walked(t.root()), (std::vector<std::string>{"locked", "open", "open/file"}));
    EXPECT_EQ(treeAllocatedSize(t.root(), {}), t.allocated("open/file"));
}

// Builds a chain of single-letter folders deeper than PATH_MAX allows to name at once.
std::int64_t buildDeepChain(const std::filesystem::path& root, int levels)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::int64_t leaf = 0;
    for (int i = 0; i < levels; ++i) {
        EXPECT_EQ(::mkdirat(fd, "d", 0755), 0);
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    int file = ::openat(fd, "leaf.bin", O_WRONLY | O_CREAT, 0644);
    EXPECT_EQ(::posix_fallocate(file, 0, 64 * KiB), 0);
    struct stat st;
    ::fstat(file, &st);
    leaf = std::int64_t(st.st_blocks) * 512;
    ::close(file);
    ::close(fd);
    return leaf;
}

TEST(Walker, FiveThousandLevelsDeep)
{
    FixtureTree t;
    const int levels = 5000;
    auto leaf = buildDeepChain(t.root(), levels);
    int maxDepth = 0;
    std::size_t longest = 0;
    bool sawLeaf = false;
    walk(t.root(), {}, [&](const WalkEntry& e) {
        maxDepth = std::max(maxDepth, e.depth);
        longest = std::max(longest, e.path.native().size());
        sawLeaf = sawLeaf || e.name == "leaf.bin";
        return WalkAction::proceed;
    });
    EXPECT_EQ(maxDepth, levels + 1);
    EXPECT_GT(longest, std::size_t(PATH_MAX));
    EXPECT_TRUE(sawLeaf);
    EXPECT_EQ(treeAllocatedSize(t.root(), {}), leaf);
    // The fixture's own clean-up names paths whole, which cannot go this deep: shorten
    // the chain one level at a time first.
    for (int i = 0; i < levels - 1; ++i) {
        ASSERT_EQ(::renameat(AT_FDCWD, (t / "d/d").c_str(), AT_FDCWD, (t / "up").c_str()), 0);
        ASSERT_EQ(::unlinkat(AT_FDCWD, (t / "d").c_str(), AT_REMOVEDIR), 0);
        ASSERT_EQ(::renameat(AT_FDCWD, (t / "up").c_str(), AT_FDCWD, (t / "d").c_str()), 0);
    }
}

// Folders keep their descriptor open only while their subfolders need it: a measure or a
// walk over many folders, leaf or not, leaves no descriptor behind.
TEST(AllocatedSize, NoDescriptorIsLeftOpen)
{
    FixtureTree t;
    std::int64_t expected = 0;
    for (int i = 0; i < 300; ++i) {
        const auto name = std::to_string(i);
        t.add({"leaves/" + name + "/f", 4 * KiB});
        t.add({"leaves/" + name + "/sub/g", 4 * KiB});
        expected += t.allocated("leaves/" + name + "/f") + t.allocated("leaves/" + name + "/sub/g");
    }
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = openDescriptors();
    EXPECT_EQ(treeAllocatedSize(t / "leaves", {}), expected);
    std::int64_t walkedSize = 0;
    walk(t / "leaves", {}, [&](const WalkEntry& e) {
        if (!e.info.isDirectory())
            walkedSize += e.info.allocatedSize;
        return WalkAction::proceed;
    });
    EXPECT_EQ(walkedSize, expected);
    EXPECT_EQ(openDescriptors(), before);
}

TEST(AllocatedSize, TreeSizeCountsFoldersWhenAsked)
{
    FixtureTree t{{"a/x", 1 * MiB}, {"a/b/y", 2 * MiB}, {"a/.z", 1 * MiB}};
    const auto files = t.allocated("a/x") + t.allocated("a/b/y") + t.allocated("a/.z");
    const auto folders = t.allocated("a/b");
    EXPECT_EQ(treeAllocatedSize(t / "a", {}), files);
    EXPECT_EQ(treeAllocatedSize(t / "a", {}, true), files + folders);
    EXPECT_EQ(treeAllocatedSize(t / "a", {.skipHidden = true}), files - t.allocated("a/.z"));

    std::stop_source source;
    source.request_stop();
    EXPECT_EQ(treeAllocatedSize(t / "a", {}, false, source.get_token()), 0);
}

TEST(AllocatedSize, TreeSizeFollowsTheWalkRules)
{
    // treeAllocatedSize sums without a visitor; it must count exactly what walk reports.
    FixtureTree t{{"a/x", 1 * MiB},        {"a/.h/y", 2 * MiB},          {"a/Kit.app/Contents/z", 3 * MiB},
                  {"a/b/c/d/e", 64 * KiB}, {"a/link", Symlink{"x"}},      {"a/b/.z", 16 * KiB},
                  {"a/b/c/Tool.plugin/w", 8 * KiB}};
    const std::vector<WalkOptions> optionSets{
        {}, {.skipHidden = true}, {.skipPackageContents = true}, {.maxDepth = 1}, {.maxDepth = 3},
        {.skipHidden = true, .skipPackageContents = true, .maxDepth = 2}, {.maxDepth = 0}};
    for (std::size_t i = 0; i < optionSets.size(); ++i) {
        for (bool countFolders : {false, true}) {
            SCOPED_TRACE(testing::Message() << "options " << i << (countFolders ? " with folders" : ""));
            std::int64_t walked = 0;
            walk(t / "a", optionSets[i], [&](const WalkEntry& e) {
                if (countFolders || !e.info.isDirectory())
                    walked += e.info.allocatedSize;
                return WalkAction::proceed;
            });
            EXPECT_EQ(treeAllocatedSize(t / "a", optionSets[i], countFolders), walked);
        }
    }
}

// The size of anything moved whole is what du counts: the folder's own blocks and its
// subfolders', hidden entries and links, a file with two links inside once.
TEST(AllocatedSize, DiskUsageIsWhatDuCounts)
{
    FixtureTree t{{"a/x", 1 * MiB},          {"a/.h/y", 64 * KiB}, {"a/Kit.app/Contents/z", 32 * KiB},
                  {"a/empty", Folder{}},      {"a/b/c/d", Folder{}}, {"a/link", Symlink{"x"}},
                  {"a/b/linked", 16 * KiB},   {"file", 8 * KiB}};
    ASSERT_EQ(::link((t / "a/b/linked").c_str(), (t / "a/b/c/linked again").c_str()), 0);
    const auto du = test::duSize(t / "a");
    ASSERT_GT(du, 0) << "du could not be run";
    EXPECT_EQ(diskUsage(t / "a"), du);
    // More than the files alone: the folders' own blocks, the link file once.
    EXPECT_GT(diskUsage(t / "a"), treeAllocatedSize(t / "a", {}) - t.allocated("a/b/linked"));
    EXPECT_EQ(diskUsage(t / "file"), test::duSize(t / "file"));
    EXPECT_EQ(diskUsage(t / "a/link"), t.allocated("a/link"));  // the link itself
    EXPECT_EQ(diskUsage(t / "missing"), 0);

    // The files with other links it counted, each once: the one inside, or the item itself.
    const auto linked = *fileInfo(t / "a/b/linked");
    const LinkedFile once{linked.device, linked.inode, linked.allocatedSize};
    std::vector<LinkedFile> met;
    EXPECT_EQ(diskUsage(t / "a", {}, {}, &met), du);
    EXPECT_EQ(met, std::vector<LinkedFile>{once});
    met.clear();
    EXPECT_EQ(diskUsage(t / "a/b/linked", {}, {}, &met), linked.allocatedSize);
    EXPECT_EQ(met, std::vector<LinkedFile>{once});
    met.clear();
    diskUsage(t / "file", {}, {}, &met);
    EXPECT_TRUE(met.empty());
}

TEST(AllocatedSize, OneEntry)
{
    FixtureTree t{{"file", 2 * MiB}, {"link", Symlink{"file"}}};
    EXPECT_EQ(allocatedSize(t / "file"), t.allocated("file"));
    EXPECT_EQ(allocatedSize(t / "link"), t.allocated("link"));  // the link, not its target
    EXPECT_EQ(allocatedSize(t / "missing"), 0);
}

}  // namespace
}  // namespace ormelin::platform

namespace ormelin::platform {
namespace {

// The access time of an entry, links not followed.
std::chrono::system_clock::time_point accessTime(const std::filesystem::path& path)
{
    return fileInfo(path)->accessed;
}

TEST(Walker, KeepsTheAccessTimesOfWhatItListsWhenAsked)
{
    test::FixtureTree tree{{"app/Contents/MacOS/main", 4 * test::KiB}, {"app/Contents/Resources/a.bin", 4 * test::KiB}};
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
    auto dateBack = [&] {
        for (const char* folder : {"app", "app/Contents", "app/Contents/MacOS", "app/Contents/Resources"})
            tree.setModified(folder, yearAgo);
    };
    WalkOptions keep;
    keep.keepAccessTimes = true;
    struct Case {
        const char* name;
        std::function<void()> walkTree;
    };
    const Case cases[] = {
        {"size walk", [&] { treeAllocatedSize(tree / "app", keep); }},
        {"walk", [&] { walk(tree / "app", keep, [](const WalkEntry&) { return WalkAction::proceed; }); }},
    };
    // Without the option a listing sets the access time; where the file system keeps none,
    // there is nothing to check.
    dateBack();
    treeAllocatedSize(tree / "app", WalkOptions{});
    if (accessTime(tree / "app") == yearAgo)
        GTEST_SKIP() << "this file system does not update access times";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dateBack();
        c.walkTree();
        c.walkTree();
        for (const char* folder : {"app", "app/Contents", "app/Contents/Resources"})
            EXPECT_EQ(accessTime(tree / folder), yearAgo) << folder;
    }
}

}  // namespace
}  // namespace ormelin::platform
