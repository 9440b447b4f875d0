/*
 * Tests three pieces of mount table handling. parseMountTable turns the table's text into entries
 * with source, mount point and type. isPseudoFileSystemType sorts file system types into pseudo
 * and real. mountContaining picks, from the parsed list, the mount that a path lies on.
 */
#include <gtest/gtest.h>

#include "platform/mount_table.h"

namespace ormelin::platform {
namespace {

// The blank line, the line with too few fields and the line with a relative mount point are
// dropped, leaving four of the seven lines; the last line counts even without a trailing newline.
// The octal escapes \040, \011 and \134 decode to a space, a tab and a backslash.
TEST(MountTable, ParsesLinesAndEscapes)
{
    auto mounts = parseMountTable("/dev/vda / ext4 rw,relatime 0 0\n"
                                  "proc /proc proc rw 0 0\n"
                                  "\n"
                                  "garbage\n"
                                  "/dev/sdb1 /media/me/My\\040Disk\\011tab vfat rw 0 0\n"
                                  "/dev/sdc1 relative ext4 rw 0 0\n"
                                  "/dev/sdd1 /media/back\\134slash ext4 rw 0 0");
    // Index 2 is the disk line and index 3 the backslash line, because the dropped lines leave no
    // gaps in the result.
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].source, "/dev/vda");
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].type, "ext4");
    EXPECT_EQ(mounts[2].mountPoint, "/media/me/My Disk\ttab");
    EXPECT_EQ(mounts[3].mountPoint, "/media/back\\slash");
}

TEST(MountTable, PseudoFileSystems)
{
    for (const char* type : {"proc", "sysfs", "tmpfs", "devtmpfs", "cgroup2", "overlay", "devpts"})
        EXPECT_TRUE(isPseudoFileSystemType(type)) << type;
    for (const char* type : {"ext4", "vfat", "exfat", "btrfs", "xfs", "ntfs3", "fuseblk"})
        EXPECT_FALSE(isPseudoFileSystemType(type)) << type;
}

// The deepest mount point that is a whole-component prefix of the path wins. When two lines share
// a mount point, the later line wins.
TEST(MountTable, MountContainingAPath)
{
    auto mounts = parseMountTable("/dev/vda / ext4 rw 0 0\n"
                                  "/dev/sdb1 /media/disk ext4 rw 0 0\n"
                                  "/dev/sdc1 /media/disk/inner ext4 rw 0 0\n"
                                  "/dev/sdd1 /media/disk ext4 rw 0 0\n");
    struct Case {
        const char* path;
        const char* source;
    };
    const Case cases[] = {{"/home/me/file", "/dev/vda"},
                          {"/media/disk", "/dev/sdd1"},  // the later mount hides the earlier
                          {"/media/disk/a/b", "/dev/sdd1"},
                          {"/media/disk/inner/x", "/dev/sdc1"},
                          {"/media/diskette/x", "/dev/vda"}};  // a prefix of a name is no parent
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto found = mountContaining(mounts, c.path);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->source, c.source);
    }
    // An empty list yields no mount.
    EXPECT_FALSE(mountContaining({}, "/x"));
}

}  // namespace
}  // namespace ormelin::platform
