#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/met_folders.h"
#include "platform/walker.h"

namespace ormelin::platform {

// The depth-first walk that walk() and the size functions share (walker.h). Each folder is
// listed once through its own descriptor and opened by its one name from its parent's
// descriptor, never through a symbolic link, then checked against what the parent's listing
// read for that name (device and inode). Memory grows with the depth: one Level a folder on
// the way down, holding what that folder still has to give. A few descriptors stay open; a
// level closed to keep within them is opened again on the way back up. A folder it must
// enter and cannot open for want of descriptors or memory, or for a disk error, ends the
// walk with a WalkError (walk_error.h): a walk never passes such a folder over in silence.
class FolderWalk {
public:
    // What the walk does with the entries it lists.
    class Steps {
    public:
        virtual ~Steps() = default;
        // While a folder is listed: whether the entry (at `depth`, 1 for the root's entries)
        // is kept to be taken up in its turn.
        virtual bool keep(std::string_view name, const struct stat& st, int depth) = 0;
        // A kept entry, in pre-order and listing order (a folder met before is not taken up
        // again). A folder is entered unless this says otherwise or the options forbid it.
        virtual WalkAction take(std::string_view name, const FileInfo& info, int depth) = 0;
    };

    // `root` names the walk's root in a WalkError.
    FolderWalk(const std::filesystem::path& root, const WalkOptions& options, const std::stop_token& stop,
               Steps& steps);
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Opens a walk's root as a folder without following a link and reads its fstat; -1 when
    // it is missing, no folder or closed to this user (isPassedOver); a WalkError when it
    // cannot be opened for another reason.
    static int openRoot(const std::filesystem::path& root, bool keepAccessTime, struct stat& st);

    // Walks below the open folder rootFd (taken over), whose fstat is `root`; rootIsSlash
    // tells the pseudo file systems' parent. False when the walk was stopped; a WalkError
    // when a folder could not be opened.
    bool run(int rootFd, const struct stat& root, bool rootIsSlash);

private:
    // One listed entry a level keeps until the walk takes it up.
    struct KeptEntry {
        std::uint32_t nameOffset = 0;  // in Level::names
        std::uint32_t nameLength = 0;
        FileInfo info;
    };
    // One folder on the way from the root to where the walk is.
    struct Level {
        int fd = -1;  // open while its subfolders may need it; -1 when closed to save descriptors
        dev_t device = 0;
        ino_t inode = 0;
        uid_t owner = 0;
        std::string names;  // the kept entries' names, one after the other
        std::vector<KeptEntry> kept;
        std::size_t next = 0;     // the next kept entry to take up
        bool hasFolders = false;  // some kept entry is a folder

        std::string_view nameOf(const KeptEntry& entry) const
        {
            return {names.data() + entry.nameOffset, entry.nameLength};
        }
        void reset(int fd, dev_t device, ino_t inode, uid_t owner);
    };

    bool enters(std::string_view name, dev_t device, int depth) const;
    bool keepsAccessTime(uid_t owner) const;
    void enter(std::size_t parent, std::string_view name, const FileInfo& info);
    void pushLevel(int fd, dev_t device, ino_t inode, uid_t owner);
    void listTop();
    void popLevel();
    void closeLevel(std::size_t index);
    void makeRoomForDescriptor();
    void reopen(std::size_t index, int childFd);

    [[noreturn]] void fail(int error) const;

    const std::filesystem::path& root_;
    const WalkOptions& options_;
    const std::stop_token& stop_;
    Steps& steps_;
    const int budget_;
    dev_t rootDevice_ = 0;
    bool rootIsSlash_ = false;
    std::vector<Level> levels_;  // [0, active_) are the folders on the way down
    std::size_t active_ = 0;
    int open_ = 0;                    // descriptors the levels hold
    std::size_t firstMaybeOpen_ = 1;  // no level above this one but the root is open
    MetFolders met_;
};

}  // namespace ormelin::platform
