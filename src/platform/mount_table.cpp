/*
 * Reads mount tables in the /proc/self/mounts layout and finds which mount holds a path.
 * parseMountTable keeps the first three whitespace-separated fields of each line (source, mount
 * point, type) and decodes their octal escapes. isPseudoFileSystemType screens out kernel and
 * memory file systems. mountContaining then picks, from the parsed entries, the mount point that
 * is the longest whole-component prefix of a path.
 */
#include "platform/mount_table.h"

#include <array>

namespace ormelin::platform {

namespace {

std::string decodeOctalEscapes(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is an escape; any other backslash, or
        // one too near the end, is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1])
            && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, the space character.
            out.push_back(char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

bool isPrefixPath(const std::string& prefix, const std::string& path)
{
    // The root mount point has no trailing component to match, so it contains every absolute path.
    if (prefix == "/")
        return !path.empty() && path.front() == '/';
    if (path.size() < prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    // The prefix must end on a component boundary: "/mnt/usb" contains "/mnt/usb/a" and "/mnt/usb"
    // itself, but not "/mnt/usb2".
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

}  // namespace

std::vector<MountEntry> parseMountTable(std::string_view text)
{
    std::vector<MountEntry> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed, and the loop then ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        std::array<std::string_view, 3> fields;
        std::size_t count = 0;
        std::size_t pos = 0;
        while (count < fields.size()) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
                ++pos;
            if (pos >= line.size())
                break;
            auto start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
                ++pos;
            fields[count++] = line.substr(start, pos - start);
        }
        // A line with fewer than three fields, or whose first field starts with "#", is passed
        // over; fields after the third are never read.
        if (count < 3 || fields[0].front() == '#')
            continue;
        auto mountPoint = decodeOctalEscapes(fields[1]);
        // A mount point that does not decode to an absolute path is dropped, because isPrefixPath
        // compares only absolute paths.
        if (mountPoint.empty() || mountPoint.front() != '/')
            continue;
        out.push_back({.source = decodeOctalEscapes(fields[0]),
                       .mountPoint = std::filesystem::path(mountPoint),
                       .type = std::string(fields[2])});
    }
    return out;
}

bool isPseudoFileSystemType(std::string_view type)
{
    static constexpr std::array<std::string_view, 35> pseudo = {
        "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs", "devfs",
        "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "overlay",
        "proc", "procfs", "pstore", "ramfs", "rootfs", "rpc_pipefs", "securityfs", "selinuxfs",
        "squashfs", "sysfs", "tmpfs", "tracefs", "fuse.gvfsd-fuse", "fuse.portal", "nfsd",
        "ecryptfs", "kernfs", "usbfs", "none"};
    // The type must match exactly, so "fuse.sshfs" is not caught by "fuse.portal".
    for (auto candidate : pseudo)
        if (candidate == type)
            return true;
    return false;
}

std::optional<MountEntry> mountContaining(const std::vector<MountEntry>& mounts, const std::filesystem::path& path)
{
    std::optional<MountEntry> best;
    const auto& p = path.native();
    for (const auto& entry : mounts) {
        const auto& mp = entry.mountPoint.native();
        if (!isPrefixPath(mp, p))
            continue;
        // The >= lets a later entry with an equally long mount point replace an earlier one.
        if (!best || mp.size() >= best->mountPoint.native().size())
            best = entry;
    }
    return best;
}

}  // namespace ormelin::platform
