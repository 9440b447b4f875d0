// An item marked immutable or append-only (chattr +i, +a), or one in a folder so marked,
// cannot be moved even by its owner: the Trash says that, not that permission is lacking.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/trash_texts.h"
#include "support/inode_flag.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::TestEnvironment;
using test::Text;

// Checks moveReasonFor on its own, with no files touched. Each case gives the errno a move failed
// with, the attributes found on the item and on its folder, and the exact sentence expected. Read
// across the cases: EPERM becomes the wording of an attribute when there is one, and the item's
// attribute is named before its folder's. EACCES and ENOSPC keep their own wording even when
// attributes are present.
TEST(TrashLockTexts, ARefusedMoveNamesTheAttributeThatStandsInTheWay)
{
    using L = LockAttribute;
    // The folder sentences quote only the last name of this path, "Cache", in curly quotes.
    const fs::path folder = "/home/u/Cache";
    const std::string permission = "you don't have permission to move it.";
    const std::string immutableItem =
        "it is marked immutable: nobody can move it, not even its owner or an administrator, until that mark is "
        "removed (chattr -i).";
    const std::string appendOnlyItem =
        "it is marked append-only: nobody can move it, not even its owner or an administrator, until that mark is "
        "removed (chattr -a).";
    const std::string immutableFolder =
        "its folder \u201CCache\u201D is marked immutable: nothing can be moved out of it until that mark is removed "
        "(chattr -i).";
    const std::string appendOnlyFolder =
        "its folder \u201CCache\u201D is marked append-only: nothing can be moved out of it until that mark is removed "
        "(chattr -a).";
    struct Case {
        const char* name;
        int error;
        L item, folder;
        std::string reason;
    };
    // For example, the fourth case has an immutable item in an append-only folder and expects the
    // item's sentence, so the folder is named only when the item carries no attribute.
    const Case cases[] = {
        {"no attribute: a question of permission", EPERM, L::none, L::none, permission},
        {"immutable item", EPERM, L::immutable, L::none, immutableItem},
        {"append-only item", EPERM, L::appendOnly, L::none, appendOnlyItem},
        {"item and folder: the item's is told", EPERM, L::immutable, L::appendOnly, immutableItem},
        {"immutable folder", EPERM, L::none, L::immutable, immutableFolder},
        {"append-only folder", EPERM, L::none, L::appendOnly, appendOnlyFolder},
        {"another error is that error", EACCES, L::immutable, L::none, permission},
        {"a full volume", ENOSPC, L::immutable, L::immutable, "its volume is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trash_texts::moveReasonFor(c.error, c.item, c.folder, folder), c.reason);
    }
}

// Emptying a Trash deletes: what stands in the way is said in those words.
TEST(TrashLockTexts, ARefusedDeletionNamesWhatStandsInTheWay)
{
    using L = LockAttribute;
    // The Trash's files/ folder, so every folder sentence in these cases quotes "files".
    const fs::path folder = "/home/u/.local/share/Trash/files";
    const std::string permission = "you don't have permission to delete it.";
    const std::string immutableItem =
        "it is marked immutable: nobody can delete it, not even its owner or an administrator, until that mark is "
        "removed (chattr -i).";
    const std::string immutableFolder =
        "its folder \u201Cfiles\u201D is marked immutable: nothing can be deleted from it until that mark is removed "
        "(chattr -i).";
    const std::string appendOnlyFolder =
        "its folder \u201Cfiles\u201D is marked append-only: nothing can be deleted from it until that mark is "
        "removed (chattr -a).";
    struct Case {
        const char* name;
        int error;
        L item, folder;
        std::string reason;
        // Where below the entry the deletion failed, relative to the entry; left empty, the
        // failure is the entry's own. Only the last name, "b.txt", is quoted.
        fs::path inside = {};  // what failed below the entry
    };
    // With inside "b.txt" the failing file's folder is the entry itself, so the sentence says "it
    // is a folder". With "a/b.txt" it names the folder by the last name of `folder`. EACCES keeps
    // the permission wording even beside an immutable folder, and EROFS has a sentence of its own.
    const Case cases[] = {
        {"no attribute: a question of permission", EPERM, L::none, L::none, permission},
        {"no permission", EACCES, L::none, L::immutable, permission},
        {"no permission inside", EACCES, L::none, L::none,
         "you don't have permission to delete \u201Cb.txt\u201D inside it.", "a/b.txt"},
        {"immutable inside", EPERM, L::immutable, L::none,
         "\u201Cb.txt\u201D inside it is marked immutable: nobody can delete that, not even its owner or an "
         "administrator, until that mark is removed (chattr -i).",
         "a/b.txt"},
        {"the entry is an immutable folder", EPERM, L::none, L::immutable,
         "it is a folder marked immutable: nothing can be deleted from it until that mark is removed (chattr -i).",
         "b.txt"},
        {"an immutable folder inside", EPERM, L::none, L::immutable,
         "the folder \u201Cfiles\u201D inside it is marked immutable: nothing can be deleted from it until that mark "
         "is removed (chattr -i).",
         "a/b.txt"},
        {"immutable item", EPERM, L::immutable, L::none, immutableItem},
        {"item and folder: the item's is told", EPERM, L::immutable, L::immutable, immutableItem},
        {"immutable folder", EPERM, L::none, L::immutable, immutableFolder},
        {"append-only folder", EPERM, L::none, L::appendOnly, appendOnlyFolder},
        {"a read-only volume", EROFS, L::none, L::none, "its volume is read-only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trash_texts::removalReasonFor(c.error, c.item, c.folder, folder, c.inside), c.reason);
    }
}

using test::InodeFlag;

// Sets a real attribute with InodeFlag on the moved item or on its folder, then moves the item.
// The error must name that attribute, must never mention permission, and the item must stay where
// it was.
TEST(TrashLock, AnImmutableOrAppendOnlyItemOrFolderIsNamedAsSuch)
{
    TestEnvironment env;
    // The seed move creates the home Trash before any attribute is set.
    Trash(env.environment()).move(env.addHome({"seed", Text{"s"}}));  // the Trash exists
    struct Case {
        const char* name;
        const char* file;     // made for the case
        const char* moved;    // what is moved
        const char* flagged;  // what carries the attribute: the item or its folder
        int flag;
        const char* says;
    };
    const Case cases[] = {
        {"immutable cache file", ".cache/app/a.bin", ".cache/app/a.bin", ".cache/app/a.bin", FS_IMMUTABLE_FL,
         "it is marked immutable"},
        {"append-only log", ".cache/log/b.log", ".cache/log/b.log", ".cache/log/b.log", FS_APPEND_FL,
         "it is marked append-only"},
        {"immutable cache folder", ".cache/app2/e.bin", ".cache/app2", ".cache/app2", FS_IMMUTABLE_FL,
         "it is marked immutable"},
        {"file in an immutable folder", ".cache/held/c.bin", ".cache/held/c.bin", ".cache/held", FS_IMMUTABLE_FL,
         "its folder \u201Cheld\u201D is marked immutable"},
        {"file in an append-only folder", ".cache/kept/d.bin", ".cache/kept/d.bin", ".cache/kept", FS_APPEND_FL,
         "its folder \u201Ckept\u201D is marked append-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its file in a folder of its own, so no case's file lies under another
        // case's flagged path.
        env.addHome({c.file, Text{"x"}});
        const auto moved = env.home() / c.moved;
        const InodeFlag flag(env.home() / c.flagged, c.flag);
        // GTEST_SKIP returns from the whole test, so if the first case cannot set its flag, no
        // case runs.
        if (!flag.set())
            GTEST_SKIP() << "this file system or user cannot set the immutable and append-only attributes (chattr "
                            "needs CAP_LINUX_IMMUTABLE, and ext4, xfs or btrfs)";
        const auto result = Trash(env.environment()).move(moved);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        // The error may not contain "permission" anywhere, not just at its start.
        EXPECT_EQ(result.error.find("permission"), std::string::npos) << result.error;
        EXPECT_TRUE(platform::exists(moved));
    }
}

// The item and its folder may be free while the Trash takes nothing: its files/ folder
// without write permission, or marked immutable. The reason names the Trash's folder, not
// the item's permissions, and what to change.
TEST(TrashLock, ATrashFolderThatTakesNothingIsNamedAsWhatStandsInTheWay)
{
    // The seed move creates the home Trash, so its files/ folder exists before either block
    // changes it.
    TestEnvironment env;
    Trash(env.environment()).move(env.addHome({"seed", Text{"s"}}));  // the Trash exists
    const auto files = env.home() / ".local/share/Trash/files";
    {
        SCOPED_TRACE("files/ without write permission");
        // This skip returns from the test, so the immutable block below is skipped as well.
        if (!test::permissionsEnforced())
            GTEST_SKIP() << "permissions are not enforced for this user";
        const auto moved = env.addHome({".cache/app/a.bin", Text{"x"}});
        // With mode 0555 files/ cannot be written. The next line puts 0700 back before any check
        // runs, so the second block starts with a writable files/.
        ASSERT_EQ(::chmod(files.c_str(), 0555), 0);
        const auto result = Trash(env.environment()).move(moved);
        ::chmod(files.c_str(), 0700);
        EXPECT_FALSE(result.ok());
        // The sentence quotes the whole path of files/, not only its last name, and must also
        // suggest chmod u+w.
        EXPECT_NE(result.error.find("you don't have permission to add anything to the Trash folder \u201C" +
                                    files.native() + "\u201D"),
                  std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find("chmod u+w"), std::string::npos) << result.error;
        EXPECT_TRUE(platform::exists(moved));
    }
    {
        SCOPED_TRACE("files/ immutable");
        const auto moved = env.addHome({".cache/app/b.bin", Text{"x"}});
        // Write permission is back, so only the immutable flag on files/ stands in the way.
        const InodeFlag flag(files, FS_IMMUTABLE_FL);
        if (!flag.set())
            GTEST_SKIP() << "this file system or user cannot set the immutable attribute";
        const auto result = Trash(env.environment()).move(moved);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("the Trash folder \u201C" + files.native() + "\u201D is marked immutable"),
                  std::string::npos)
            << result.error;
        // The wording about the item's own permission must not appear in the error.
        EXPECT_EQ(result.error.find("you don't have permission to move it"), std::string::npos) << result.error;
        EXPECT_TRUE(platform::exists(moved));
    }
}

// An entry of a Trash that cannot be deleted stays with its information, and the emptying
// says why: its files/ folder, or the entry itself, is marked immutable.
TEST(TrashLock, AnEntryThatCannotBeDeletedSaysWhy)
{
    // Two entries: a plain file, and a folder holding one file that the second block locks.
    TestEnvironment env;
    const Trash trash(env.environment());
    ASSERT_TRUE(trash.move(env.addHome({"screenshot.png", Text{"s"}})).ok());
    ASSERT_TRUE(trash.move(env.addHome({"Old Folder/inner.txt", Text{"i"}}).parent_path()).ok());
    // homeTrash gives the folder that holds files/ and info/.
    const auto folder = trash.homeTrash();
    {
        SCOPED_TRACE("files/ immutable");
        const InodeFlag flag(folder / "files", FS_IMMUTABLE_FL);
        if (!flag.set())
            GTEST_SKIP() << "this file system or user cannot set the immutable attribute";
        // The entries listed by contents are passed to empty. With files/ immutable neither entry
        // can be deleted: no item is removed, both fail, and both get the same sentence naming
        // files/.
        const auto result = trash.empty(trash.contents(folder));
        EXPECT_EQ(result.itemCount, 0);
        EXPECT_EQ(result.failedCount, 2);
        ASSERT_EQ(result.notRemoved.size(), 2u);
        ASSERT_EQ(result.whyNotRemoved.size(), 2u);
        for (const auto& why : result.whyNotRemoved)
            EXPECT_EQ(why, "its folder \u201Cfiles\u201D is marked immutable: nothing can be deleted from it until "
                           "that mark is removed (chattr -i).");
        // An entry's information file is its name plus ".trashinfo". It remains when its item
        // could not be deleted.
        EXPECT_TRUE(platform::exists(folder / "info/screenshot.png.trashinfo"));
        EXPECT_TRUE(platform::exists(folder / "info/Old Folder.trashinfo"));
    }
    {
        SCOPED_TRACE("a file inside an entry immutable");
        const InodeFlag flag(folder / "files/Old Folder/inner.txt", FS_IMMUTABLE_FL);
        // An assert, not a skip: the first block has already set an attribute on this file system.
        ASSERT_TRUE(flag.set());
        const auto result = trash.empty(trash.contents(folder));
        // Only the screenshot is deleted. Old Folder stays with its information, and its reason
        // quotes "inner.txt" as being inside it.
        EXPECT_EQ(result.itemCount, 1);  // the screenshot
        EXPECT_EQ(result.notRemoved, std::vector<std::string>{"Old Folder"});
        EXPECT_EQ(result.whyNotRemoved,
                  std::vector<std::string>{"\u201Cinner.txt\u201D inside it is marked immutable: nobody can delete "
                                           "that, not even its owner or an administrator, until that mark is removed "
                                           "(chattr -i)."});
        EXPECT_TRUE(platform::exists(folder / "info/Old Folder.trashinfo"));
    }
}

}  // namespace
}  // namespace ormelin::platform
