#pragma once

#include <filesystem>

#include <sched.h>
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

// A real second device for tests: a small tmpfs mounted on a folder of the test's fixture
// and unmounted when the object goes away. Mounting needs the right to (root here); tests
// skip when mounted() is false.
class TmpfsMount {
public:
    explicit TmpfsMount(std::filesystem::path at) : path_(std::move(at))
    {
        usePrivateMountNamespace();
        std::filesystem::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=8m,mode=0755") == 0;
    }
    ~TmpfsMount()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

// A bind mount of a folder onto another folder of the test's fixture (the same disk seen
// twice), unmounted when the object goes away. Needs the right to mount, like TmpfsMount.
class BindMount {
public:
    BindMount(const std::filesystem::path& source, std::filesystem::path at) : path_(std::move(at))
    {
        usePrivateMountNamespace();
        std::filesystem::create_directories(path_);
        mounted_ = ::mount(source.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace ormelin::test
