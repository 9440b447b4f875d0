#include "platform/reached_item.h"

#include "platform/file_descriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>
#include <utility>

namespace ormelin::platform {

namespace fs = std::filesystem;

ReachedItem::ReachedItem(ReachedItem&& other) noexcept
{
    *this = std::move(other);
}

ReachedItem& ReachedItem::operator=(ReachedItem&& other) noexcept
{
    if (this != &other) {
        if (folderFd >= 0)
            ::close(folderFd);
        status = other.status;
        errorNumber = other.errorNumber;
        folderFd = std::exchange(other.folderFd, -1);
        name = std::move(other.name);
        folderPath = std::move(other.folderPath);
        info = other.info;
    }
    return *this;
}

ReachedItem::~ReachedItem()
{
    if (folderFd >= 0)
        ::close(folderFd);
}

namespace {

constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Whether the kernel has openat2: known after the first call.
std::atomic<int> openat2Known{0};  // 0 unknown, 1 present, -1 missing

int openBeneathByComponents(int fd, const fs::path& relative)
{
    int current = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    for (const auto& component : relative) {
        if (current < 0)
            return -1;
        if (component.empty() || component == ".")
            continue;
        int next = ::openat(current, component.c_str(), folderFlags | O_NOFOLLOW);
        const int error = errno;
        ::close(current);
        if (next < 0) {
            errno = error;
            return -1;
        }
        // O_PATH with O_NOFOLLOW would hand back the link itself; only a folder is taken.
        struct stat st;
        if (::fstat(next, &st) != 0 || !S_ISDIR(st.st_mode)) {
            ::close(next);
            errno = ENOTDIR;
            return -1;
        }
        current = next;
    }
    return current;
}

int openBeneathAtOnce(int fd, const fs::path& relative)
{
    struct open_how how = {};
    how.flags = folderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, fd, relative.c_str(), &how, sizeof how));
}

ReachedItem::Status statusFor(int error)
{
    switch (error) {
    case ENOENT: return ReachedItem::Status::gone;
    case ELOOP:
    case ENOTDIR:
    case EXDEV: return ReachedItem::Status::changed;
    default: return ReachedItem::Status::failed;
    }
}

// Where a folder reached at `relative` below an open root really is. The kernel names it
// when its path is short enough; else it lies at `relative` (no link on the way) below
// where the root really is.
fs::path realPathOf(int fd, int rootFd, const fs::path& rootPath, const fs::path& relative)
{
    if (auto name = pathOfDescriptor(fd); !name.empty())
        return name;
    if (auto root = pathOfDescriptor(rootFd); !root.empty())
        return relative.empty() ? root : root / relative;
    std::error_code error;
    auto canonical = fs::canonical(rootPath, error);
    return (error ? rootPath : canonical) / relative;
}

}  // namespace

fs::path pathOfDescriptor(int fd)
{
    char buffer[PATH_MAX];
    const auto link = "/proc/self/fd/" + std::to_string(fd);
    const auto length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || length >= ssize_t(sizeof buffer) || buffer[0] != '/')
        return {};
    std::string name(buffer, std::size_t(length));
    constexpr std::string_view removed = " (deleted)";
    if (name.ends_with(removed))
        return {};
    return fs::path(std::move(name));
}

std::optional<fs::path> realPath(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto name = pathOfDescriptor(fd);
    ::close(fd);
    if (!name.empty())
        return name;
    std::error_code error;
    auto canonical = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    return canonical;
}

int openFolderBeneath(int fd, const fs::path& relative, BeneathMethod method)
{
    // A listing never goes up: any ".." (even one that would come back down) or absolute
    // path is a way out.
    const bool goesUp = std::any_of(relative.begin(), relative.end(), [](const fs::path& c) { return c == ".."; });
    if (goesUp || relative.is_absolute()) {
        errno = EXDEV;
        return -1;
    }
    if (relative.empty())
        return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // A way longer than the kernel takes in one path is walked one folder at a time.
    const bool tooLong = relative.native().size() >= PATH_MAX;
    if (method == BeneathMethod::components
        || (method == BeneathMethod::automatic && (openat2Known.load() < 0 || tooLong)))
        return openBeneathByComponents(fd, relative);
    const int opened = openBeneathAtOnce(fd, relative);
    if (opened >= 0 || (errno != ENOSYS && errno != EPERM) || method == BeneathMethod::openat2) {
        if (opened >= 0)
            openat2Known.store(1);
        return opened;
    }
    // No openat2 here (an old kernel, or a sandbox that refuses it).
    if (errno == ENOSYS || openat2Known.load() == 0)
        openat2Known.store(-1);
    return openBeneathByComponents(fd, relative);
}

ReachedItem reachListedEntry(const ScanRoot& root, const fs::path& relative, const EntryCheck& check)
{
    ReachedItem reached;
    auto fail = [&](int error) {
        reached.errorNumber = error;
        reached.status = statusFor(error);
        return std::move(reached);
    };
    auto changed = [&] {
        reached.status = ReachedItem::Status::changed;
        return std::move(reached);
    };
    const auto name = relative.filename();
    if (name.empty() || name == "." || name == "..")
        return fail(EINVAL);

    int rootFd = ::open(root.path.c_str(), folderFlags);
    if (rootFd < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(rootFd, &st) != 0 || st.st_dev != root.device || st.st_ino != root.inode) {
        ::close(rootFd);
        return changed();  // another folder stands where the root was
    }
    const auto folder = relative.parent_path();
    reached.folderFd = folder.empty() ? rootFd : openFolderBeneath(rootFd, folder);
    const int openError = errno;
    const FileDescriptor rootHeld(reached.folderFd == rootFd ? -1 : rootFd);  // open while the path is read
    if (reached.folderFd < 0)
        return fail(openError);
    if (::fstatat(reached.folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    reached.info = fileInfoFromStat(st);
    if (check && !check(reached.info))
        return changed();
    reached.name = name.native();
    reached.folderPath = realPathOf(reached.folderFd, rootFd, root.path, folder);
    reached.status = ReachedItem::Status::reached;
    return reached;
}

}  // namespace ormelin::platform
