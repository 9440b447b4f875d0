#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace ormelin::platform {

enum class FileType { regular, directory, symlink, other };

// What lstat says of one entry. Symbolic links are never followed.
struct FileInfo {
    FileType type = FileType::other;
    std::int64_t logicalSize = 0;    // st_size
    std::int64_t allocatedSize = 0;  // st_blocks * 512
    std::chrono::system_clock::time_point modified;
    std::chrono::system_clock::time_point accessed;
    std::chrono::system_clock::time_point changed;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    mode_t mode = 0;
    uid_t owner = 0;

    bool isDirectory() const { return type == FileType::directory; }
    bool isRegular() const { return type == FileType::regular; }
    bool isSymlink() const { return type == FileType::symlink; }
};

// lstat of a path; nullopt when it does not exist or cannot be read.
std::optional<FileInfo> fileInfo(const std::filesystem::path& path, std::error_code* error = nullptr);
// lstat relative to an open directory.
std::optional<FileInfo> fileInfoAt(int directoryFd, const char* name);
FileInfo fileInfoFromStat(const struct ::stat& st);

// The type given by an st_mode, and by a d_type (DT_UNKNOWN gives other).
FileType typeFromMode(mode_t mode);
FileType typeFromDirent(unsigned char type);

// True when anything (also a dangling link) exists at the path.
bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);  // not following links

// A name that starts with "." is hidden.
bool isHiddenName(std::string_view name);
// A folder whose extension is one of the package extensions (app, bundle, framework, …)
// is shown and measured as one item: walks do not enter it when asked to skip packages.
bool isPackageExtension(std::string_view name);
bool isPackage(const std::filesystem::path& path, bool isDirectory);

// Display form of a path or name (invalid UTF-8 bytes are decoded the way Qt decodes
// file names). For showing only: never turn it back into a path.
std::string displayName(const std::filesystem::path& path);

struct DirectoryEntry {
    std::filesystem::path path;  // parent / name, bytes as the file system gives them
    FileType type = FileType::other;
    std::optional<FileInfo> info;  // filled when the listing asked for it and lstat worked
    std::string name() const { return path.filename().native(); }
};

struct ListOptions {
    bool skipHidden = false;
    bool withInfo = false;  // lstat every entry (type, dates, sizes)
};

// The direct entries of a folder in the order the file system lists them (not sorted).
// A folder that cannot be listed gives an empty list and sets *error when given.
std::vector<DirectoryEntry> listDirectory(const std::filesystem::path& folder, ListOptions options = {},
                                          std::error_code* error = nullptr);

// The same listing without a path made for each entry: visit(name, type, info) for every
// entry, in the order the file system lists them; info is the entry's lstat when the listing
// asked for it or needed it for the type, else null. False when the folder cannot be listed
// (and *error is set when given).
using EntryVisitor = std::function<void(std::string_view name, FileType type, const FileInfo* info)>;
bool forEachDirectoryEntry(const std::filesystem::path& folder, ListOptions options, const EntryVisitor& visit,
                           std::error_code* error = nullptr);

// Renames without ever replacing what is at `to`: 0, or the errno of the failure (EEXIST
// when something is there). Where the file system cannot refuse to replace (some network
// file systems), it looks first, then renames.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads a whole small regular file (procfs, sysfs, property lists), following links.
// nullopt when it cannot be read, is longer than maxBytes or is no regular file: a FIFO, a
// device or a folder is refused at once, never waited on. With keepAccessTime the file's
// access time stays as it was where the kernel allows it (see openKeepingAccessTime).
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes = 16 << 20,
                                    bool keepAccessTime = false);
// The beginning of a regular file, at most maxBytes of it, read as readFile reads: for a
// file of which only the start matters, however long it is.
std::optional<std::string> readFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// openat() that leaves the access time of what it opens as it was (O_NOATIME), where the
// kernel allows that: for the owner of the file, or a process that may act as any owner.
// Elsewhere it opens as usual. Returns the descriptor, or -1 with errno set.
int openKeepingAccessTime(int directoryFd, const char* path, int flags);
// Whether O_NOATIME is worth trying on an entry of this owner: this process's user owns it,
// or the process runs as root.
bool mayKeepAccessTime(uid_t owner);

}  // namespace ormelin::platform
