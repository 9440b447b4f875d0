#pragma once

#include <filesystem>

#include "platform/platform_error.h"

namespace ormelin::platform {

// A walk that could not open a folder it had to enter, for a reason other than the folder
// having gone, being no folder any more or being closed to this user: the process out of
// descriptors (EMFILE, ENFILE) or memory, a disk error. What it measured would fall short
// of what is there, so the walk ends with this error rather than with a smaller figure.
// what() is a sentence for the screens, naming the walk's root folder:
// "The folder “/home/me/.cache” could not be read: too many open files."
class WalkError : public PlatformError {
public:
    WalkError(const std::filesystem::path& folder, int error);

    const std::filesystem::path& folder() const { return folder_; }  // as named, with no final "/"
    int error() const { return code(); }  // the errno of the open that failed

private:
    std::filesystem::path folder_;
};

// Whether a walk passes over a folder whose open failed with `error`, as one that vanished
// (ENOENT, ESTALE), is no folder now or was swapped for a link (ENOTDIR, ELOOP), is closed
// to this user (EACCES, EPERM) or is named by too long a path (ENAMETOOLONG); any other
// failure ends the walk with a WalkError.
bool isPassedOver(int error);

}  // namespace ormelin::platform
