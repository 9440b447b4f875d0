#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace ormelin::test {

// Sets an inode flag (FS_IMMUTABLE_FL, FS_APPEND_FL: chattr +i, +a) on an entry for as long
// as the object lives, where this file system and this user can set it (it takes
// CAP_LINUX_IMMUTABLE, and ext4, xfs or btrfs). The entry stays open, so the flag is taken
// off again wherever the entry went.
class InodeFlag {
public:
    InodeFlag(const std::filesystem::path& path, int flag)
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

}  // namespace ormelin::test
