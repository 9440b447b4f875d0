// An item marked immutable or append-only (chattr +i, +a), or one in a folder so marked,
// cannot be moved even by its owner: the Trash says that, not that permission is lacking.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/trash_texts.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::TestEnvironment;
using test::Text;

TEST(TrashLockTexts, ARefusedMoveNamesTheAttributeThatStandsInTheWay)
{
    using L = LockAttribute;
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

// Sets an inode flag (FS_IMMUTABLE_FL, FS_APPEND_FL) on an entry for as long as it lives,
// where this file system and this user can set it. The entry stays open, so the flag is
// taken off again wherever the entry went.
class InodeFlag {
public:
    InodeFlag(const fs::path& path, int flag)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)), flag_(flag)
    {
        set_ = change(true);
    }
    ~InodeFlag()
    {
        if (set_)
            change(false);
        if (fd_ >= 0)
            ::close(fd_);
    }
    InodeFlag(const InodeFlag&) = delete;
    InodeFlag& operator=(const InodeFlag&) = delete;
    bool set() const { return set_; }

private:
    bool change(bool on) const
    {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | flag_ : flags & ~flag_;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int fd_;
    int flag_;
    bool set_ = false;
};

TEST(TrashLock, AnImmutableOrAppendOnlyItemOrFolderIsNamedAsSuch)
{
    TestEnvironment env;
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
        env.addHome({c.file, Text{"x"}});
        const auto moved = env.home() / c.moved;
        const InodeFlag flag(env.home() / c.flagged, c.flag);
        if (!flag.set())
            GTEST_SKIP() << "this file system or user cannot set the immutable and append-only attributes (chattr "
                            "needs CAP_LINUX_IMMUTABLE, and ext4, xfs or btrfs)";
        const auto result = Trash(env.environment()).move(moved);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find("permission"), std::string::npos) << result.error;
        EXPECT_TRUE(platform::exists(moved));
    }
}

// The item and its folder may be free while the Trash takes nothing: its files/ folder
// without write permission, or marked immutable. The reason names the Trash's folder, not
// the item's permissions, and what to change.
TEST(TrashLock, ATrashFolderThatTakesNothingIsNamedAsWhatStandsInTheWay)
{
    TestEnvironment env;
    Trash(env.environment()).move(env.addHome({"seed", Text{"s"}}));  // the Trash exists
    const auto files = env.home() / ".local/share/Trash/files";
    {
        SCOPED_TRACE("files/ without write permission");
        if (!test::permissionsEnforced())
            GTEST_SKIP() << "permissions are not enforced for this user";
        const auto moved = env.addHome({".cache/app/a.bin", Text{"x"}});
        ASSERT_EQ(::chmod(files.c_str(), 0555), 0);
        const auto result = Trash(env.environment()).move(moved);
        ::chmod(files.c_str(), 0700);
        EXPECT_FALSE(result.ok());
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
        const InodeFlag flag(files, FS_IMMUTABLE_FL);
        if (!flag.set())
            GTEST_SKIP() << "this file system or user cannot set the immutable attribute";
        const auto result = Trash(env.environment()).move(moved);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("the Trash folder \u201C" + files.native() + "\u201D is marked immutable"),
                  std::string::npos)
            << result.error;
        EXPECT_EQ(result.error.find("you don't have permission to move it"), std::string::npos) << result.error;
        EXPECT_TRUE(platform::exists(moved));
    }
}

}  // namespace
}  // namespace ormelin::platform
