#include "platform/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

bool isRegularFile(const std::filesystem::path& path)
{
    struct ::stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isExecutableFile(const std::filesystem::path& path)
{
    // The effective user decides, as it does when the file is run.
    return isRegularFile(path) && ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

}  // namespace ormelin::platform
