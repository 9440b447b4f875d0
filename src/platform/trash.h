#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// The contents of a .trashinfo file: the recorded path (bytes) percent-encoded as the
// freedesktop.org Trash format asks, and the deletion date in local time.
std::string trashInfoText(const std::string& recordedPath, Environment::Clock::time_point deletedAt);

// A failed Trash operation. what() is a user-facing sentence.
class TrashError : public std::runtime_error {
public:
    TrashError(std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One Trash folder the user can empty: the home Trash or a mounted volume's Trash of the
// current user.
struct TrashFolder {
    std::filesystem::path path;  // the Trash folder (holding files/ and info/)
    std::string displayName;     // "Local Trash" or the volume's mount-point name + " Trash"
    bool isHomeTrash = false;
};

struct TrashMove {
    std::filesystem::path original;
    std::filesystem::path trashed;  // the new location under <trash>/files
    std::string error;              // empty on success; a user-facing sentence otherwise
    bool ok() const { return error.empty(); }
};

struct EmptyResult {
    std::int64_t itemCount = 0;   // top-level entries removed from files/
    std::int64_t failedCount = 0; // entries that could not be removed
};

// The freedesktop.org Trash. Moving never copies: an item on a device without a usable
// Trash stays where it is and the move reports a clear error.
class Trash {
public:
    explicit Trash(Environment environment);

    // $XDG_DATA_HOME/Trash
    std::filesystem::path homeTrash() const;

    // Moves one item (file, folder or symbolic link; a link is moved, never its target)
    // and writes its .trashinfo with the original path and the deletion date.
    TrashMove move(const std::filesystem::path& item) const;

    // Moves every item, going on after a failure; one result per item, in order.
    std::vector<TrashMove> moveEach(const std::vector<std::filesystem::path>& items) const;

    // All or error: moves the items in order and throws TrashError at the first failure
    // (items moved before it stay in the Trash). Returns the new locations.
    std::vector<std::filesystem::path> recycle(const std::vector<std::filesystem::path>& items) const;

    // The home Trash first (when it exists), then each mounted volume's Trash folder of
    // the current user that exists, in mount-table order.
    std::vector<TrashFolder> trashFolders() const;

    // Removes everything inside a Trash folder's files/ and info/ (and anything else in
    // it, such as directorysizes or expunged/), keeping the folder and its files/ and info/.
    // Never follows a symbolic link. The .trashinfo of an item that could not be removed
    // is kept. Throws TrashError for any folder that trashFolders() does not list.
    EmptyResult empty(const std::filesystem::path& trashFolder) const;

private:
    Environment environment_;
};

}  // namespace ormelin::platform
