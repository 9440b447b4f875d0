#include <gtest/gtest.h>

#include "app/full_disk_access.h"
#include "support/enforced_permissions.h"
#include "support/test_environment.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::app {
namespace {

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

TEST(FolderAccess, PermissionsReadAsLsShowsThem)
{
    const std::pair<mode_t, const char*> cases[] = {
        {S_IFDIR | 0755, "drwxr-xr-x"}, {S_IFDIR | 0, "d---------"}, {S_IFDIR | 0700, "drwx------"},
        {S_IFREG | 0644, "-rw-r--r--"}, {S_IFDIR | 0750, "drwxr-x---"},
    };
    for (const auto& [mode, text] : cases)
        EXPECT_EQ(permissionText(mode), text);
    EXPECT_EQ(ownerName(0), "root");
    EXPECT_EQ(ownerName(4'000'000'000u), "4000000000");  // no such user: the number
}

// Only the folders the scan reads count, and only when they are folders this user cannot
// list or enter: the cache, log, mail, download and Trash folders, and the folders directly
// in the cache and log folders, which the scan measures whole.
TEST(FolderAccess, NamesTheFoldersTheScanCannotRead)
{
    TestEnvironment env;
    env.addHome({".cache/fine/data", Text{"x"}});
    env.addHome({".cache/locked/data", Text{"x"}});
    env.addHome({".cache/not-a-folder", Text{"x"}});
    env.addHome({".local/state", Folder{}});
    env.addHome({"Library/Mail", Folder{}});
    env.addHome({"Documents/private", Folder{}});  // not read by the scan
    EXPECT_TRUE(unreadableScanFolders(env.environment()).empty());
    EXPECT_EQ(folderAccessNotice({}, env.environment()), FolderAccessNotice{});

    ormelin::test::EnforcedPermissions permissions;
    if (!permissions.enforced())
        GTEST_SKIP() << "permission bits cannot be enforced here";
    for (const char* folder : {".cache/locked", ".local/state", "Library/Mail", "Documents/private"})
        ::chmod((env.home() / folder).c_str(), 0);
    ::chmod((env.home() / ".cache/not-a-folder").c_str(), 0);
    const auto found = unreadableScanFolders(env.environment());
    for (const char* folder : {".cache/locked", ".local/state", "Library/Mail", "Documents/private"})
        ::chmod((env.home() / folder).c_str(), 0755);

    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, env.home() / "Library/Mail");
    EXPECT_EQ(found[1].path, env.home() / ".local/state");
    EXPECT_EQ(found[2].path, env.home() / ".cache/locked");
    for (const auto& folder : found) {
        EXPECT_EQ(folder.owner, ::geteuid());
        EXPECT_EQ(folder.mode, mode_t(S_IFDIR));
        EXPECT_EQ(folder.error, EACCES);
    }

    const auto notice = folderAccessNotice(found, env.environment());
    EXPECT_EQ(notice.title, "\u201C~/Library/Mail\u201D could not be read");
    EXPECT_EQ(notice.message, "Permission denied: it belongs to " + ownerName(::geteuid()) +
                                  " and its permissions are d---------. Deep Clean leaves out what it holds.");
    EXPECT_EQ(notice.lines, (QStringList{"~/.local/state (" + ownerName(::geteuid()) + ", d---------)",
                                         "~/.cache/locked (" + ownerName(::geteuid()) + ", d---------)"}));
    EXPECT_EQ(notice.reveal, env.home() / "Library/Mail");
}

TEST(FolderAccess, APathOutsideTheHomeIsShownWhole)
{
    TestEnvironment env;
    platform::Environment environment = env.environment();
    const UnreadableFolder outside{.path = "/srv/cache", .owner = 0, .mode = S_IFDIR | 0700, .error = EACCES};
    EXPECT_EQ(folderAccessNotice({outside}, environment).title, "\u201C/srv/cache\u201D could not be read");
    const UnreadableFolder odd{.path = env.home() / ".cache/a\nb", .owner = 0, .mode = S_IFDIR, .error = EIO};
    const auto notice = folderAccessNotice({odd}, environment);
    EXPECT_EQ(notice.title, "\u201C~/.cache/a\u23CEb\u201D could not be read");  // a line break is shown, not made
    EXPECT_TRUE(notice.message.startsWith("Input/output error: it belongs to root")) << notice.message.toStdString();
}

}  // namespace
}  // namespace ormelin::app
