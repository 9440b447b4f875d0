#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::test {

// Makes a FIFO (named pipe) at the path, with its parent folders.
inline std::filesystem::path makeFifo(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    ::mkfifo(path.c_str(), 0644);
    return path;
}

// Waits up to `limit` for work that might block reading one of the FIFOs. A reader still
// blocked after that is let go (each FIFO is opened for writing and closed, so its reader
// sees an empty file), so a test of a reader that waits on a FIFO fails instead of hanging.
// True when the work ended by itself.
template <class T>
bool endsWithoutAWriter(std::future<T>& work, const std::vector<std::filesystem::path>& fifos,
                        std::chrono::seconds limit = std::chrono::seconds(30))
{
    if (work.wait_for(limit) == std::future_status::ready)
        return true;
    while (work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        for (const auto& fifo : fifos) {
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return false;
}

}  // namespace ormelin::test
