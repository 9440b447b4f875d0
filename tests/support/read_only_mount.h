#pragma once

#include <filesystem>

#include <sys/mount.h>

namespace ormelin::test {

// Makes a folder of the test's fixture read-only for everyone, the superuser included: the
// folder is bind-mounted onto itself and the mount made read-only; undone when the object
// goes away. Needs the right to mount (root here); tests skip when mounted() is false.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(std::filesystem::path folder) : path_(std::move(folder))
    {
        if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        bound_ = true;
        mounted_ = ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyMount()
    {
        if (bound_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path path_;
    bool bound_ = false;
    bool mounted_ = false;
};

}  // namespace ormelin::test
