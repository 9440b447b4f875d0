/*
 * Checks the demo tree builder, which writes a sample home folder, system root and data home with
 * files of known allocated sizes and ages, application bundles, property lists and a
 * freedesktop-style trash. The suite builds one tree in SetUpTestSuite and shares it through two
 * static pointers, so every test reads the same folders and any test that edits the tree must
 * leave it rebuilt. The last tests rewrite the tree: buildDemoTree over an existing demo tree, and
 * keepOrBuildDemoTree, which keeps a finished tree but writes again one whose marker file says
 * writing was cut short.
 */
#include <gtest/gtest.h>

#include "tools/demo_tree.h"
#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/running_applications.h"
#include "platform/trash.h"
#include "platform/walker.h"
#include "support/fake_program.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::KiB;
using test::MiB;

class DemoTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tree holds at least 500'000'000 allocated bytes, so it is written once per suite
        // rather than once per test.
        dir_ = new test::ScratchFolder;
        tree_ = new demo::DemoTree(demo::buildDemoTree(dir_->path() / "demo", now()));
    }
    static void TearDownTestSuite()
    {
        // Deleted in the reverse order of creation, since the tree lies inside the scratch folder.
        delete tree_;
        delete dir_;
    }
    // A fixed clock, passed to the builder and used by the tests, so a file's age comes out as a
    // whole number of days.
    static std::chrono::system_clock::time_point now() { return std::chrono::system_clock::from_time_t(1'750'000'000); }

    Environment environment() const
    {
        Environment e;
        e.home = tree_->home;
        e.systemRoot = tree_->systemRoot;
        e.dataHome = tree_->dataHome;
        e.configHome = tree_->configHome;
        // Both point at paths below the demo base instead of the host's /proc and mounts file, so
        // lookups through this environment do not read the machine's real processes or mounts.
        e.procRoot = tree_->base / "no-proc";
        e.mountsFile = tree_->base / "no-mounts";
        e.userId = ::getuid();
        e.preferredLanguages = {"en", "de"};
        return e;
    }

    static inline test::ScratchFolder* dir_ = nullptr;
    static inline demo::DemoTree* tree_ = nullptr;
};

// Each file's allocated size must be at least the expected size and less than 64 KiB above it,
// which leaves room for block rounding. Its modification time must be exactly the given number of
// days before now(), for example 45 days gives 1080 hours.
TEST_F(DemoTreeTest, ExactSizesAndDates)
{
    struct Case {
        const char* path;  // relative to home
        std::int64_t atLeast;
        int ageDays;  // -1: not checked
    };
    const Case cases[] = {
        {"Downloads/Big Installer 4.2.dmg", 100'000'000, 45},
        {"Downloads/fresh video.mp4", 100'000'000, 5},
        {"Library/Caches/com.example.exact/blob", 1 * MiB - 8 * KiB, -1},  // what its folder's blocks leave
        {"Library/Mail/V10/6B1D2C44-0E7A-4F11-9C3B-2D5E8A7F1C90/INBOX.mbox/Attachments", 0, 45},
        {"Library/Logs/r\xE9seau \xFF.log", 2 * MiB, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto info = fileInfo(tree_->home / c.path);
        ASSERT_TRUE(info);
        // Folders carry no size of their own here, so only their age is checked.
        if (!info->isDirectory()) {
            EXPECT_GE(info->allocatedSize, c.atLeast);
            EXPECT_LT(info->allocatedSize, c.atLeast + 64 * 1024);
        }
        if (c.ageDays >= 0) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(now() - info->modified).count(), 24 * c.ageDays);
        }
    }
    // The exact 1 MiB cache folder and mail attachments folder sit on the threshold, as du
    // counts them (their folders' own blocks included), so their sizes are exact, not rounded.
    EXPECT_EQ(diskUsage(tree_->home / "Library/Caches/com.example.exact"), 1 * MiB);
    // As in du, the folder's own blocks count toward this total.
    EXPECT_EQ(diskUsage(tree_->home / "Library/Mail/V10/6B1D2C44-0E7A-4F11-9C3B-2D5E8A7F1C90/Drafts.mbox/Attachments"),
              1 * MiB);
    // Totals the whole base, all three roots together, to keep the demo between about 500 MB
    // allocated and 700 MB on disk.
    auto total = treeAllocatedSize(tree_->base, {}, true);
    EXPECT_LT(total, 700'000'000);  // the demo stays modest on disk
    EXPECT_GE(tree_->allocatedBytes, 500'000'000);
}

// Each bundle identifier must resolve to its bundle, whether it lies in the system Applications
// folder, a subfolder of it, or the home Applications folder. Each bundle must also carry an
// English resources folder.
TEST_F(DemoTreeTest, ApplicationsAndPropertyLists)
{
    auto env = environment();
    struct Case {
        const char* identifier;
        fs::path bundle;
    };
    const Case cases[] = {
        {"com.example.editor", tree_->systemRoot / "Applications/Editor.app"},        // XML Info.plist
        {"com.example.mailclient", tree_->systemRoot / "Applications/Mail Client.app"},  // binary
        {"com.example.cafeviewer", tree_->systemRoot / "Applications/Caf\xC3\xA9 Viewer.app"},
        {"com.example.disktool", tree_->systemRoot / "Applications/Utilities/Disk Tool.app"},
        {"com.example.noteslite", tree_->home / "Applications/Notes Lite.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(applicationForBundleIdentifier(env, c.identifier), c.bundle);
        EXPECT_TRUE(platform::isDirectory(c.bundle / "Contents/Resources/en.lproj"));
    }
    // An identifier with no bundle in the tree gives an empty result.
    EXPECT_FALSE(applicationForBundleIdentifier(env, "com.example.gone"));
    auto agent = readPropertyListDictionary(tree_->systemRoot / "Library/LaunchAgents/com.example.mailclient.agent.plist");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->value("Label").toString(), "com.example.mailclient.agent");
    auto updater = readPropertyListDictionary(tree_->home / "Library/LaunchAgents/com.example.updater.plist");
    ASSERT_TRUE(updater);
    // ProgramArguments is an array; its first element is the program path.
    EXPECT_EQ(updater->value("ProgramArguments").toList().value(0).toString(), "/opt/updater/bin/check");
}

// The demo trash must be the only trash folder the Trash class finds, under the data home. Each of
// its six files must have a matching .trashinfo file that begins with the group header and a Path
// key.
TEST_F(DemoTreeTest, TheHomeTrashIsFreedesktopShaped)
{
    Trash trash(environment());
    auto folders = trash.trashFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, tree_->dataHome / "Trash");
    auto files = listDirectory(tree_->dataHome / "Trash/files");
    EXPECT_EQ(files.size(), 6u);
    for (const auto& entry : files) {
        SCOPED_TRACE(entry.name());
        auto info = readFile(tree_->dataHome / "Trash/info" / (entry.name() + ".trashinfo"));
        ASSERT_TRUE(info);
        // rfind with start position 0 only matches at the front, so this checks a prefix.
        EXPECT_EQ(info->rfind("[Trash Info]\nPath=", 0), 0u);
    }
    // A file whose name is not valid UTF-8 is kept in the trash as written.
    EXPECT_TRUE(platform::exists(tree_->dataHome / "Trash/files/bad \xFF name.txt"));
}

TEST_F(DemoTreeTest, RefusesAFolderThatHoldsOtherFiles)
{
    // A folder holding an unrelated file is not a demo tree. The builder throws and leaves that
    // one file in place.
    test::FixtureTree t{{"mine.txt", test::Text{"mine"}}};
    EXPECT_THROW(demo::buildDemoTree(t.root()), std::runtime_error);
    EXPECT_EQ(listDirectory(t.root()).size(), 1u);
    // Writing over an existing demo tree is allowed.
    EXPECT_NO_THROW(demo::buildDemoTree(tree_->base, now()));
}

// What the demo's starts do: a tree written whole stays as the program and the user left it
// (what was cleaned stays gone, an edit stays); one whose writing was cut short is written
// again.
TEST_F(DemoTreeTest, AWholeTreeIsKeptAndOneCutShortIsWrittenAgain)
{
    // First edit one file and delete another in the finished tree, as a user would.
    // keepOrBuildDemoTree must keep both changes and return the same three roots.
    const auto edited = tree_->home / "Documents/Reports/summary.txt";
    const auto cleaned = tree_->home / "Documents/Copies/summary copy.txt";
    const std::string original = test::readText(edited);
    test::writeFixtureEntry(tree_->home, {"Documents/Reports/summary.txt", test::Text{"Mine now.\n"}});
    ASSERT_TRUE(fs::remove(cleaned));

    const auto kept = demo::keepOrBuildDemoTree(tree_->base, now());
    EXPECT_TRUE(kept.kept);
    EXPECT_EQ(kept.home, tree_->home);
    EXPECT_EQ(kept.systemRoot, tree_->systemRoot);
    EXPECT_EQ(kept.dataHome, tree_->dataHome);
    EXPECT_EQ(test::readText(edited), "Mine now.\n");
    EXPECT_FALSE(platform::exists(cleaned));

    // Overwriting the marker with its "writing" value simulates an interrupted build. The next
    // call rebuilds with the same allocated bytes, restores the edited and deleted files, and sets
    // the marker to its "whole" value, which also returns the shared tree to its built state.
    test::writeFixtureEntry(tree_->base, {demo::demoMarker, test::Text{demo::demoMarkerWriting}});
    const auto again = demo::keepOrBuildDemoTree(tree_->base, now());
    EXPECT_FALSE(again.kept);
    EXPECT_EQ(again.allocatedBytes, tree_->allocatedBytes);
    EXPECT_EQ(test::readText(edited), original);
    EXPECT_TRUE(platform::exists(cleaned));
    EXPECT_EQ(test::readText(tree_->base / demo::demoMarker), demo::demoMarkerWhole);
}

}  // namespace
}  // namespace ormelin::platform
