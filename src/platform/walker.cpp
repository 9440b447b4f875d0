#include "platform/walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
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

// Lists one folder and calls onEntry(childPath, name, stat) for each entry that lstat can
// read, in listing order; childPath is a buffer holding the entry's full path. Returns the
// anchor the folder's sub-folders open from, or nothing when the folder cannot be listed.
// A stop request ends the listing between two entries.
template <class OnEntry>
std::optional<std::shared_ptr<Anchor>> listFolder(const std::string& folder, const std::shared_ptr<Anchor>& anchor,
                                                  bool skipHidden, bool keepAccessTime, const std::stop_token& stop,
                                                  OnEntry&& onEntry)
{
    int fd = openFolder(folder, anchor, keepAccessTime);
    if (fd < 0)
        return std::nullopt;
    std::string childPath = folder;
    if (childPath.empty() || childPath.back() != '/')
        childPath.push_back('/');
    const auto prefixLength = childPath.size();
    std::shared_ptr<Anchor> childAnchor = anchor;
    if (!anchor || prefixLength > anchor->pathLength + anchorDistance) {
        int kept = ::dup(fd);
        if (kept >= 0) {
            childAnchor = std::make_shared<Anchor>();
            childAnchor->fd = kept;
            childAnchor->pathLength = prefixLength;
        }
    }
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
            onEntry(childPath, std::string_view(name), st);
        }
    }
    ::close(fd);
    return childAnchor;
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
    const auto first = stack.size();
    std::shared_ptr<Anchor> childAnchor;
    const bool keepAccessTime = options.keepAccessTimes && mayKeepAccessTime(owner);
    auto listed = listFolder(folder, anchor, options.skipHidden, keepAccessTime, stop,
                             [&](const std::string& path, std::string_view, const struct stat& st) {
                                 stack.push_back({path, depth, fileInfoFromStat(st), nullptr});
                             });
    if (!listed)
        return;
    for (auto i = first; i < stack.size(); ++i)
        stack[i].anchor = *listed;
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
    struct stat rootStat;
    if (::lstat(folder.c_str(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode) || options.maxDepth == 0)
        return 0;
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
        const auto first = folders.size();
        const bool keepAccessTime = options.keepAccessTimes && mayKeepAccessTime(current.owner);
        auto listed = listFolder(current.path, current.anchor, options.skipHidden, keepAccessTime, stop,
                                 [&](const std::string& path, std::string_view name, const struct stat& st) {
                                     const bool isFolder = S_ISDIR(st.st_mode);
                                     if (!isFolder || countFolders)
                                         total += std::int64_t(st.st_blocks) * 512;
                                     if (linked && !isFolder && st.st_nlink > 1)
                                         linked->push_back({st.st_dev, st.st_ino, std::int64_t(st.st_blocks) * 512});
                                     if (isFolder
                                         && entersFolder(name, path, st.st_dev, current.depth, options, rootStat.st_dev))
                                         folders.push_back({path, current.depth + 1, nullptr, st.st_uid});
                                 });
        if (!listed)
            continue;
        for (auto i = first; i < folders.size(); ++i)
            folders[i].anchor = *listed;
    }
    return total;
}

std::int64_t folderAllocatedSize(const std::filesystem::path& folder, std::stop_token stop,
                                 std::vector<LinkedFile>* linked)
{
    WalkOptions options;
    options.skipHidden = true;
    options.skipPackageContents = true;
    return treeAllocatedSize(folder, options, false, std::move(stop), linked);
}

}  // namespace ormelin::platform
