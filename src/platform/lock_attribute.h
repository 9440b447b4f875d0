#pragma once

#include <string>

namespace ormelin::platform {

// The attributes that keep an entry from being renamed or removed by anyone, its owner and
// the administrator included (set with chattr +i and chattr +a). A folder that carries one
// lets nothing be moved out of it.
enum class LockAttribute { none, immutable, appendOnly };

// The attribute of the entry `name` in the open folder `folderFd` (an O_PATH descriptor will
// do), a link taken as itself; an empty name reads the folder itself. Read with statx, so
// nothing is opened. none when the entry has neither or its file system cannot say.
LockAttribute lockAttributeOf(int folderFd, const std::string& name);

}  // namespace ormelin::platform
