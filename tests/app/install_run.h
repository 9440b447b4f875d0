#pragma once
// Installs of the build folder and their uninstall, as the README gives them, for the tests of
// both.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/child_process_runner.h"

namespace ormelin::app::install_run {

namespace fs = std::filesystem;
using platform::ChildProcessRunner;

// The files of an install, relative to its prefix.
inline const std::set<std::string> installedFiles = {
    "bin/ormelin",
    "libexec/ormelin/ormelin-admin-helper",
    "share/applications/com.drune.ormelin.desktop",
    "share/icons/hicolor/48x48/apps/com.drune.ormelin.png",
    "share/icons/hicolor/128x128/apps/com.drune.ormelin.png",
    "share/icons/hicolor/256x256/apps/com.drune.ormelin.png",
    "share/icons/hicolor/scalable/apps/com.drune.ormelin.svg",
    "share/metainfo/com.drune.ormelin.metainfo.xml",
    "share/polkit-1/actions/com.drune.ormelin.policy",
};

// Each test runs in a process of its own, and ctest runs them side by side: the installs
// take turns, as they share the build folder's records of its installs.
class InstallTurn {
public:
    InstallTurn() : lock_(::open(ORMELIN_BUILD_DIR "/install-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (lock_ >= 0)
            ::flock(lock_, LOCK_EX);
    }
    ~InstallTurn()
    {
        if (lock_ >= 0)
            ::close(lock_);
    }
    InstallTurn(const InstallTurn&) = delete;
    InstallTurn& operator=(const InstallTurn&) = delete;

private:
    int lock_;
};

inline platform::ProcessOutput install(const fs::path& prefix, bool strip = false)
{
    std::vector<std::string> arguments = {"--install", ORMELIN_BUILD_DIR, "--prefix", prefix.native()};
    if (strip)
        arguments.push_back("--strip");
    return ChildProcessRunner().run(ORMELIN_CMAKE, arguments);
}

// The README's uninstall of the build folder's install into `place`; of its only one when no
// place is named.
inline platform::ProcessOutput uninstall(const fs::path& place = {})
{
    std::vector<std::string> arguments = {ORMELIN_SOURCE_DIR "/scripts/uninstall.sh", ORMELIN_BUILD_DIR};
    if (!place.empty())
        arguments.push_back(place.native());
    return ChildProcessRunner().run("/bin/bash", arguments);
}

// An install with root's rights keeps its record in its place, where only root may write.
inline const bool byRoot = ::geteuid() == 0;
inline const std::set<std::string> recordInThePlace = {
    "share/ormelin/install_destination.txt",
    "share/ormelin/install_files.txt",
    "share/ormelin/install_folders.txt",
};

// Every entry below `folder`, relative to it, with its kind and a file's size: what the
// user has there.
inline std::map<std::string, std::string> entriesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto kind = entry.symlink_status().type();
        entries[fs::relative(entry.path(), folder).native()] =
            kind == fs::file_type::directory ? "folder"
            : kind == fs::file_type::regular ? "file of " + std::to_string(entry.file_size()) + " bytes"
                                             : "other";
    }
    return entries;
}

// The record of the install into `place` that the uninstall reads, `part` one of
// "destination", "files" and "folders": kept in the place by an install with root's rights,
// else in the build folder (install-<key>-<part>.txt, beside the one that names the place).
inline fs::path recordOf(const fs::path& place, const std::string& part)
{
    if (byRoot)
        return place / "share/ormelin" / ("install_" + part + ".txt");
    for (const auto& entry : fs::directory_iterator(ORMELIN_BUILD_DIR)) {
        const auto name = entry.path().filename().native();
        if (!name.starts_with("install-") || !name.ends_with("-destination.txt"))
            continue;
        std::string text(256 + place.native().size(), '\0');
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        const auto length = fd >= 0 ? ::read(fd, text.data(), text.size()) : -1;
        if (fd >= 0)
            ::close(fd);
        if (length >= 0 && text.substr(0, std::size_t(length)) == place.native() + "\n")
            return entry.path().parent_path() /
                   (name.substr(0, name.size() - std::string("destination.txt").size()) + part + ".txt");
    }
    return {};
}

}  // namespace ormelin::app::install_run
