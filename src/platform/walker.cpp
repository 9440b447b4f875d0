#include "platform/walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ormelin::platform {

namespace {

// Folders are opened relative to an open ancestor (an "anchor") rather than by their full
// path, so trees deeper than PATH_MAX are walked too. A folder whose path relative to its
// anchor grows long becomes an anchor itself; anchors close when no pending entry needs them.
struct Anchor {
    int fd = -1;
    std::size_t pathLength = 0;  // length of the anchor folder's full path with its final "/"
    ~Anchor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

constexpr std::size_t anchorDistance = 2048;

struct Pending {
    std::string path;  // full path; std::filesystem::path splits into components, so it is
                       // built incrementally while visiting instead (see walk)
    int depth;
    FileInfo info;
    std::shared_ptr<Anchor> anchor;  // an open ancestor of this entry
};

bool isPseudoFileSystemRoot(std::string_view p)
{
    return p == "/proc" || p == "/sys" || p == "/dev";
}

int openFolder(const std::string& full, const std::shared_ptr<Anchor>& anchor, bool keepAccessTime)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int directory = AT_FDCWD;
    const char* path = full.c_str();
    if (anchor && full.size() > anchor->pathLength) {
        directory = anchor->fd;
        path += anchor->pathLength;
    }
    return keepAccessTime ? openKeepingAccessTime(directory, path, flags) : ::openat(directory, path, flags);
}

// Lists one folder, open as `fd`, and calls onEntry(childPath, name, stat) for each entry
// that lstat can read, in listing order; childPath is a buffer holding the entry's full
// path, and onEntry returns true when it keeps the entry to open it later. Returns the
// anchor the kept folders open from: the folder's own descriptor becomes one when it is the
// first or lies far below the given anchor, else the descriptor is closed. A folder that
// keeps no entry needs no anchor, so listing a leaf folder costs no more descriptors.
// A stop request ends the listing between two entries.
template <class OnEntry>
std::shared_ptr<Anchor> listFolder(int fd, const std::string& folder, const std::shared_ptr<Anchor>& anchor,
                                   bool skipHidden, const std::stop_token& stop, OnEntry&& onEntry)
{
    std::string childPath = folder;
    if (childPath.empty() || childPath.back() != '/')
        childPath.push_back('/');
    const auto prefixLength = childPath.size();
    bool keptAny = false;
    // getdents64 straight into a buffer: a DIR stream would cost two more system calls per
    // folder, which is a tenth of a size walk.
    alignas(struct dirent64) char buffer[32768];
    while (!stop.stop_requested()) {
        const ssize_t length = ::getdents64(fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length && !stop.stop_requested();) {
            const auto* ent = reinterpret_cast<const struct dirent64*>(buffer + offset);
            offset += ent->d_reclen;
            const char* name = ent->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (skipHidden && name[0] == '.')
                continue;
            struct stat st;
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // vanished or unreadable: passed over
            childPath.resize(prefixLength);
            childPath.append(name);
            keptAny = onEntry(childPath, std::string_view(name), st) || keptAny;
        }
    }
    if (keptAny && (!anchor || prefixLength > anchor->pathLength + anchorDistance)) {
        auto own = std::make_shared<Anchor>();
        own->fd = fd;
        own->pathLength = prefixLength;
        return own;
    }
    ::close(fd);
    return anchor;
}

// Whether a folder entry at `depth` is entered, by the options (the visitor aside).
bool entersFolder(std::string_view name, const std::string& path, dev_t device, int depth, const WalkOptions& options,
                  dev_t rootDevice)
{
    if (options.skipPackageContents && isPackageExtension(name))
        return false;
    if (options.stayOnDevice && device != rootDevice)
        return false;
    if (options.skipPseudoFileSystems && isPseudoFileSystemRoot(path))
        return false;
    return options.maxDepth < 0 || depth < options.maxDepth;
}

// Lists one folder completely and pushes its entries on the stack in reverse, so they pop
// in listing order.
void pushChildren(const std::string& folder, uid_t owner, int depth, const WalkOptions& options,
                  const std::shared_ptr<Anchor>& anchor, std::vector<Pending>& stack, const std::stop_token& stop)
{
    const bool keepAccessTime = options.keepAccessTimes && mayKeepAccessTime(owner);
    const int fd = openFolder(folder, anchor, keepAccessTime);
    if (fd < 0)
        return;
    const auto first = stack.size();
    auto listed = listFolder(fd, folder, anchor, options.skipHidden, stop,
                             [&](const std::string& path, std::string_view, const struct stat& st) {
                                 stack.push_back({path, depth, fileInfoFromStat(st), nullptr});
                                 return S_ISDIR(st.st_mode);
                             });
    for (auto i = first; i < stack.size(); ++i)
        stack[i].anchor = listed;
    std::reverse(stack.begin() + std::ptrdiff_t(first), stack.end());
}

}  // namespace

bool walk(const std::filesystem::path& root, const WalkOptions& options,
          const std::function<WalkAction(const WalkEntry&)>& visit, std::stop_token stop)
{
    auto rootInfo = fileInfo(root);
    if (!rootInfo || !rootInfo->isDirectory())
        return !stop.stop_requested();
    const dev_t rootDevice = rootInfo->device;

    std::vector<Pending> stack;
    pushChildren(root.native(), rootInfo->owner, 1, options, nullptr, stack, stop);
    // The path handed to the visitor, kept in step with the walk: a child appends one
    // component, a sibling replaces the last one, and only a return to a shallower folder
    // rebuilds it (building a deep std::filesystem::path from text costs per component).
    std::filesystem::path current = root;
    int currentDepth = 0;
    while (!stack.empty()) {
        if (stop.stop_requested())
            return false;
        Pending item = std::move(stack.back());
        stack.pop_back();
        if (options.maxDepth >= 0 && item.depth > options.maxDepth)
            continue;
        const auto slash = item.path.rfind('/');
        const std::string_view name = slash == std::string::npos ? std::string_view(item.path)
                                                                 : std::string_view(item.path).substr(slash + 1);
        if (item.depth == currentDepth + 1)
            current /= std::filesystem::path(std::string(name));
        else if (item.depth == currentDepth)
            current.replace_filename(std::filesystem::path(std::string(name)));
        else
            current.assign(item.path);
        currentDepth = item.depth;

        WalkEntry entry{current, name, item.depth, item.info};
        WalkAction action = visit(entry);
        if (action == WalkAction::stop)
            return false;
        if (action == WalkAction::skipChildren || !item.info.isDirectory()
            || !entersFolder(name, item.path, item.info.device, item.depth, options, rootDevice))
            continue;
        pushChildren(item.path, item.info.owner, item.depth + 1, options, item.anchor, stack, stop);
    }
    return !stop.stop_requested();
}

std::int64_t allocatedSize(const std::filesystem::path& path)
{
    auto info = fileInfo(path);
    return info ? info->allocatedSize : 0;
}

std::int64_t treeAllocatedSize(const std::filesystem::path& folder, const WalkOptions& options,
                               bool countFolders, std::stop_token stop, std::vector<LinkedFile>* linked)
{
    // The same rules as walk(), without a visitor: files are summed while their folder is
    // listed and only folders are kept for later, so nothing is allocated per file.
    if (options.maxDepth == 0)
        return 0;
    // The root is opened without following a link (keeping its access time where the kernel
    // lets us), and its device and owner read from the open folder.
    int rootFd = openFolder(folder.native(), nullptr, options.keepAccessTimes);
    struct stat rootStat;
    if (rootFd < 0)
        return 0;
    if (::fstat(rootFd, &rootStat) != 0) {
        ::close(rootFd);
        return 0;
    }
    struct Folder {
        std::string path;
        int depth;  // depth of the folder's children
        std::shared_ptr<Anchor> anchor;
        uid_t owner;
    };
    std::vector<Folder> folders{{folder.native(), 1, nullptr, rootStat.st_uid}};
    std::int64_t total = 0;
    while (!folders.empty()) {
        if (stop.stop_requested())
            break;
        Folder current = std::move(folders.back());
        folders.pop_back();
        const bool keepAccessTime = options.keepAccessTimes && mayKeepAccessTime(current.owner);
        const int fd = rootFd >= 0 ? std::exchange(rootFd, -1) : openFolder(current.path, current.anchor, keepAccessTime);
        if (fd < 0)
            continue;
        const auto first = folders.size();
        auto listed = listFolder(fd, current.path, current.anchor, options.skipHidden, stop,
                                 [&](const std::string& path, std::string_view name, const struct stat& st) {
                                     const bool isFolder = S_ISDIR(st.st_mode);
                                     if (!isFolder || countFolders)
                                         total += std::int64_t(st.st_blocks) * 512;
                                     if (linked && !isFolder && st.st_nlink > 1)
                                         linked->push_back({st.st_dev, st.st_ino, std::int64_t(st.st_blocks) * 512});
                                     if (!isFolder
                                         || !entersFolder(name, path, st.st_dev, current.depth, options, rootStat.st_dev))
                                         return false;
                                     folders.push_back({path, current.depth + 1, nullptr, st.st_uid});
                                     return true;
                                 });
        for (auto i = first; i < folders.size(); ++i)
            folders[i].anchor = listed;
    }
    if (rootFd >= 0)
        ::close(rootFd);
    return total;
}

std::int64_t diskUsage(const std::filesystem::path& item, const WalkOptions& options, std::stop_token stop,
                       std::vector<LinkedFile>* linked)
{
    const auto info = fileInfo(item);
    return info ? diskUsage(item, *info, options, std::move(stop), linked) : 0;
}

std::int64_t diskUsage(const std::filesystem::path& item, const FileInfo& info, const WalkOptions& options,
                       std::stop_token stop, std::vector<LinkedFile>* linked)
{
    if (!info.isDirectory()) {
        if (linked && info.links > 1)
            linked->push_back({info.device, info.inode, info.allocatedSize});
        return info.allocatedSize;
    }
    std::vector<LinkedFile> met;
    std::int64_t total =
        info.allocatedSize + treeAllocatedSize(item, options, /*countFolders=*/true, std::move(stop), &met);
    // A file met through several links counts at its first: the others give their blocks back.
    std::sort(met.begin(), met.end(), [](const LinkedFile& a, const LinkedFile& b) {
        return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    });
    const auto sameFile = [](const LinkedFile& a, const LinkedFile& b) {
        return a.device == b.device && a.inode == b.inode;
    };
    for (std::size_t i = 1; i < met.size(); ++i)
        if (sameFile(met[i], met[i - 1]))
            total -= met[i].allocatedSize;
    if (linked) {
        met.erase(std::unique(met.begin(), met.end(), sameFile), met.end());
        linked->insert(linked->end(), met.begin(), met.end());
    }
    return total;
}

}  // namespace ormelin::platform
