#pragma once

#include <filesystem>

#include <sys/mount.h>

namespace ormelin::test {

// A real second device for tests: a small tmpfs mounted on a folder of the test's fixture
// and unmounted when the object goes away. Mounting needs the right to (root here); tests
// skip when mounted() is false.
class TmpfsMount {
public:
    explicit TmpfsMount(std::filesystem::path at) : path_(std::move(at))
    {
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

}  // namespace ormelin::test
