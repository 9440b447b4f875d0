/*
 * Tests LaunchAgentToggler's renames: disable appends .disabled to a file's name and enable
 * removes it. Each returns the resulting path and moves nothing when the file is already in that
 * state. Failures throw LaunchAgentTogglerError with a kind, and canRenameIn reports whether the
 * containing folder can take a rename.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/fixture_tree.h"
#include "support/read_only_mount.h"
#include "support/test_environment.h"
#include "system/launch_agent_toggler.h"

#include <sys/stat.h>

namespace ormelin::system {
namespace {

using ormelin::test::FixtureTree;
using ormelin::test::Text;

TEST(LaunchAgentToggler, DisableAndEnableRenameBackAndForth)
{
    FixtureTree tree{{"com.a.plist", Text{"plist"}}};
    auto disabled = LaunchAgentToggler::disable(tree / "com.a.plist");
    EXPECT_EQ(disabled, tree / "com.a.plist.disabled");
    EXPECT_FALSE(platform::exists(tree / "com.a.plist"));
    EXPECT_EQ(platform::readFile(disabled), "plist");

    EXPECT_EQ(LaunchAgentToggler::disable(disabled), disabled) << "already disabled: nothing moves";
    EXPECT_EQ(LaunchAgentToggler::enable(disabled), tree / "com.a.plist");
    EXPECT_EQ(LaunchAgentToggler::enable(tree / "com.a.plist"), tree / "com.a.plist") << "already enabled";
    EXPECT_EQ(platform::readFile(tree / "com.a.plist"), "plist");
}

TEST(LaunchAgentToggler, AUnitLinkIsRenamedNotItsTarget)
{
    FixtureTree tree{{"lib/sync.service", Text{"[Service]\n"}}, {"user/sync.service", ormelin::test::Symlink{"../lib/sync.service"}}};
    // Renaming the link keeps it a link and leaves the file it points to untouched.
    auto disabled = LaunchAgentToggler::disable(tree / "user/sync.service");
    EXPECT_EQ(disabled, tree / "user/sync.service.disabled");
    EXPECT_TRUE(platform::fileInfo(disabled)->isSymlink());
    EXPECT_EQ(platform::readFile(tree / "lib/sync.service"), "[Service]\n");
    EXPECT_EQ(LaunchAgentToggler::enable(disabled), tree / "user/sync.service");
}

TEST(LaunchAgentToggler, NeverReplacesAnExistingFile)
{
    FixtureTree tree{{"com.a.plist", Text{"live"}}, {"com.a.plist.disabled", Text{"old"}}};
    try {
        // The rename must fail rather than overwrite the existing .disabled file, and both files
        // keep their contents.
        LaunchAgentToggler::disable(tree / "com.a.plist");
        FAIL() << "expected an error";
    } catch (const LaunchAgentTogglerError& e) {
        EXPECT_EQ(e.kind(), LaunchAgentTogglerError::Kind::renameFailed);
        // what() is "Rename failed: " followed by a reason that is not empty.
        EXPECT_EQ(std::string(e.what()), "Rename failed: " + e.reason());
        EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_EQ(platform::readFile(tree / "com.a.plist"), "live");
    EXPECT_EQ(platform::readFile(tree / "com.a.plist.disabled"), "old");
    // enable would overwrite the live file, so it throws as well.
    EXPECT_THROW(LaunchAgentToggler::enable(tree / "com.a.plist.disabled"), LaunchAgentTogglerError);
}

TEST(LaunchAgentToggler, AMissingFileIsNotFound)
{
    FixtureTree tree;
    // disable and enable share one signature, so both are tried through a function pointer.
    for (auto toggle : {&LaunchAgentToggler::disable, &LaunchAgentToggler::enable}) {
        try {
            toggle(tree / "gone.plist");
            FAIL() << "expected an error";
        } catch (const LaunchAgentTogglerError& e) {
            EXPECT_EQ(e.kind(), LaunchAgentTogglerError::Kind::notFound);
            EXPECT_STREQ(e.what(), "Launch agent plist not found.");
        }
    }
}

TEST(LaunchAgentToggler, AReadOnlyFolderFailsAndTheFileStays)
{
    // Skipped where folder modes do not stop writes, as for the superuser.
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    FixtureTree tree{{"ro/com.a.plist", Text{"x"}}};
    tree.setMode("ro", 0555);
    EXPECT_THROW(LaunchAgentToggler::disable(tree / "ro/com.a.plist"), LaunchAgentTogglerError);
    EXPECT_TRUE(platform::exists(tree / "ro/com.a.plist"));
}

TEST(LaunchAgentToggler, CanRenameInTellsAWritableFolderFromAReadOnlyOne)
{
    FixtureTree tree{{"rw/com.a.plist", Text{"x"}}, {"ro/com.b.plist", Text{"x"}}};
    EXPECT_TRUE(LaunchAgentToggler::canRenameIn(tree / "rw/com.a.plist"));
    // Only the folder counts, so a file name that does not exist still passes.
    EXPECT_TRUE(LaunchAgentToggler::canRenameIn(tree / "rw/com.a.plist.disabled")) << "the file itself does not matter";
    // A missing folder cannot take a rename.
    EXPECT_FALSE(LaunchAgentToggler::canRenameIn(tree / "missing/com.c.plist"));

    // A read-only mount refuses writes whatever the folder's mode, unlike the chmod case above.
    ormelin::test::ReadOnlyMount readOnly(tree / "ro");
    if (!readOnly.mounted())
        GTEST_SKIP() << "cannot mount here";
    EXPECT_FALSE(LaunchAgentToggler::canRenameIn(tree / "ro/com.b.plist"));
    EXPECT_THROW(LaunchAgentToggler::disable(tree / "ro/com.b.plist"), LaunchAgentTogglerError);
    EXPECT_TRUE(platform::exists(tree / "ro/com.b.plist"));
}

}  // namespace
}  // namespace ormelin::system
