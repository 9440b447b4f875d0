// Emptying a Trash folder: the one place where the system deletes files for good, and only
// for a Trash folder the user chose to clean.
#include "platform/trash.h"

#include "platform/file_system.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// Removes one entry of the folder `parentFd`. A folder is emptied depth first without
// recursion and without following any link: every folder is opened relative to its
// parent with O_NOFOLLOW, and the way back up goes through ".." checked against the
// device and inode recorded on the way down, so a folder moved away meanwhile stops the
// removal instead of deleting elsewhere. One descriptor is open at a time however deep
// the tree. Returns true when the entry is gone.
bool removeEntry(int parentFd, const std::string& entryName)
{
    if (::unlinkat(parentFd, entryName.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    if (::unlinkat(parentFd, entryName.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT)
        return true;

    struct Level {
        std::string name;      // the folder's name in its parent
        dev_t parentDevice;    // identity of the parent, checked on the way back
        ino_t parentInode;
        std::set<std::string> failed;  // entries of this folder that could not be removed
    };
    struct stat st;
    if (::fstat(parentFd, &st) != 0)
        return false;
    int current = ::openat(parentFd, entryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (current < 0)
        return false;
    std::vector<Level> levels;
    levels.push_back({entryName, st.st_dev, st.st_ino, {}});

    for (;;) {
        // Remove what can be removed here; stop at the first sub-folder that needs emptying.
        int listFd = ::dup(current);
        DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0)
                ::close(listFd);
            ::close(current);
            return false;
        }
        int child = -1;
        bool removedAny = false;
        std::string childName;
        auto& failed = levels.back().failed;
        while (auto* ent = ::readdir(dir)) {
            std::string name(ent->d_name);
            if (name == "." || name == ".." || failed.count(name))
                continue;
            if (::unlinkat(current, name.c_str(), 0) == 0 || errno == ENOENT) {
                removedAny = true;
                continue;
            }
            if ((errno == EISDIR || errno == EPERM)
                && (::unlinkat(current, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT)) {
                removedAny = true;
                continue;
            }
            child = ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                failed.insert(name);
                continue;
            }
            childName = name;
            break;
        }
        ::closedir(dir);

        if (child >= 0) {
            struct stat here;
            if (::fstat(current, &here) != 0) {
                ::close(child);
                ::close(current);
                return false;
            }
            ::close(current);
            current = child;
            levels.push_back({childName, here.st_dev, here.st_ino, {}});
            continue;
        }
        if (removedAny)
            continue;  // list once more: removing while listing may hide entries

        // This folder is as empty as it gets: go back up and remove it from its parent.
        Level done = std::move(levels.back());
        levels.pop_back();
        int parent = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        struct stat up;
        if (parent < 0 || ::fstat(parent, &up) != 0 || up.st_dev != done.parentDevice || up.st_ino != done.parentInode) {
            if (parent >= 0)
                ::close(parent);
            return false;
        }
        bool removed = ::unlinkat(parent, done.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
        if (levels.empty()) {
            ::close(parent);
            return removed;
        }
        if (!removed)
            levels.back().failed.insert(done.name);
        current = parent;
    }
}

std::vector<std::string> entryNames(int folderFd)
{
    std::vector<std::string> names;
    int listFd = ::dup(folderFd);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    while (auto* ent = ::readdir(dir)) {
        std::string name(ent->d_name);
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

}  // namespace

EmptyResult Trash::empty(const fs::path& trashFolder) const
{
    const std::string refusal = "\u201C" + displayName(trashFolder.filename())
        + "\u201D is not a Trash folder, so it was not emptied.";
    struct stat target;
    if (::lstat(trashFolder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        throw TrashError(trashFolder, refusal);
    bool known = false;
    for (const auto& folder : trashFolders()) {
        struct stat st;
        // The home Trash may be reached through a link; the listed path decides.
        if (::stat(folder.path.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
            known = true;
    }
    if (!known)
        throw TrashError(trashFolder, refusal);

    EmptyResult result;
    int trashFd = ::open(trashFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (trashFd < 0)
        throw TrashError(trashFolder, "The Trash could not be opened, so it was not emptied.");

    // Every top-level item of files/ counts as one item.
    int filesFd = ::openat(trashFd, "files", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::set<std::string> kept;
    if (filesFd >= 0) {
        for (const auto& name : entryNames(filesFd)) {
            if (removeEntry(filesFd, name)) {
                ++result.itemCount;
            } else {
                ++result.failedCount;
                kept.insert(name);
            }
        }
        ::close(filesFd);
    }
    // The information of what stayed is kept, so it can still be put back.
    int infoFd = ::openat(trashFd, "info", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (infoFd >= 0) {
        static const std::string suffix = ".trashinfo";
        for (const auto& name : entryNames(infoFd)) {
            bool isInfo = name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (isInfo && kept.count(name.substr(0, name.size() - suffix.size())))
                continue;
            removeEntry(infoFd, name);
        }
        ::close(infoFd);
    }
    // Caches and half-finished removals of other programs (directorysizes, expunged/, …).
    for (const auto& name : entryNames(trashFd)) {
        if (name == "files" || name == "info")
            continue;
        removeEntry(trashFd, name);
    }
    ::close(trashFd);
    return result;
}

}  // namespace ormelin::platform
