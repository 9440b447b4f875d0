#include "platform/walker.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/folder_walk.h"

namespace ormelin::platform {

namespace {

// walk(): every entry kept and handed to the visitor with its full path, which grows and
// shrinks a component at a time.
class VisitSteps : public FolderWalk::Steps {
public:
    VisitSteps(const std::filesystem::path& root, const std::function<WalkAction(const WalkEntry&)>& visit)
        : visit_(visit), current_(root), text_(root.native())
    {
        if (text_.empty() || text_.back() != '/')
            text_.push_back('/');
        prefix_.push_back(text_.size());
    }

    bool keep(std::string_view, const struct stat&, int) override { return true; }

    WalkAction take(std::string_view name, const FileInfo& info, int depth) override
    {
        // The text of the path is cut back to the entry's folder and the name appended. The
        // std::filesystem::path handed out follows: a child appends one component, a sibling
        // replaces the last one, and only a return to a shallower folder rebuilds it
        // (building a deep path from text costs per component).
        text_.resize(prefix_[std::size_t(depth) - 1]);
        text_.append(name);
        if (depth == currentDepth_ + 1)
            current_ /= std::filesystem::path(std::string(name));
        else if (depth == currentDepth_)
            current_.replace_filename(std::filesystem::path(std::string(name)));
        else
            current_.assign(text_);
        currentDepth_ = depth;
        const WalkAction action = visit_(WalkEntry{current_, name, depth, info});
        if (info.isDirectory()) {  // where its entries' names go, should it be entered
            prefix_.resize(std::size_t(depth) + 1);
            prefix_[std::size_t(depth)] = text_.size() + 1;
            text_.push_back('/');
        }
        return action;
    }

private:
    const std::function<WalkAction(const WalkEntry&)>& visit_;
    std::filesystem::path current_;
    int currentDepth_ = 0;
    std::string text_;                 // the last entry's path, or its folder's with a final "/"
    std::vector<std::size_t> prefix_;  // [d]: length of the path of the folder at depth d, with "/"
};

// treeAllocatedSize(): files are summed while their folder is listed and only folders are
// kept, so nothing is allocated per file.
class SizeSteps : public FolderWalk::Steps {
public:
    SizeSteps(bool countFolders, std::vector<LinkedFile>* linked) : countFolders_(countFolders), linked_(linked) {}

    bool keep(std::string_view, const struct stat& st, int) override
    {
        if (S_ISDIR(st.st_mode))
            return true;  // counted when taken up, unless met before
        total_ += std::int64_t(st.st_blocks) * 512;
        if (linked_ && st.st_nlink > 1)
            linked_->push_back({st.st_dev, st.st_ino, std::int64_t(st.st_blocks) * 512});
        return false;
    }

    WalkAction take(std::string_view, const FileInfo& info, int) override
    {
        if (countFolders_)
            total_ += info.allocatedSize;
        return WalkAction::proceed;
    }

    std::int64_t total() const { return total_; }

private:
    bool countFolders_;
    std::vector<LinkedFile>* linked_;
    std::int64_t total_ = 0;
};

// The size below a folder, its root checked against `expected` (device and inode) when given.
std::int64_t allocatedBelow(const std::filesystem::path& folder, const WalkOptions& options, bool countFolders,
                       const std::stop_token& stop, std::vector<LinkedFile>* linked, const FileInfo* expected)
{
    if (options.maxDepth == 0)
        return 0;
    struct stat root;
    const int fd = FolderWalk::openRoot(folder, options.keepAccessTimes, root);
    if (fd < 0)
        return 0;
    if (expected && (expected->device != root.st_dev || expected->inode != root.st_ino)) {
        ::close(fd);
        return 0;  // no longer the folder the caller looked at
    }
    SizeSteps steps(countFolders, linked);
    FolderWalk(folder, options, stop, steps).run(fd, root, folder.native() == "/");
    return steps.total();
}

}  // namespace

bool walk(const std::filesystem::path& root, const WalkOptions& options,
          const std::function<WalkAction(const WalkEntry&)>& visit, std::stop_token stop)
{
    struct stat rootStat;
    const int fd = FolderWalk::openRoot(root, options.keepAccessTimes, rootStat);
    if (fd < 0)
        return !stop.stop_requested();
    VisitSteps steps(root, visit);
    return FolderWalk(root, options, stop, steps).run(fd, rootStat, root.native() == "/");
}

std::int64_t allocatedSize(const std::filesystem::path& path)
{
    auto info = fileInfo(path);
    return info ? info->allocatedSize : 0;
}

std::int64_t treeAllocatedSize(const std::filesystem::path& folder, const WalkOptions& options,
                               bool countFolders, std::stop_token stop, std::vector<LinkedFile>* linked)
{
    return allocatedBelow(folder, options, countFolders, stop, linked, nullptr);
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
    std::int64_t total = info.allocatedSize + allocatedBelow(item, options, /*countFolders=*/true, stop, &met, &info);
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
