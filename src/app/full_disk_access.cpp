#include "app/full_disk_access.h"

#include "platform/file_system.h"

#include <dirent.h>

namespace ormelin::app {

bool hasFullDiskAccess(const platform::Environment& environment)
{
    const auto mail = environment.homePath("Library/Mail");
    if (!platform::exists(mail))
        return true;
    DIR* dir = ::opendir(mail.c_str());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

void openFullDiskAccessSettings() {}

}  // namespace ormelin::app
