#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace ormelin::storage {

// A regular file opened for reading (never through a link, never blocking on a pipe),
// checked to be the very file a listing saw: same device and inode, same length,
// modification and change times. Reading does not change its access date where the system
// allows.
class ListedFile {
public:
    // Opens the file and checks it against the listing at once.
    static std::optional<ListedFile> open(const std::string& path, const platform::FileInfo& listed);
    // Opens the file without checking it yet: for a caller that reads it and then asks
    // unchanged() before it trusts what it read, which checks the same and saves a system
    // call per file.
    static std::optional<ListedFile> openUnchecked(const std::string& path, const platform::FileInfo& listed);
    // Takes over `fd`, opened elsewhere with openFlags() (several files can be opened in one
    // system call), unchecked as openUnchecked() leaves it.
    static ListedFile adopt(int fd, const platform::FileInfo& listed);

    ListedFile(ListedFile&& other) noexcept;
    ListedFile& operator=(ListedFile&& other) noexcept;
    ListedFile(const ListedFile&) = delete;
    ListedFile& operator=(const ListedFile&) = delete;
    ~ListedFile();

    std::int64_t length() const { return length_; }
    int descriptor() const { return fd_; }
    // Hands the descriptor over to the caller (to close with others in one system call).
    int release() { return std::exchange(fd_, -1); }

    // Reads up to `count` bytes at `offset`, going on after short reads until it has them
    // all or meets the end of the file. The number of bytes read, or -1 on a read error.
    std::int64_t readAt(std::int64_t offset, char* buffer, std::int64_t count) const;

    // The first offset from `offset` on that may hold written data: `offset` itself unless
    // it lies in a hole of a sparse file, length() when only holes follow. A hole reads as
    // zeros; skipping it saves reading (and caching) gigabytes of them.
    std::int64_t dataFrom(std::int64_t offset);

    // True while the open file is the one the listing saw (device and inode) and still has
    // the length, modification and change times the listing gave.
    bool unchanged() const;

    // True when `path` still names the file a listing saw, unchanged: not renamed over by
    // another file, not rewritten (lstat, links not followed).
    static bool stillNamedBy(const std::string& path, const platform::FileInfo& listed);

    // True when `now` (a stat of an open file, or of a path) shows the regular file a listing
    // saw, unchanged: the check open() and unchanged() make.
    static bool shows(const struct ::stat& now, const platform::FileInfo& listed);

    // The flags open() opens a file with for reading, given its owner.
    static int openFlags(uid_t owner);

    // Hints that the file will be read from start to end.
    void adviseSequential() const;

private:
    explicit ListedFile(int fd, const platform::FileInfo& listed);

    int fd_ = -1;
    std::int64_t length_ = 0;
    platform::FileInfo listed_;
    bool mayHaveHoles_ = false;  // fewer bytes allocated than its length
    // The last region found by dataFrom: [regionStart_, regionEnd_), a hole or data.
    std::int64_t regionStart_ = 0;
    std::int64_t regionEnd_ = 0;
    bool regionIsHole_ = false;
};

}  // namespace ormelin::storage
