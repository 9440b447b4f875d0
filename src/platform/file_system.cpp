/*
 * Wraps POSIX file calls for the rest of the platform layer: lstat-based metadata as FileInfo,
 * folder listings, renames that refuse to replace, and bounded reads of small regular files. Every
 * metadata call uses lstat or fstatat with AT_SYMLINK_NOFOLLOW, so links are reported as links and
 * never followed. Only the two read functions follow links, through openRegularFile, which opens
 * first and then checks the descriptor's type. forEachDirectoryEntry does the listing, and
 * listDirectory collects its callbacks into a vector.
 */
#include "platform/file_system.h"

#include "platform/decoded_name.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

namespace {

// The seconds and nanoseconds are summed, then truncated to the clock's own tick. For example,
// tv_sec 10 and tv_nsec 500000000 give 10.5 s after the epoch.
std::chrono::system_clock::time_point toTimePoint(const struct timespec& ts)
{
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
}

}  // namespace

FileType typeFromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileType::regular;
    if (S_ISDIR(mode))
        return FileType::directory;
    if (S_ISLNK(mode))
        return FileType::symlink;
    return FileType::other;
}

FileType typeFromDirent(unsigned char type)
{
    switch (type) {
    case DT_REG: return FileType::regular;
    case DT_DIR: return FileType::directory;
    case DT_LNK: return FileType::symlink;
    default: return FileType::other;
    }
}

FileInfo fileInfoFromStat(const struct stat& st)
{
    FileInfo info;
    info.type = typeFromMode(st.st_mode);
    info.logicalSize = st.st_size;
    // st_blocks counts 512-byte units whatever the file system's block size, so 8 blocks give 4096
    // bytes.
    info.allocatedSize = static_cast<std::int64_t>(st.st_blocks) * 512;
    info.modified = toTimePoint(st.st_mtim);
    info.accessed = toTimePoint(st.st_atim);
    info.changed = toTimePoint(st.st_ctim);
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.links = st.st_nlink;
    info.mode = st.st_mode;
    info.owner = st.st_uid;
    return info;
}

std::optional<FileInfo> fileInfo(const std::filesystem::path& path, std::error_code* error)
{
    struct stat st;
    // lstat reports a link itself, so a dangling link still gives a FileInfo of type symlink.
    if (::lstat(path.c_str(), &st) != 0) {
        if (error)
            *error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    return fileInfoFromStat(st);
}

std::optional<FileInfo> fileInfoAt(int directoryFd, const char* name)
{
    struct stat st;
    // The name is resolved against the open folder rather than a built path, and errno is not
    // reported to the caller.
    if (::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return fileInfoFromStat(st);
}

bool exists(const std::filesystem::path& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target atomically with EEXIST.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL means the file system does not support the flag, and ENOSYS means the call itself is
    // missing. Only these two fall back to check-then-rename. Any other failure is returned as it
    // is.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (platform::exists(to))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool isDirectory(const std::filesystem::path& path)
{
    struct stat st;
    // A link to a folder gives false, because lstat sees the link.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isHiddenName(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

bool isPackageExtension(std::string_view name)
{
    static constexpr std::array<std::string_view, 24> extensions = {
        "app", "bundle", "framework", "plugin", "kext", "appex", "xpc", "pkg", "mpkg",
        "photoslibrary", "xcarchive", "qlgenerator", "mdimporter", "prefPane", "saver", "wdgt",
        "component", "vst", "vst3", "dSYM", "rtfd", "xcodeproj", "xcworkspace", "playground"};
    auto dot = name.rfind('.');
    // A name without a dot, a name whose only dot is first (".app", a hidden name), or a name
    // ending in a dot has no extension. For example, "Foo." and ".app" both give false.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return false;
    auto ext = name.substr(dot + 1);
    for (auto candidate : extensions) {
        if (candidate.size() != ext.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < ext.size() && same; ++i) {
            // Both sides are lowered to ASCII lowercase, so "Foo.APP" matches "app" and
            // "x.prefpane" matches "prefPane". No locale is involved.
            char a = ext[i], b = candidate[i];
            if (a >= 'A' && a <= 'Z')
                a = char(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z')
                b = char(b - 'A' + 'a');
            same = a == b;
        }
        if (same)
            return true;
    }
    return false;
}

bool isPackage(const std::filesystem::path& path, bool isDir)
{
    return isDir && isPackageExtension(path.filename().native());
}

std::string displayName(const std::filesystem::path& path)
{
    return decodedName(path).toStdString();
}

bool forEachDirectoryEntry(const std::filesystem::path& folder, ListOptions options, const EntryVisitor& visit,
                           std::error_code* error)
{
    // O_DIRECTORY makes opening a non-folder fail with ENOTDIR here. The descriptor is kept so
    // that fstatat can resolve each entry by name against it.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = std::error_code(errno, std::generic_category());
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    // On this failure the descriptor still belongs to this function and is closed here. Once
    // fdopendir succeeds, closedir closes it.
    if (!dir) {
        if (error)
            *error = std::error_code(errno, std::generic_category());
        ::close(fd);
        return false;
    }
    while (auto* ent = ::readdir(dir)) {
        std::string_view name(ent->d_name);
        if (name == "." || name == "..")
            continue;
        if (options.skipHidden && isHiddenName(name))
            continue;
        FileType type = typeFromDirent(ent->d_type);
        std::optional<FileInfo> info;
        // Some file systems report DT_UNKNOWN, and only an lstat can give such an entry's type.
        // Without withInfo, a failed lstat still visits the entry, with type other and a null
        // info.
        if (options.withInfo || ent->d_type == DT_UNKNOWN) {
            info = fileInfoAt(fd, ent->d_name);
            if (info)
                type = info->type;
            else if (options.withInfo)
                continue;  // vanished between listing and lstat
        }
        visit(name, type, info ? &*info : nullptr);
    }
    ::closedir(dir);
    return true;
}

std::vector<DirectoryEntry> listDirectory(const std::filesystem::path& folder, ListOptions options,
                                          std::error_code* error)
{
    std::vector<DirectoryEntry> entries;
    // The bool result is dropped. A failure shows only as an empty list and, when given, *error.
    forEachDirectoryEntry(
        folder, options,
        [&](std::string_view name, FileType type, const FileInfo* info) {
            DirectoryEntry entry;
            // The name bytes are appended unchanged, so the path stays byte-exact for any
            // encoding.
            entry.path = folder / std::filesystem::path(std::string(name));
            entry.type = type;
            if (info)
                entry.info = *info;
            entries.push_back(std::move(entry));
        },
        error);
    return entries;
}

int openKeepingAccessTime(int directoryFd, const char* path, int flags)
{
    // O_NOATIME fails with EPERM when the caller neither owns the file nor has the privilege to
    // act as any owner. Only then is the open retried without it, and every other result is
    // returned unchanged.
    int fd = ::openat(directoryFd, path, flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM)
        return fd;
    return ::openat(directoryFd, path, flags);
}

bool mayKeepAccessTime(uid_t owner)
{
    // The effective uid is read once, on the first call, and kept for the life of the process.
    static const uid_t self = ::geteuid();
    return self == 0 || owner == self;
}

namespace {

// Opens a regular file for reading; -1 for anything else. Non-blocking, so opening a FIFO
// without a writer returns at once; links are followed.
int openRegularFile(const std::filesystem::path& path, bool keepAccessTime)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const int fd = keepAccessTime ? openKeepingAccessTime(AT_FDCWD, path.c_str(), flags) : ::open(path.c_str(), flags);
    if (fd < 0)
        return -1;
    struct stat st;
    // The type is judged on the opened descriptor, not the path, so what is checked is what gets
    // read. A link to a regular file passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes, bool keepAccessTime)
{
    const int fd = openRegularFile(path, keepAccessTime);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    std::array<char, 65536> buffer;
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // The limit is inclusive. With maxBytes 100, a 100-byte file reads 100 bytes, then 0, and
        // is returned, while a 101-byte file fails once the total exceeds 100.
        if (out.size() + std::size_t(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buffer.data(), std::size_t(n));
    }
    ::close(fd);
    return out;
}

std::optional<std::string> readFileStart(const std::filesystem::path& path, std::size_t maxBytes)
{
    const int fd = openRegularFile(path, false);
    if (fd < 0)
        return std::nullopt;
    // The string is sized to the limit up front and filled in place. Short reads loop until it is
    // full or end of file, then it is trimmed to what arrived, so maxBytes 0 gives an empty
    // string.
    std::string out(maxBytes, '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t n = ::read(fd, out.data() + filled, maxBytes - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += std::size_t(n);
    }
    ::close(fd);
    out.resize(filled);
    return out;
}

}  // namespace ormelin::platform
