#pragma once

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <sys/mount.h>

namespace ormelin::test {

// Puts the calling thread (and the threads it starts from then on) in a mount namespace of
// its own, once, so the test's mounts are seen by no other process and vanish with this
// one. Where that is not allowed, mounts are made where the process lives and undone by
// the objects below.
inline void usePrivateMountNamespace()
{
    thread_local const bool done = ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)done;
}

// A mount made for a test on a folder of its fixture, undone when the object goes away.
// Mounting needs the right to (root here); tests skip when mounted() is false.
class ScopedMount {
public:
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

protected:
    ScopedMount(const char* source, std::filesystem::path at, const char* type, unsigned long flags,
                const char* options)
        : path_(std::move(at))
    {
        usePrivateMountNamespace();
        std::filesystem::create_directories(path_);
        mounted_ = ::mount(source, path_.c_str(), type, flags, options) == 0;
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

// A real second device: a small tmpfs.
class TmpfsMount : public ScopedMount {
public:
    explicit TmpfsMount(std::filesystem::path at)
        : ScopedMount("tmpfs", std::move(at), "tmpfs", 0, "size=8m,mode=0755") {}

    // Fills it, as a full disk is: a file takes every block left, so no write that needs
    // one more succeeds (ENOSPC).
    void fill() const
    {
        const int fd = ::open((path() / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        static const std::string block(64 * 1024, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }
};

// A folder of the fixture seen a second time through a bind mount: the same disk, another
// mount.
class BindMount : public ScopedMount {
public:
    BindMount(const std::filesystem::path& source, std::filesystem::path at)
        : ScopedMount(source.c_str(), std::move(at), nullptr, MS_BIND, nullptr) {}
};

}  // namespace ormelin::test
