#pragma once

// Leaves the process only a few descriptors to open, for as long as the object lives: the
// soft limit of open files is lowered to just above the highest descriptor open, every free
// descriptor below it is taken, and `spare` of them are given back. Root is held to the
// limit as well. The limit and the descriptors taken are given back at the end.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ormelin::test {

// Whether this build can run code that has no descriptor left. The checked build's
// undefined-behaviour sanitizer (built with the address sanitizer) opens a pipe the first
// time it checks an object of a type, and takes the object for a broken one when it cannot:
// there the tests that use up the descriptors are skipped with this reason.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool descriptorsCanRunOut = false;
#else
inline constexpr bool descriptorsCanRunOut = true;
#endif
inline constexpr const char* sanitizerNeedsDescriptors =
    "the sanitizers' runtime needs descriptors of its own to check an object";

class DescriptorLimit {
public:
    explicit DescriptorLimit(int spare)
    {
        if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0)
            return;
        int highest = 2;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(highest + 1 + spare);
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            return;
        lowered_ = true;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken_.push_back(fd);
        for (int i = 0; i < spare && !taken_.empty(); ++i) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    ~DescriptorLimit() { lift(); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

    // Whether the limit could be lowered.
    bool lowered() const { return lowered_; }

    // Gives the limit and the descriptors back before the end.
    void lift()
    {
        for (int fd : taken_)
            ::close(fd);
        taken_.clear();
        if (lowered_)
            ::setrlimit(RLIMIT_NOFILE, &saved_);
        lowered_ = false;
    }

private:
    rlimit saved_{};
    bool lowered_ = false;
    std::vector<int> taken_;
};

}  // namespace ormelin::test
