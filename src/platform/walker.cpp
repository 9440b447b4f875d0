#include "platform/walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace ormelin::platform {

namespace {

struct Pending {
    std::filesystem::path path;
    int depth;
    FileInfo info;
};

bool isPseudoFileSystemRoot(const std::filesystem::path& path)
{
    const auto& p = path.native();
    return p == "/proc" || p == "/sys" || p == "/dev";
}

// Lists one folder completely (one descriptor open at a time, however deep the tree) and
// pushes its entries on the stack in reverse, so they pop in listing order.
void pushChildren(const std::filesystem::path& folder, int depth, const WalkOptions& options,
                  std::vector<Pending>& stack)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const auto first = stack.size();
    while (auto* ent = ::readdir(dir)) {
        std::string_view name(ent->d_name);
        if (name == "." || name == "..")
            continue;
        if (options.skipHidden && isHiddenName(name))
            continue;
        auto info = fileInfoAt(fd, ent->d_name);
        if (!info)
            continue;  // vanished or unreadable: passed over
        stack.push_back({folder / std::filesystem::path(std::string(name)), depth, *info});
    }
    ::closedir(dir);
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
    pushChildren(root, 1, options, stack);
    while (!stack.empty()) {
        if (stop.stop_requested())
            return false;
        Pending item = std::move(stack.back());
        stack.pop_back();
        if (options.maxDepth >= 0 && item.depth > options.maxDepth)
            continue;
        const auto nameNative = item.path.filename().native();
        WalkEntry entry{item.path, nameNative, item.depth, item.info};
        WalkAction action = visit(entry);
        if (action == WalkAction::stop)
            return false;
        if (action == WalkAction::skipChildren || !item.info.isDirectory())
            continue;
        if (options.skipPackageContents && isPackageExtension(nameNative))
            continue;
        if (options.stayOnDevice && item.info.device != rootDevice)
            continue;
        if (options.skipPseudoFileSystems && isPseudoFileSystemRoot(item.path))
            continue;
        if (options.maxDepth >= 0 && item.depth >= options.maxDepth)
            continue;
        pushChildren(item.path, item.depth + 1, options, stack);
    }
    return !stop.stop_requested();
}

std::int64_t allocatedSize(const std::filesystem::path& path)
{
    auto info = fileInfo(path);
    return info ? info->allocatedSize : 0;
}

std::int64_t treeAllocatedSize(const std::filesystem::path& folder, const WalkOptions& options,
                               bool countFolders, std::stop_token stop)
{
    std::int64_t total = 0;
    walk(folder, options, [&](const WalkEntry& e) {
        if (countFolders || !e.info.isDirectory())
            total += e.info.allocatedSize;
        return WalkAction::proceed;
    }, stop);
    return total;
}

std::int64_t folderAllocatedSize(const std::filesystem::path& folder)
{
    WalkOptions options;
    options.skipHidden = true;
    options.skipPackageContents = true;
    return treeAllocatedSize(folder, options);
}

}  // namespace ormelin::platform
