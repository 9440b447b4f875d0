/*
 * Runs DiskMapScanner over real folders built with FixtureTree and TestEnvironment, then checks
 * the returned DiskMapTree against du, against the file system's own listing, or against a second
 * scan with another thread count. Each test builds its files, scans through the fixture's scan
 * helper or a scanner of its own, and walks the result as FSEntity nodes with childNamed and
 * childNames. Progress reports go into a Recorded object, so their count, order and contents can
 * be checked after the scan returns. Later tests cover cancellation, which folders are entered,
 * which paths are protected and so not purgeable, and that scans leave no descriptors open.
 */
#include "storage/disk_map_scanner.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <random>

#include "disk_map_test_support.h"
#include "storage/disk_map_path_rules.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

namespace ormelin::storage {
namespace {

using namespace ormelin::test;
using namespace ormelin::storage::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps every progress report a scanner hands to its callback, in the order they arrive; the mutex
// guards the vector in case reports come from more than one thread.
struct Recorded {
    std::mutex mutex;
    std::vector<DiskMapProgress> reports;
    DiskMapScanner::ProgressCallback callback()
    {
        // The lambda captures this, so the Recorded must outlive every scanner given the callback.
        // In the fixture both are members; in the throttling test r is declared before its
        // scanner, so it is destroyed after it.
        return [this](const DiskMapProgress& p) {
            std::lock_guard lock(mutex);
            reports.push_back(p);
        };
    }
};

// Each test gets a fresh TestEnvironment and Recorded, but scan builds a new scanner on each call,
// so reports from several scans in one test pile up in the same recorded.reports.
class DiskMapScannerTest : public ::testing::Test {
protected:
    std::shared_ptr<DiskMapTree> scan(const fs::path& url, int threads = 0)
    {
        DiskMapScanner scanner(env.environment(), recorded.callback());
        scanner.threads = threads;
        // With an hour between throttled reports, no timed report fires during these short scans.
        // Only the reports sent whatever the timing reach the callback: two for a finished scan,
        // as the throttling test confirms.
        scanner.progressInterval = 1h;
        return scanner.scan(url);
    }
    TestEnvironment env;
    Recorded recorded;
};

// A file given as the root becomes a single leaf, and its size is the file's allocated blocks
// rather than its 40 KiB length.
TEST_F(DiskMapScannerTest, FileRootIsOneNodeWithTwoReports)
{
    FixtureTree t{{"big.bin", 40 * KiB}};
    auto tree = scan(t / "big.bin");
    auto root = tree->root();
    EXPECT_FALSE(root.isDirectory());
    EXPECT_EQ(root.size(), std::uint64_t(t.allocated("big.bin")));
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(root.name(), "big.bin");
    EXPECT_TRUE(root.children().empty());
    // The opening report and the closing report; the closing one carries the final byte total and
    // the file's own path.
    ASSERT_EQ(recorded.reports.size(), 2u);
    EXPECT_EQ(recorded.reports[1].scannedBytes, root.size());
    EXPECT_EQ(recorded.reports[1].activePath, t / "big.bin");
}

// A path that does not exist raises no error. It gives a non-directory root of size zero that
// still counts as one item.
TEST_F(DiskMapScannerTest, MissingRootIsOneEmptyFile)
{
    FixtureTree t;
    auto root = scan(t / "gone")->root();
    EXPECT_FALSE(root.isDirectory());
    EXPECT_EQ(root.size(), 0u);
    EXPECT_EQ(root.leavesCount(), 1);
}

TEST_F(DiskMapScannerTest, FolderTotalsAndChildOrder)
{
    FixtureTree t{{"b.bin", 4 * KiB}, {"empty", Folder{}}, {"a.bin", 8 * KiB}};
    auto root = scan(t.root())->root();
    EXPECT_TRUE(root.isDirectory());
    // The expected total includes the blocks of the root folder itself, named ".", and of the
    // empty folder, so an empty folder is never weightless.
    EXPECT_EQ(root.size(), std::uint64_t(t.allocated("a.bin") + t.allocated("b.bin") + t.allocated(".")
                                         + t.allocated("empty")))
        << "a folder's own blocks count for it";
    EXPECT_EQ(root.size(), duBytes(t.root()));
    // Only files count as leaves: a.bin and b.bin give two, and the empty folder adds none, as its
    // own zero count below shows.
    EXPECT_EQ(root.leavesCount(), 2);
    // Children are not sorted by name or size; expectedOrder rebuilds the order from a fresh
    // listing, files first and then folders.
    EXPECT_EQ(childNames(root), expectedOrder(t.root()));
    auto empty = childNamed(root, "empty");
    EXPECT_TRUE(empty.isDirectory());
    EXPECT_EQ(empty.size(), std::uint64_t(t.allocated("empty")));
    EXPECT_EQ(empty.leavesCount(), 0);
    EXPECT_EQ(empty.parent(), root);
    EXPECT_EQ(childNamed(root, "a.bin").url(), t / "a.bin");
}

// Hidden names stay among the children, while both links and the three volume bookkeeping folders
// are left out. The link to sub is not followed, so sub appears only under its real name.
TEST_F(DiskMapScannerTest, ListsHiddenEntriesLeavesOutLinksAndVolumeBookkeeping)
{
    FixtureTree t{{"keep.bin", 4 * KiB},
                  {"link.bin", Symlink{"keep.bin"}},
                  {"dirlink", Symlink{"sub"}},
                  {"sub/inner.bin", 4 * KiB},
                  {".hidden.bin", 4 * KiB},
                  {".fseventsd/x", 4 * KiB},
                  {"System Volume Information/x", 4 * KiB},
                  {".Trashes/x", 4 * KiB}};
    auto root = scan(t.root())->root();
    std::vector<std::string> names = childNames(root);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.bin", "keep.bin", "sub"}));
    // The links' own blocks count for their folder; the bookkeeping folders not at all.
    EXPECT_EQ(root.size(), duBytes(t.root()) - duBytes(t / ".fseventsd") - duBytes(t / "System Volume Information")
                               - duBytes(t / ".Trashes"));
    // Three leaves: keep.bin, .hidden.bin and sub/inner.bin. Neither the links nor the files
    // inside the skipped bookkeeping folders are items.
    EXPECT_EQ(root.leavesCount(), 3);
}

// A link given as the root is followed into its folder. Child URLs keep the path as scanned, so
// a.bin lies under alias, not under real.
TEST_F(DiskMapScannerTest, RootLinkToFolderIsWalked)
{
    FixtureTree t{{"real/a.bin", 4 * KiB}, {"alias", Symlink{"real"}}};
    auto root = scan(t / "alias")->root();
    EXPECT_TRUE(root.isDirectory());
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(childNamed(root, "a.bin").url(), t / "alias" / "a.bin");
}

// a/self points back at the fixture root, and x and y point at each other. Links below the root
// are not entered, so neither loop is walked and only f.bin is listed under a.
TEST_F(DiskMapScannerTest, LinkLoopsEndTheWalk)
{
    FixtureTree t{{"a/self", Symlink{".."}}, {"a/x", Symlink{"y"}}, {"a/y", Symlink{"x"}}, {"a/f.bin", 4 * KiB}};
    auto root = scan(t.root())->root();
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(childNames(childNamed(root, "a")), (std::vector<std::string>{"f.bin"}));
}

TEST_F(DiskMapScannerTest, NamesThatAreNotUtf8AreKeptAsBytes)
{
    FixtureTree t;
    // The name holds bytes that are not valid UTF-8. The node must keep them unchanged so that
    // url() still names the real file, while displayName() still gives something to show.
    const std::string name = "caf\xe9-\xff.bin";
    t.add({name, 4 * KiB});
    auto root = scan(t.root())->root();
    auto node = childNamed(root, name);
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(node.size(), std::uint64_t(t.allocated(name)));
    EXPECT_EQ(node.url(), t / name);
    EXPECT_TRUE(platform::exists(node.url()));
    EXPECT_FALSE(node.displayName().isEmpty());
    fs::rename(t / name, t / "renamed.bin");  // the temporary folder is removed by UTF-8 names
}

// An unreadable folder shows nothing inside, and counts its own blocks, as du counts it.
TEST_F(DiskMapScannerTest, UnreadableFolderIsAnEmptyFolder)
{
    // Mode 0 hides a folder's contents only when permission checks apply to the running user;
    // otherwise the locked folders would be read and the expected totals would be wrong.
    if (!permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    FixtureTree t{{"locked/inside.bin", 4 * KiB}, {"open/x.bin", 4 * KiB}, {"open/deeper/locked/y.bin", 4 * KiB}};
    // Both the top-level locked folder and the nested one become unlistable, so inside.bin and
    // y.bin are never seen and x.bin is the only leaf.
    t.setMode("locked", 0);
    t.setMode("open/deeper/locked", 0);
    auto root = scan(t.root())->root();
    auto locked = childNamed(root, "locked");
    ASSERT_FALSE(locked.isNull());
    EXPECT_EQ(locked.size(), std::uint64_t(t.allocated("locked")));
    EXPECT_TRUE(locked.children().empty());
    EXPECT_EQ(root.leavesCount(), 1);
    // Worked total: one file, x.bin, plus the own blocks of all five folders, including the two
    // unreadable ones, whose contents never enter the sum.
    EXPECT_EQ(root.size(), std::uint64_t(t.allocated("open/x.bin") + t.allocated(".") + t.allocated("open")
                                         + t.allocated("locked") + t.allocated("open/deeper")
                                         + t.allocated("open/deeper/locked")));
}

TEST_F(DiskMapScannerTest, WalksAFiveThousandLevelTree)
{
    FixtureTree t;
    makeDeepChain(t.root(), 5000, "bottom.bin");
    auto tree = scan(t.root());
    auto node = tree->root();
    int depth = 0;
    // Each folder of the chain has one child, the next "d", until the 5000th, whose only child is
    // bottom.bin. That file stops the loop with depth at exactly 5000.
    while (!node.children().empty() && node.children().front().isDirectory()) {
        node = node.children().front();
        ++depth;
    }
    EXPECT_EQ(depth, 5000);
    ASSERT_EQ(childNames(node), (std::vector<std::string>{"bottom.bin"}));
    EXPECT_EQ(tree->root().leavesCount(), 1);
    EXPECT_GT(node.size(), 0u);
    EXPECT_EQ(tree->root().size(), duBytes(t.root()));
    // Must run while t is still alive, because the fixture removes its folder when it is destroyed
    // at the end of the test body.
    flattenDeepChain(t.root());
}

// A home keeps most of its data in dot folders; a file with two names takes its blocks once.
TEST_F(DiskMapScannerTest, CountsAsDuDoesHiddenFoldersLinksAndHardLinks)
{
    FixtureTree t{{".cache/app/big.bin", 64 * KiB},
                  {".local/share/data.bin", 16 * KiB},
                  {"a/one.bin", 32 * KiB},
                  {"b/c/d.bin", 8 * KiB},
                  {"short", Symlink{"a"}},
                  {"long", Symlink{std::string(200, 'x')}}};
    // one.bin now has three names in three folders: a/one.bin, b/two.bin and b/c/three.bin, all
    // the same inode.
    fs::create_hard_link(t / "a/one.bin", t / "b/two.bin");
    fs::create_hard_link(t / "a/one.bin", t / "b/c/three.bin");
    // The sequential and eight-thread scans must give identical trees down to sizes, so both must
    // put the shared blocks at the same one of the three names.
    auto sequential = scan(t.root(), 1);
    auto parallel = scan(t.root(), 8);
    expectSameTree(sequential->root(), parallel->root());

    const auto root = sequential->root();
    EXPECT_EQ(root.size(), duBytes(t.root()));
    EXPECT_EQ(root.leavesCount(), 6) << "every name is an item";
    EXPECT_EQ(childNamed(root, ".cache").size(), duBytes(t / ".cache"));
    EXPECT_EQ(childNamed(root, ".local").size(), duBytes(t / ".local"));
    // The blocks count at one of the three names, the first a depth-first walk meets.
    const std::uint64_t linked = t.allocated("a/one.bin");
    const std::uint64_t sizes[] = {childNamed(childNamed(root, "a"), "one.bin").size(),
                                   childNamed(childNamed(root, "b"), "two.bin").size(),
                                   childNamed(childNamed(childNamed(root, "b"), "c"), "three.bin").size()};
    // Exactly one name carries the whole allocation and the other two show zero, so the inode's
    // blocks enter the totals once.
    EXPECT_EQ(std::count(std::begin(sizes), std::end(sizes), linked), 1);
    EXPECT_EQ(std::count(std::begin(sizes), std::end(sizes), 0u), 2);
    // Worked: if one.bin takes 32 KiB of blocks, du of a and du of b each count those 32 KiB, so
    // their sum is 32 KiB above the map's a plus b.
    EXPECT_EQ(childNamed(root, "a").size() + childNamed(root, "b").size(),
              duBytes(t / "a") + duBytes(t / "b") - linked)
        << "du of each folder alone counts the file in both";
}

// Seed 7 makes the same random tree on every run: 120 folders, each under the root or a randomly
// chosen earlier folder, and 600 files of 0, 4, 8, 12 or 16 KiB spread among them.
TEST_F(DiskMapScannerTest, ParallelWalkBuildsTheSequentialTree)
{
    FixtureTree t;
    std::mt19937 random(7);
    // The first entry is the root's prefix. Each added entry ends in a slash, so concatenation
    // builds nested folder paths.
    std::vector<std::string> folders{""};
    for (int i = 0; i < 120; ++i) {
        const auto& parent = folders[random() % folders.size()];
        folders.push_back(parent + "f" + std::to_string(i) + "/");
        t.add({folders.back(), Folder{}});
    }
    for (int i = 0; i < 600; ++i)
        t.add({folders[random() % folders.size()] + "file" + std::to_string(i), std::int64_t(random() % 5) * 4 * KiB});
    auto sequential = scan(t.root(), 1);
    auto parallel = scan(t.root(), 8);
    expectSameTree(sequential->root(), parallel->root());
    // Every one of the 600 files is a leaf, including those of zero length.
    EXPECT_EQ(sequential->root().leavesCount(), 600);
}

// One run without throttling and one with an hour between reports. The hour yields exactly the
// first and last report, while zero must yield at least 51, the number of folders counting the
// root.
TEST_F(DiskMapScannerTest, ReportsAreThrottledMonotonicAndEndWithTheTotal)
{
    FixtureTree t;
    for (int i = 0; i < 50; ++i)
        t.add({"f" + std::to_string(i) + "/x.bin", 4 * KiB});
    for (auto interval : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(1h)}) {
        SCOPED_TRACE(interval.count());
        Recorded r;
        DiskMapScanner scanner(env.environment(), r.callback());
        scanner.progressInterval = interval;
        scanner.threads = 1;
        auto tree = scanner.scan(t.root());
        ASSERT_GE(r.reports.size(), 2u);
        if (interval > 0ns)
            EXPECT_EQ(r.reports.size(), 2u);
        else
            EXPECT_GE(r.reports.size(), 51u);
        // Bytes scanned never go down from one report to the next, and the last report equals the
        // root's final size.
        for (std::size_t i = 1; i < r.reports.size(); ++i)
            EXPECT_LE(r.reports[i - 1].scannedBytes, r.reports[i].scannedBytes);
        EXPECT_EQ(r.reports.back().scannedBytes, tree->root().size());
        EXPECT_EQ(r.reports.front().activePath, t.root());
    }
}

// A scanner cancelled before scan still returns a tree: a root folder with no children and size
// zero, not even its own blocks, after a single report.
TEST_F(DiskMapScannerTest, CancelledBeforeStartGivesAnEmptyRootAndOneReport)
{
    FixtureTree t{{"a/b.bin", 4 * KiB}};
    DiskMapScanner scanner(env.environment(), recorded.callback());
    scanner.cancel();
    auto root = scanner.scan(t.root())->root();
    EXPECT_TRUE(root.isDirectory());
    EXPECT_EQ(root.size(), 0u);
    EXPECT_TRUE(root.children().empty());
    EXPECT_EQ(recorded.reports.size(), 1u);
}

// The callback cancels the scanner when a report names stop-here. self is filled in after
// construction because the lambda needs the very scanner it is passed to.
TEST_F(DiskMapScannerTest, CancelAtANamedFolderStopsTheWalk)
{
    FixtureTree t{{"stop-here/x/y.bin", 4 * KiB}, {"stop-here/z.bin", 4 * KiB}};
    DiskMapScanner* self = nullptr;
    DiskMapScanner scanner(env.environment(), [&](const DiskMapProgress& p) {
        // activePath may be empty; such reports are ignored.
        if (p.activePath && p.activePath->filename() == "stop-here")
            self->cancel();
    });
    self = &scanner;
    scanner.threads = 1;
    // Zero lets every report through, so the report naming stop-here cannot be throttled away
    // before the walk goes deeper.
    scanner.progressInterval = 0ns;
    auto root = scanner.scan(t.root())->root();
    EXPECT_TRUE(scanner.isCancelled());
    EXPECT_TRUE(scanner.isFinished());
    // The folder was listed; nothing below it was.
    auto stopHere = childNamed(root, "stop-here");
    EXPECT_FALSE(childNamed(stopHere, "z.bin").isNull());
    // x is there as a node, but its contents were never listed because the cancel came first.
    EXPECT_TRUE(childNamed(stopHere, "x").children().empty());
}

// When a scan reaches proc and sys from a folder above them, they show as empty folders of size
// zero, while home beside them is walked.
TEST_F(DiskMapScannerTest, PseudoFileSystemsAreNeverEnteredFromAbove)
{
    env.addProc({"1/status", Text{"Name: x"}});
    env.addSys({"class/x", 4 * KiB});
    env.addHome({"file.bin", 4 * KiB});
    auto root = scan(env.base())->root();
    for (auto name : {"proc", "sys"}) {
        auto node = childNamed(root, name);
        ASSERT_FALSE(node.isNull()) << name;
        EXPECT_TRUE(node.children().empty()) << name;
        // Zero means not even the folder's own blocks are counted for these entries.
        EXPECT_EQ(node.size(), 0u) << name;
    }
    EXPECT_FALSE(childNamed(root, "home").children().empty());
    // A folder the user chose inside one is walked.
    auto chosen = scan(env.procRoot())->root();
    EXPECT_EQ(childNames(childNamed(chosen, "1")), std::vector<std::string>{"status"});
}

// A folder the user picks inside /dev is scanned like any other. The test is skipped where
// /dev/shm is missing or not writable.
TEST_F(DiskMapScannerTest, AFolderChosenInsideDevIsWalked)
{
    std::error_code error;
    const fs::path shm = "/dev/shm";
    if (!fs::is_directory(shm, error) || ::access(shm.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/shm on this system";
    // mkdtemp replaces the trailing X characters in place, so pattern then holds the path of the
    // folder it created.
    std::string pattern = (shm / "ormelin-test-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    writeFixtureEntry(folder, {"shared/segment.bin", 8 * KiB});
    auto root = scan(folder)->root();
    // The tree is already built in memory, so the folder can be removed before the checks read the
    // nodes.
    fs::remove_all(folder, error);
    EXPECT_EQ(root.leavesCount(), 1);
    EXPECT_EQ(childNames(root), std::vector<std::string>{"shared"});
}

// Under the protected run and var trees, run/media, var/home and var/mnt are exceptions: they and
// everything below them are purgeable. run itself, run/user and var/lib are not.
TEST_F(DiskMapScannerTest, RemovableMediaAndHomesInsideSystemFoldersAreNotProtected)
{
    env.addSystem({"run/media/me/USB/photo.jpg", 4 * KiB});
    env.addSystem({"run/user/1000/socket.bin", 4 * KiB});
    env.addSystem({"var/home/me/doc.txt", 4 * KiB});
    env.addSystem({"var/mnt/disk/movie.mkv", 4 * KiB});
    env.addSystem({"var/lib/state.db", 4 * KiB});
    auto root = scan(env.systemRoot())->root();
    // Follows names from the root, records a failure if one is missing, and still returns the null
    // node.
    auto at = [&](std::initializer_list<const char*> names) {
        FSEntity n = root;
        for (auto name : names)
            n = childNamed(n, name);
        EXPECT_FALSE(n.isNull());
        return n;
    };
    struct Case {
        std::initializer_list<const char*> names;
        bool purgeable;
    };
    const Case cases[] = {
        {{"run"}, false},
        {{"run", "user", "1000", "socket.bin"}, false},
        {{"run", "media"}, true},
        {{"run", "media", "me", "USB", "photo.jpg"}, true},
        {{"var"}, false},
        {{"var", "lib", "state.db"}, false},
        {{"var", "home", "me", "doc.txt"}, true},
        {{"var", "mnt", "disk", "movie.mkv"}, true},
    };
    for (const auto& c : cases) {
        // Labels each case by the last name of its path.
        SCOPED_TRACE(*(c.names.end() - 1));
        EXPECT_EQ(at(c.names).isPurgeable(), c.purgeable);
    }
    // A drive picked where it is mounted is the user's to tidy.
    auto usb = scan(env.systemRoot() / "run/media/me/USB")->root();
    EXPECT_TRUE(usb.isPurgeable());
    EXPECT_TRUE(childNamed(usb, "photo.jpg").isPurgeable());
}

// The top-level usr and Library/Caches are protected, but a Library inside a user's home is not.
// optional is purgeable even though it begins with the letters of opt. The scan root itself stays
// purgeable.
TEST_F(DiskMapScannerTest, ProtectedSystemFoldersAreNotPurgeable)
{
    env.addSystem({"usr/lib/x.so", 4 * KiB});
    env.addSystem({"Library/Caches/c.bin", 4 * KiB});
    env.addSystem({"Users/me/Library/l.bin", 4 * KiB});
    env.addSystem({"optional/o.bin", 4 * KiB});
    auto root = scan(env.systemRoot())->root();
    auto usr = childNamed(root, "usr");
    EXPECT_FALSE(usr.isPurgeable());
    EXPECT_FALSE(childNamed(childNamed(usr, "lib"), "x.so").isPurgeable());
    EXPECT_FALSE(childNamed(childNamed(root, "Library"), "Caches").isPurgeable());
    EXPECT_TRUE(childNamed(childNamed(childNamed(root, "Users"), "me"), "Library").isPurgeable());
    EXPECT_TRUE(childNamed(root, "optional").isPurgeable());
    EXPECT_TRUE(root.isPurgeable());
    // A scan that starts inside a protected folder protects everything it finds.
    auto inside = scan(env.systemRoot() / "usr")->root();
    EXPECT_FALSE(inside.isPurgeable());
    EXPECT_FALSE(childNamed(inside, "lib").isPurgeable());
}

// Calls isProtectedSystemPath directly with a home placed inside var/lib. That home and everything
// in it are purgeable, while the sibling someone-else, which shares the text prefix, stays
// protected.
TEST_F(DiskMapScannerTest, ProtectedPathTable)
{
    FixtureTree t{{"to-usr", Symlink{"/usr"}}, {"mine/Library/x", 4 * KiB}, {"to-var", Symlink{"/var"}}};
    // auto makes a copy, so changing its home leaves the fixture's environment as it was.
    auto e = env.environment();
    e.home = "/var/lib/someone";  // a home inside a system folder
    struct Case {
        fs::path path;
        bool isProtected;
    };
    // Each case shows one rule. Components are compared whole, so /usrlocal and /run/mediax are
    // not /usr or /run/media. Dot-dot is resolved as text, so /home/u/../../usr/bin counts as
    // /usr/bin. Paths under the environment's system root are judged from that root.
    const std::vector<Case> cases = {
        {"/usr", true},
        {"/usr/share/doc", true},
        {"/Library/Caches/x", true},
        {"/private", true},
        {"/private/var/tmp", true},
        {"/etc/hosts", true},
        {"/boot", true},
        {"/opt/tool", true},
        {"/lib64", true},
        {"/run/user", true},
        {"/run/media", false},
        {"/run/media/me/USB/photo.jpg", false},
        {"/run/mediax", true},
        {"/var/home/me/doc.txt", false},
        {"/var/mnt/disk", false},
        {"/var/lib/someone/doc.txt", false},
        {"/var/lib/someone-else", true},
        {"/var/lib", true},
        {"/optional", false},
        {"/usrlocal", false},
        {"/Volumes/Disk/System/x", false},
        {"/home/u/../../usr/bin", true},
        {t / "mine/Library/x", false},
        {t / "to-usr", false},  // paths as scanned: links are not resolved
        {t / "to-usr/bin", false},
        {t / "to-var/home", false},
        {env.systemRoot() / "System/Library", true},
        {env.systemRoot() / "Applications", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskMapScanner::isProtectedSystemPath(c.path, e), c.isProtected) << c.path;
}

TEST_F(DiskMapScannerTest, LeavesNoDescriptorsOpen)
{
    // Counts entries in /proc/self/fd, one for each descriptor this process has open. The
    // iterator's own descriptor appears in both counts, so it cancels out.
    auto openDescriptors = [] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            (void)entry;
            ++n;
        }
        return n;
    };
    FixtureTree t;
    for (int i = 0; i < 40; ++i)
        t.add({"a" + std::to_string(i % 4) + "/b" + std::to_string(i) + "/c/d/e.bin", 4 * KiB});
    const int before = openDescriptors();
    for (int threads : {1, 8})
        scan(t.root(), threads);
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace ormelin::storage
