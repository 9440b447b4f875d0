#include <gtest/gtest.h>

#include "platform/parallel_walker.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

// The names of an open folder's entries, in the order the file system lists them.
std::vector<std::string> listedNames(int folderFd)
{
    std::vector<std::string> names;
    DIR* dir = ::fdopendir(::dup(folderFd));
    if (!dir)
        return names;
    while (const auto* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

long openDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// A comb: nested folders with 255-byte names, each with three empty folders beside it that
// the file system lists after it (so the walk comes back to every level for them), and a
// file at the bottom.
struct Comb {
    std::vector<std::string> chain;    // the nested folders' names, from the top
    std::vector<std::string> entries;  // every entry relative to the root, sorted
};

Comb buildComb(const std::filesystem::path& root, int levels)
{
    Comb comb;
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string at;
    for (int level = 0; level < levels; ++level) {
        for (char c : {'a', 'b', 'c', 'd'})
            EXPECT_EQ(::mkdirat(fd, std::string(255, c).c_str(), 0755), 0);
        const auto names = listedNames(fd);
        for (const auto& name : names)
            comb.entries.push_back(at + name);
        comb.chain.push_back(names.front());
        at += names.front() + "/";
        const int next = ::openat(fd, names.front().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    const int file = ::openat(fd, "leaf.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(::posix_fallocate(file, 0, 64 * KiB), 0);
    ::close(file);
    ::close(fd);
    comb.entries.push_back(at + "leaf.bin");
    std::sort(comb.entries.begin(), comb.entries.end());
    return comb;
}

// Takes a comb down a level at a time from the top, so that the fixture's clean-up, which
// names paths whole, can remove what is left.
void flattenComb(const std::filesystem::path& root, const Comb& comb)
{
    const auto top = root / comb.chain.front();
    const auto up = root / "up";
    for (std::size_t i = 1; i < comb.chain.size(); ++i) {
        std::filesystem::rename(top / comb.chain[i], up);
        std::filesystem::remove_all(top);
        std::filesystem::rename(up, top);
    }
}

// A comb far deeper than PATH_MAX, and than the folders one walk keeps open: the walk comes
// back up to every level for the folders listed after the nested one, opening the levels it
// closed again by ".." from below or, where a folder on the way was moved meanwhile (its ".."
// is elsewhere now), by their names from the nearest open level above. It reports every
// entry it listed, measures what du measures and leaves no descriptor open.
TEST(Walker, CombDeeperThanPathMax)
{
    FixtureTree t;
    const auto comb = buildComb(t.root(), 150);
    const auto du = test::duSize(t.root());
    ASSERT_GT(du, 0) << "du could not be run";
    const auto third = t.root() / comb.chain[0] / comb.chain[1] / comb.chain[2];
    struct Case {
        const char* name;
        std::function<void()> atTheBottom;  // run when the walk reports the file at the bottom
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"as it is", [] {}, [] {}},
        {"the third level moved to the top meanwhile", [&] { std::filesystem::rename(third, t / "moved"); },
         [&] { std::filesystem::rename(t / "moved", third); }},
    };
    const auto before = openDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> seen;
        std::size_t longest = 0;
        EXPECT_TRUE(walk(t.root(), {}, [&](const WalkEntry& e) {
            seen.push_back(e.path.lexically_relative(t.root()).generic_string());
            longest = std::max(longest, e.path.native().size());
            if (e.name == "leaf.bin")
                c.atTheBottom();
            return WalkAction::proceed;
        }));
        c.undo();
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen.size(), comb.entries.size());
        EXPECT_TRUE(seen == comb.entries);
        EXPECT_GT(longest, std::size_t(PATH_MAX));
        EXPECT_EQ(openDescriptors(), before);
    }
    EXPECT_EQ(diskUsage(t.root()), du);
    EXPECT_EQ(treeAllocatedSize(t.root(), {}, true) + allocatedSize(t.root()), du);
    EXPECT_EQ(openDescriptors(), before);
    flattenComb(t.root(), comb);
}

// A folder swapped between the listing that found it and its opening (here by the visitor,
// which sees "a/b" after "a" was listed and before "a/b" is opened): the walk goes on only in
// the folders it listed, never through a symbolic link at any step and never into another
// folder put in the place of one. The size functions open their folders through the same
// walk.
TEST(Walker, FolderSwappedBetweenListingAndOpening)
{
    using Swap = std::function<void(const FixtureTree&)>;
    struct Case {
        const char* name;
        Swap swap;
        std::vector<std::string> expected;
    };
    namespace fs = std::filesystem;
    const std::vector<Case> cases{
        {"its parent swapped for a link to a folder outside",
         [](const FixtureTree& t) {
             fs::rename(t / "item/a", t / "a-moved");
             fs::create_directory_symlink(t / "outside/a", t / "item/a");
         },
         {"a", "a/b", "a/b/inside"}},
        {"the folder swapped for a link to a folder outside",
         [](const FixtureTree& t) {
             fs::rename(t / "item/a/b", t / "b-moved");
             fs::create_directory_symlink(t / "outside/a/b", t / "item/a/b");
         },
         {"a", "a/b"}},
        {"the folder swapped for a folder from outside",
         [](const FixtureTree& t) {
             fs::rename(t / "item/a/b", t / "b-moved");
             fs::rename(t / "outside/a/b", t / "item/a/b");
         },
         {"a", "a/b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree t{{"item/a/b/inside", 16 * KiB}, {"outside/a/b/secret", 1 * MiB}};
        std::vector<std::string> seen;
        std::int64_t files = 0;
        walk(t / "item", {}, [&](const WalkEntry& e) {
            const auto relative = e.path.lexically_relative(t / "item").generic_string();
            seen.push_back(relative);
            if (!e.info.isDirectory())
                files += e.info.allocatedSize;
            if (relative == "a/b")
                c.swap(t);
            return WalkAction::proceed;
        });
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.expected);
        EXPECT_LT(files, MiB);  // nothing of the secret
    }
}

// Every size a folder tree is measured by: walk's entries, the size walk, du's size of an
// item and the parallel walker's visits (one thread and several).
struct Measure {
    const char* name;
    std::function<std::int64_t(const std::filesystem::path&)> size;  // du's way: the root and every entry
};

std::vector<Measure> everyMeasure()
{
    const auto parallel = [](int threads) {
        return [threads](const std::filesystem::path& root) {
            std::atomic<std::int64_t> total = 0;
            ParallelWalkOptions options;
            options.threads = threads;
            options.skipHidden = false;
            options.statLinks = true;
            ParallelWalker(options).run(root, 0, [&](FolderVisit& v) {
                std::int64_t here = v.folderAllocatedSize();
                for (std::size_t i = 0; i < v.entries().size(); ++i) {
                    const auto& e = v.entries()[i];
                    if (e.type == FileType::directory)
                        v.enter(i, 0);
                    else
                        here += e.allocatedSize;
                }
                total += here;
            });
            return total.load();
        };
    };
    return {
        {"walk",
         [](const std::filesystem::path& root) {
             std::int64_t total = allocatedSize(root);
             walk(root, {}, [&](const WalkEntry& e) {
                 total += e.info.allocatedSize;
                 return WalkAction::proceed;
             });
             return total;
         }},
        {"size walk", [](const std::filesystem::path& root) { return allocatedSize(root) + treeAllocatedSize(root, {}, true); }},
        {"disk usage", [](const std::filesystem::path& root) { return diskUsage(root); }},
        {"parallel walker, one thread", parallel(1)},
        {"parallel walker, four threads", parallel(4)},
    };
}

// A folder met twice on one disk (through a bind mount inside the measured item) counts
// once, as du counts it: the second meeting is neither reported, nor counted, nor entered.
// The item bound inside itself would otherwise be walked without end. du given one folder
// looks for such loops only; given the item twice it looks for every folder and file met
// before, as the walks do.
TEST(Walker, AFolderMetTwiceCountsOnce)
{
    struct Case {
        const char* name;
        const char* source;  // bound onto item/b, relative to the fixture's root
        bool duLooksForEveryFolder;
        std::vector<std::string> expected;  // what walk reports; empty: "a" or "b" and its file, as listed
    };
    const std::vector<Case> cases{
        {"a folder of the item", "item/a", true, {}},
        {"the item itself", "item", false, {"a", "a/file"}},
        {"the item's parent", "", false, {"a", "a/file", "b", "b/outside", "b/outside/g"}},
        {"a folder outside the item", "outside", false, {"a", "a/file", "b", "b/g"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree t{{"item/a/file", 64 * KiB}, {"item/b", Folder{}}, {"outside/g", 128 * KiB}};
        test::BindMount bound(t.root() / c.source, t / "item/b");
        if (!bound.mounted())
            GTEST_SKIP() << "cannot bind-mount a folder here (it needs the right to mount)";
        const auto item = t / "item";
        auto expected = c.expected;
        if (expected.empty()) {
            const auto first = listDirectory(item).front().name();
            expected = {first, first + "/file"};
        }
        EXPECT_EQ(walked(item), expected);
        const auto du = c.duLooksForEveryFolder ? test::duSize({item, item}) : test::duSize(item);
        ASSERT_GT(du, 0) << "du could not be run";
        for (const auto& measure : everyMeasure()) {
            SCOPED_TRACE(measure.name);
            EXPECT_EQ(measure.size(item), du);
        }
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
