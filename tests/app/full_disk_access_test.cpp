#include <gtest/gtest.h>

#include "app/full_disk_access.h"
#include "support/enforced_permissions.h"
#include "support/test_environment.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::app {
namespace {

using ormelin::test::Folder;
using ormelin::test::Symlink;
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

// A cache folder of thousands of folders, one of which this user cannot enter: the probe
// names that one, once, under the name the scan finds it by, however the cache folder is
// reached; the files and links beside it are no folders the scan enters.
TEST(FolderAccess, OneLockedFolderAmongThousandsIsNamedOnce)
{
    struct Case {
        const char* name;
        const char* folders;    // where the thousands of folders are, under the home
        const char* cacheHome;  // XDG_CACHE_HOME, under the home
        const char* link;       // a link to `folders` made there, if any
        const char* stateHome;  // XDG_STATE_HOME, under the home, if set
        const char* named;      // what the banner names
    };
    const Case cases[] = {
        {"in the cache home", ".cache", ".cache", nullptr, nullptr, "~/.cache/f0567"},
        {"in the Library's caches", "Library/Caches", ".cache", nullptr, nullptr, "~/Library/Caches/f0567"},
        {"the cache home is the Library's caches", "Library/Caches", "Library/Caches", nullptr, nullptr,
         "~/Library/Caches/f0567"},
        {"the Library's caches link to the cache home", ".cache", ".cache", "Library/Caches", nullptr,
         "~/Library/Caches/f0567"},
        {"the state folder is the locked one", ".cache", ".cache", nullptr, ".cache/f0567", "~/.cache/f0567"},
    };
    ormelin::test::EnforcedPermissions permissions;
    if (!permissions.enforced())
        GTEST_SKIP() << "permission bits cannot be enforced here";
    // One folder of a thousand folders, moved into each case's place and back (removing
    // thousands of folders takes long on a busy disk).
    TestEnvironment env;
    const auto thousands = env.home() / "thousands";
    std::filesystem::create_directories(thousands);
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d", i);
        std::filesystem::create_directory(thousands / name);
    }
    env.addHome({"thousands/a-file", Text{"x"}});
    env.addHome({"thousands/a-link", Symlink{"f0567"}});
    ::chmod((thousands / "a-file").c_str(), 0);
    int used = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folders = env.home() / c.folders;
        std::filesystem::create_directories(folders.parent_path());
        std::filesystem::rename(thousands, folders);
        if (c.link) {
            std::filesystem::create_directories((env.home() / c.link).parent_path());
            std::filesystem::create_directory_symlink(folders, env.home() / c.link);
        }
        platform::Environment environment = env.environment();
        environment.cacheHome = env.home() / c.cacheHome;
        environment.stateHome = c.stateHome ? env.home() / c.stateHome : std::filesystem::path();
        ::chmod((folders / "f0567").c_str(), 0);
        const auto found = unreadableScanFolders(environment);
        ::chmod((folders / "f0567").c_str(), 0755);
        if (c.link)
            std::filesystem::rename(env.home() / c.link, env.home() / ("used-link-" + std::to_string(++used)));
        std::filesystem::rename(folders, thousands);

        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].mode, mode_t(S_IFDIR));
        EXPECT_EQ(found[0].error, EACCES);
        const auto notice = folderAccessNotice(found, environment);
        EXPECT_EQ(notice.title, QString::fromUtf8("\u201C") + c.named + QString::fromUtf8("\u201D could not be read"));
        EXPECT_EQ(notice.message, "Permission denied: it belongs to " + ownerName(::geteuid()) +
                                      " and its permissions are d---------. Deep Clean leaves out what it holds.");
        EXPECT_TRUE(notice.lines.isEmpty()) << notice.lines.join(", ").toStdString();
    }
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
