/*
 * Creates the scratch home's HOME and XDG folders, a runtime folder and a QML cache folder, then
 * points the process environment at them with setenv, overwriting any values already set.
 */
#include "support/scratch_home.h"

#include <cstdlib>

#include <sys/stat.h>

namespace ormelin::test {

namespace fs = std::filesystem;

ScratchHome::ScratchHome()
{
    const auto base = dir_.path();
    // Creating the folders before setenv means each variable names an existing folder. The runtime
    // and QML cache folders sit beside home, not inside it.
    for (auto folder : {"home/.config", "home/.local/share", "home/.local/state", "home/.cache", "runtime", "qmlcache"})
        fs::create_directories(base / folder);
    ::chmod((base / "runtime").c_str(), 0700);  // as the XDG rules want it
    ::setenv("HOME", home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home() / ".local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home() / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base / "runtime").c_str(), 1);
    ::setenv("QML_DISK_CACHE_PATH", (base / "qmlcache").c_str(), 1);
}

}  // namespace ormelin::test
