#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ormelin::test {

// Makes permission bits apply to the calling thread while the object lives, also when the
// tests run as root: the capabilities that override them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER) leave the thread's effective set and come back at the
// end. Capabilities belong to a thread, so work handed to other threads is not affected.
// A root process then acts as the owner of its files, like any user.
class EnforcedPermissions {
public:
    EnforcedPermissions()
    {
        if (::geteuid() != 0) {
            enforced_ = true;
            return;
        }
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        enforced_ = lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~EnforcedPermissions()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    EnforcedPermissions(const EnforcedPermissions&) = delete;
    EnforcedPermissions& operator=(const EnforcedPermissions&) = delete;

    // False when the capabilities could not be lowered: tests of permissions then skip.
    bool enforced() const { return enforced_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool enforced_ = false;
    bool lowered_ = false;
};

// As root, gives up the right to bypass file permissions for the whole process from here
// on (threads made later inherit it), so tests of unreadable folders behave as they do for an
// ordinary user; FileAccessOverride takes it back for a while.
inline void dropFileAccessOverride()
{
    if (::geteuid() != 0)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

// The opposite, for a test run as root that sets up or inspects files of other users: the
// calling thread may bypass permission bits while the object lives (the test process gives
// that right up at its start), as the superuser normally can.
class FileAccessOverride {
public:
    FileAccessOverride()
    {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct raised[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            raised[cap / 32].effective |= raised[cap / 32].permitted & (1u << (cap % 32));
        raised_ = ::syscall(SYS_capset, &header_, raised) == 0;
    }
    ~FileAccessOverride()
    {
        if (raised_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    FileAccessOverride(const FileAccessOverride&) = delete;
    FileAccessOverride& operator=(const FileAccessOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool raised_ = false;
};

}  // namespace ormelin::test
