/*
 * Reopens a file that was listed earlier and reads it, provided it is still that file. open opens
 * the path, then compares an fstat of the new descriptor with the listing, so any later read is of
 * the file that was checked. stillNamedBy makes the same check through lstat without opening.
 * Reads use pread at explicit offsets. dataFrom skips holes in sparse files, remembering the last
 * region it asked about so that repeated calls within it need no system call.
 */
#include "storage/listed_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace ormelin::storage {

namespace {

// The change time catches a rewrite whose modification time was put back.
bool sameFile(const platform::FileInfo& now, const platform::FileInfo& listed)
{
    // Every field must match: device, inode, size, modification and change times, and the file
    // must still be regular.
    return now.isRegular() && now.device == listed.device && now.inode == listed.inode
        && now.logicalSize == listed.logicalSize && now.modified == listed.modified && now.changed == listed.changed;
}

constexpr int readingFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The access date is left alone where the system allows it (for the file's owner): asking
// for that on another user's file would fail and cost a second open.
int openForReading(const std::string& path, uid_t owner)
{
    if (!platform::mayKeepAccessTime(owner))
        return ::open(path.c_str(), readingFlags);
    return platform::openKeepingAccessTime(AT_FDCWD, path.c_str(), readingFlags);
}

}  // namespace

bool ListedFile::shows(const struct ::stat& now, const platform::FileInfo& listed)
{
    return sameFile(platform::fileInfoFromStat(now), listed);
}

int ListedFile::openFlags(uid_t owner)
{
    // O_NOATIME is added only where mayKeepAccessTime allows it for this owner.
    return platform::mayKeepAccessTime(owner) ? readingFlags | O_NOATIME : readingFlags;
}

std::optional<ListedFile> ListedFile::open(const std::string& path, const platform::FileInfo& listed)
{
    auto file = openUnchecked(path, listed);
    // The check runs on the opened descriptor, so a file swapped in after opening is still caught
    // before any read.
    if (file && !file->unchanged())
        return std::nullopt;
    return file;
}

std::optional<ListedFile> ListedFile::openUnchecked(const std::string& path, const platform::FileInfo& listed)
{
    if (!listed.isRegular())
        return std::nullopt;
    int fd = openForReading(path, listed.owner);
    if (fd < 0)
        return std::nullopt;
    return ListedFile(fd, listed);
}

ListedFile ListedFile::adopt(int fd, const platform::FileInfo& listed)
{
    return ListedFile(fd, listed);
}

bool ListedFile::stillNamedBy(const std::string& path, const platform::FileInfo& listed)
{
    struct ::stat st;
    // lstat does not follow a link, so a symlink now standing at the path is not regular and fails
    // the check.
    return ::lstat(path.c_str(), &st) == 0 && shows(st, listed);
}

ListedFile::ListedFile(int fd, const platform::FileInfo& listed)
    : fd_(fd), length_(listed.logicalSize), listed_(listed), mayHaveHoles_(listed.allocatedSize < listed.logicalSize)
{
}

ListedFile::ListedFile(ListedFile&& other) noexcept
{
    *this = std::move(other);
}

ListedFile& ListedFile::operator=(ListedFile&& other) noexcept
{
    if (this != &other) {
        // The descriptor this object holds is closed before it takes the other's, and the other is
        // left holding -1 so its destructor closes nothing.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        length_ = other.length_;
        listed_ = other.listed_;
        mayHaveHoles_ = other.mayHaveHoles_;
        regionStart_ = other.regionStart_;
        regionEnd_ = other.regionEnd_;
        regionIsHole_ = other.regionIsHole_;
    }
    return *this;
}

ListedFile::~ListedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Returns the number of bytes read, which is less than count only at end of file, or -1 on an
// error other than EINTR.
std::int64_t ListedFile::readAt(std::int64_t offset, char* buffer, std::int64_t count) const
{
    std::int64_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, buffer + done, std::size_t(count - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Returns the first offset at or after offset where data may lie, or the offset itself when holes
// are not tracked or it lies at or past the end.
std::int64_t ListedFile::dataFrom(std::int64_t offset)
{
    if (!mayHaveHoles_ || offset >= length_)
        return offset;
    if (offset >= regionStart_ && offset < regionEnd_)
        return regionIsHole_ ? regionEnd_ : offset;
    const off_t data = ::lseek(fd_, off_t(offset), SEEK_DATA);
    // ENXIO means there is no data after offset, which is handled below as a hole reaching the
    // end. Any other error turns hole skipping off for good.
    if (data < 0 && errno != ENXIO) {
        mayHaveHoles_ = false;  // holes cannot be asked for here: read everything
        return offset;
    }
    regionStart_ = offset;
    // For example, with data found at 8192 for offset 0, the region [0, 8192) is remembered as a
    // hole and 8192 is returned.
    if (data != off_t(offset)) {  // in a hole, up to the next data or to the end
        regionIsHole_ = true;
        regionEnd_ = data < 0 ? length_ : std::min<std::int64_t>(data, length_);
        return regionEnd_;
    }
    const off_t hole = ::lseek(fd_, off_t(offset), SEEK_HOLE);
    regionIsHole_ = false;
    // A hole result that is not beyond offset is treated as data running to the end of the file.
    regionEnd_ = hole <= off_t(offset) ? length_ : std::min<std::int64_t>(hole, length_);
    return offset;
}

bool ListedFile::unchanged() const
{
    struct ::stat st;
    return ::fstat(fd_, &st) == 0 && shows(st, listed_);
}

// This is only advice to the kernel about read order; its result is ignored.
void ListedFile::adviseSequential() const
{
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

}  // namespace ormelin::storage
