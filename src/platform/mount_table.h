#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormelin::platform {

// One line of a mount table in the form of /proc/self/mounts.
struct MountEntry {
    std::string source;                // device or source ("/dev/sdb1", "tmpfs")
    std::filesystem::path mountPoint;  // octal escapes (\040 for a space) decoded
    std::string type;                  // file-system type ("ext4", "vfat", "proc")
};

// Parses a mount table; malformed lines are passed over.
std::vector<MountEntry> parseMountTable(std::string_view text);

// Kernel and memory file systems that never hold user files worth a Trash
// (proc, sysfs, tmpfs, cgroup, overlay, …).
bool isPseudoFileSystemType(std::string_view type);

// The entry whose mount point is the longest prefix of an absolute path (a later entry
// wins over an earlier one for the same mount point, as the kernel stacks mounts).
std::optional<MountEntry> mountContaining(const std::vector<MountEntry>& mounts, const std::filesystem::path& path);

}  // namespace ormelin::platform
