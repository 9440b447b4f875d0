#include "platform/listed_item.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace ormelin::platform {

namespace fs = std::filesystem;

EntryIdentity EntryIdentity::of(const FileInfo& info)
{
    return {.type = info.type,
            .device = info.device,
            .inode = info.inode,
            .size = info.logicalSize,
            .modified = info.modified,
            .changed = info.changed};
}

bool EntryIdentity::matches(const FileInfo& now) const
{
    if (now.type != type || now.device != device || now.inode != inode)
        return false;
    // A folder's times change with what it holds, and a link's name is all it has: only a
    // file's contents can change under the same inode.
    return type != FileType::regular
        || (now.logicalSize == size && now.modified == modified && now.changed == changed);
}

EntryFingerprint EntryFingerprint::of(const FileInfo& info)
{
    return of(EntryIdentity::of(info));
}

EntryFingerprint EntryFingerprint::of(const EntryIdentity& identity)
{
    // FNV-1a over the fields a match compares, folded to 32 bits.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) {
            hash ^= value & 0xff;
            hash *= 0x100000001b3ull;
        }
    };
    mix(std::uint64_t(identity.type));
    mix(identity.device);
    mix(identity.inode);
    if (identity.type == FileType::regular) {
        mix(std::uint64_t(identity.size));
        mix(std::uint64_t(identity.modified.time_since_epoch().count()));
        mix(std::uint64_t(identity.changed.time_since_epoch().count()));
    }
    return {std::uint32_t(hash ^ (hash >> 32))};
}

std::shared_ptr<const ScanRoot> ScanRoot::of(const fs::path& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return std::make_shared<const ScanRoot>(ScanRoot{.path = path, .device = st.st_dev, .inode = st.st_ino});
}

ListedItem ListedItem::below(std::shared_ptr<const ScanRoot> root, const fs::path& path, const FileInfo& info)
{
    if (!root)
        return {};
    auto relative = path.lexically_relative(root->path);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return {.root = std::move(root), .relative = std::move(relative), .recorded = EntryIdentity::of(info)};
}

bool ListedItem::matches(const FileInfo& now) const
{
    if (std::holds_alternative<std::monostate>(recorded))
        return true;
    if (const auto* identity = std::get_if<EntryIdentity>(&recorded))
        return identity->matches(now);
    return std::get<EntryFingerprint>(recorded).matches(now);
}

fs::path ListedItem::path() const
{
    return root ? root->path / relative : fs::path();
}

bool operator==(const ListedItem& a, const ListedItem& b)
{
    const bool sameRoot = a.root == b.root || (a.root && b.root && *a.root == *b.root);
    return sameRoot && a.relative == b.relative && a.recorded == b.recorded;
}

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

// Where an open folder really is, as the kernel names it.
fs::path realPathOf(int fd, const fs::path& fallback)
{
    char buffer[PATH_MAX];
    const auto link = "/proc/self/fd/" + std::to_string(fd);
    const auto length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length > 0 && length < ssize_t(sizeof buffer) && buffer[0] == '/')
        return fs::path(std::string(buffer, std::size_t(length)));
    std::error_code error;
    auto canonical = fs::canonical(fallback, error);
    return error ? fallback : canonical;
}

}  // namespace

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
    if (method == BeneathMethod::components || (method == BeneathMethod::automatic && openat2Known.load() < 0))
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
    if (reached.folderFd != rootFd)
        ::close(rootFd);
    if (reached.folderFd < 0)
        return fail(openError);
    if (::fstatat(reached.folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno);
    reached.info = fileInfoFromStat(st);
    if (check && !check(reached.info))
        return changed();
    reached.name = name.native();
    reached.folderPath = realPathOf(reached.folderFd, root.path / folder);
    reached.status = ReachedItem::Status::reached;
    return reached;
}

}  // namespace ormelin::platform
