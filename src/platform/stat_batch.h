#pragma once

#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file_system.h"

struct statx;

namespace ormelin::platform {

// lstat of many entries of one open folder at once. Where the system allows, the batch goes
// through one io_uring ring (one system call for up to a few hundred entries, and the kernel
// stats them on its own worker threads), else each name gets its own fstatat. A walk that
// needs the sizes of a million files spends most of its time entering the kernel once per
// file; on a virtual machine that costs more than the lookups themselves. Symbolic links are
// never followed. A walk also opens and closes its folders through the same ring, several in
// one call, and a reader of many files opens, reads and closes them so. One batch serves one
// thread.
class StatBatch {
public:
    struct Result {
        bool ok = false;  // the entry could be read
        FileType type = FileType::other;
        std::int64_t allocatedSize = 0;  // blocks * 512
        std::int64_t logicalSize = 0;
        dev_t device = 0;
        ino_t inode = 0;
        std::uint32_t links = 0;  // hard links to the inode
        mode_t mode = 0;
        uid_t owner = 0;
        std::chrono::system_clock::time_point modified = {};
        std::chrono::system_clock::time_point accessed = {};
        std::chrono::system_clock::time_point changed = {};
    };

    // useRing false: always one fstatat per name (for tests, and where rings are unwanted).
    explicit StatBatch(bool useRing = true);
    ~StatBatch();
    StatBatch(const StatBatch&) = delete;
    StatBatch& operator=(const StatBatch&) = delete;

    // Fills results[i] for the NUL-terminated names[i], relative to folderFd; an empty name
    // stands for the folder itself.
    void run(int folderFd, std::span<const char* const> names, std::span<Result> results);
    // The same for names of several folders at once: names[i] is relative to folderFds[i].
    // Each system call then serves several small folders.
    void run(std::span<const int> folderFds, std::span<const char* const> names, std::span<Result> results);

    // What openat2(dirFd, relative) opens with `flags` and `resolve` (RESOLVE_* flags); by
    // default a folder, for reading, not through a symbolic link at its end, close-on-exec.
    struct Open {
        static constexpr std::uint64_t folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int dirFd = -1;
        const char* relative = nullptr;
        std::uint64_t resolve = 0;
        std::uint64_t flags = folderFlags;
        int result = -1;  // the descriptor, or -errno
    };
    // Closes every descriptor of toClose and opens what opens name, all in one system call
    // where the ring allows. An open the ring could not try (no ring, one that does not open,
    // a single open) gets -ENOSYS: the caller then opens it its own way.
    void openAndClose(std::span<const int> toClose, std::span<Open> opens);

    // `count` bytes at `offset` of an open file, into `buffer`.
    struct Read {
        int fd = -1;
        std::int64_t offset = 0;
        std::int64_t count = 0;
        char* buffer = nullptr;
        std::int64_t result = 0;  // the bytes read (fewer only at the end of the file), or -errno
    };
    // Does the reads, all in one system call where the ring allows. Each goes on after a
    // short read until it has every byte asked for or meets the end of the file, as pread
    // in a loop would. The ring never waits: what is not in memory yet (or a pipe, which
    // the ring would wait on even where its descriptor does not block) is read the plain
    // way, so the ring serves what the page cache holds.
    void readEach(std::span<Read> reads);

    // True while the batch uses a ring.
    bool usesRing() const { return ring_ != nullptr; }

private:
    struct Ring;
    // The folder of each name: one for all, or one each.
    struct Folders {
        std::span<const int> fds;
        int operator[](std::size_t i) const { return fds.size() == 1 ? fds[0] : fds[i]; }
        Folders from(std::size_t first) const { return {fds.size() == 1 ? fds : fds.subspan(first)}; }
    };
    void runIn(Folders folders, std::span<const char* const> names, std::span<Result> results);
    bool runOnRing(Folders folders, std::span<const char* const> names, std::span<Result> results);
    bool openAndCloseOnRing(std::span<const int> toClose, std::span<Open> opens);
    bool readOnRing(std::span<Read> reads);
    enum class Submission { done, refused, failed };
    template <typename Settle>
    Submission submitAndReap(unsigned count, Settle settle);
    template <typename Settle>
    void awaitInFlight(unsigned inFlight, Settle settle);

    Ring* ring_ = nullptr;
    bool ringOpens_ = true;  // false once the ring refused to open
    bool ringReads_ = true;  // false once the ring refused to read
};

}  // namespace ormelin::platform
