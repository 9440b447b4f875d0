#pragma once

// A .trashinfo that appears only whole. It is written under a temporary name in the opened
// info/ folder and locked (flock) for as long as the move that writes it runs; only then is
// it renamed to its place, never replacing what holds that name. A kill at any moment leaves
// either nothing, a temporary file, or a whole .trashinfo; the lock tells a later tidying
// which of those belong to a move still under way. For the Trash's own sources. Implemented
// in trash.cpp, which may remove files: a file that cannot be placed is taken away again.

#include <optional>
#include <string>
#include <string_view>

#include "platform/trash_walk.h"

namespace ormelin::platform::trash_info {

inline constexpr std::string_view infoSuffix = ".trashinfo";
// The name of the information file of the item `name` of files/.
inline std::string infoNameOf(const std::string& name)
{
    return name + std::string(infoSuffix);
}
// The item an information file's name is for; nullopt for any other name (".trashinfo"
// alone included).
inline std::optional<std::string> itemOfInfoName(const std::string& name)
{
    if (name.size() <= infoSuffix.size() || !name.ends_with(infoSuffix))
        return std::nullopt;
    return name.substr(0, name.size() - infoSuffix.size());
}
// The start of a temporary name. It never ends in ".trashinfo", so no program lists it.
inline constexpr std::string_view temporaryPrefix = ".ormelin-info-";

class PendingInfo {
public:
    // Writes `text` under a new temporary name of the open info/ folder. nullopt with errno
    // set when it cannot be written; nothing is left behind then.
    static std::optional<PendingInfo> write(int infoFd, const std::string& text);

    PendingInfo(PendingInfo&& other) noexcept;
    PendingInfo& operator=(PendingInfo&&) = delete;
    PendingInfo(const PendingInfo&) = delete;
    PendingInfo& operator=(const PendingInfo&) = delete;
    // A file not placed, or placed and then withdrawn, does not outlive the object; a placed
    // one stays. The lock ends with the object.
    ~PendingInfo();

    // Renames the file to `name` unless something holds that name. 0, or the errno (EEXIST
    // when the name is taken).
    int place(const std::string& name);
    // Renames a placed file back to its temporary name, for another name to be tried.
    // 0, or the errno.
    int takeBack();
    // Removes the placed file: the item it describes did not move.
    void withdraw();

private:
    PendingInfo(int infoFd, FileDescriptor file, std::string temporary);
    // Whether `name` in the folder is still this object's file.
    bool holds(const std::string& name) const;

    int infoFd_ = -1;
    FileDescriptor file_;
    std::string temporary_;
    std::string placed_;  // empty while under its temporary name
};

// Whether the open file is locked by a move under way (or cannot be locked to tell). When
// it is not, the caller holds the lock until it closes the descriptor.
bool isHeldByAMove(int fd);

}  // namespace ormelin::platform::trash_info
