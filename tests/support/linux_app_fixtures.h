#pragma once

// Applications as Linux keeps them, written into a TestEnvironment: Flatpak deployments,
// desktop entries, dpkg's status and file lists, AppImages. Only the files the system reads
// are written, in the layouts the real tools leave.

#include <filesystem>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/test_environment.h"

namespace ormelin::test {

struct FixtureFlatpak {
    std::string id;
    bool system = false;                 // /var/lib/flatpak rather than the user's installation
    std::string name;                    // Name of the exported entry; none written when empty
    std::string command;                 // "command" of the metadata; the file is made under files/bin
    std::optional<std::string> version;  // newest release of the metainfo
    std::int64_t fileBytes = 64 * KiB;   // one file of the deployment
    bool currentLink = true;             // the "current" link (without it the first branch counts)
    std::string origin;                  // the remote of its deploy record; none written when empty
};

// The app's folder (<installation>/app/<id>).
inline std::filesystem::path addFlatpak(TestEnvironment& env, const FixtureFlatpak& app)
{
    const std::string base = (app.system ? "var/lib/flatpak/app/" : ".local/share/flatpak/app/") + app.id;
    auto add = [&](const FixtureEntry& entry) { return app.system ? env.addSystem(entry) : env.addHome(entry); };
    const std::string deployment = base + "/x86_64/stable/0123abcd";
    if (app.currentLink)
        add({base + "/current", Symlink{"x86_64/stable"}});
    add({base + "/x86_64/stable/active", Symlink{"0123abcd"}});
    add({deployment + "/metadata",
         Text{"[Application]\nname=" + app.id + "\nruntime=org.example.Platform/x86_64/1\ncommand=" + app.command + "\n"}});
    add({deployment + "/files/lib/data.bin", app.fileBytes});
    if (!app.origin.empty())
        add({deployment + "/deploy", Text{app.origin + std::string("\0", 1) + "0123abcd" + std::string("\0", 1) + "(as)"}});
    if (!app.command.empty()) {
        const auto command = app.command.starts_with("/app/") ? app.command.substr(5) : "bin/" + app.command;
        add({deployment + "/files/" + command, Text{"#!/bin/sh\n"}});
    }
    if (!app.name.empty())
        add({deployment + "/export/share/applications/" + app.id + ".desktop",
             Text{"[Desktop Entry]\nType=Application\nName=" + app.name + "\nName[de]=" + app.name +
                  " (de)\nIcon=" + app.id + "\nExec=/usr/bin/flatpak run " + app.id + "\n"}});
    add({deployment + "/export/share/icons/hicolor/48x48/apps/" + app.id + ".png", Text{"png"}});
    add({deployment + "/export/share/icons/hicolor/128x128/apps/" + app.id + ".png", Text{"png"}});
    if (app.version)
        add({deployment + "/files/share/metainfo/" + app.id + ".metainfo.xml",
             Text{"<?xml version=\"1.0\"?>\n<component type=\"desktop-application\"><id>" + app.id +
                  "</id><releases><release version=\"" + *app.version +
                  "\" date=\"2024-02-01\"/><release version=\"0.9\" date=\"2023-01-01\"/></releases></component>\n"}});
    return (app.system ? env.systemRoot() : env.home()) / base;
}

// A desktop entry written under an applications folder ("usr/share/applications" below the
// system root, or an absolute folder).
struct FixtureDesktopEntry {
    std::string fileName;  // "vim.desktop"
    std::string name;
    std::string exec;
    std::string extra;  // further lines ("NoDisplay=true\n")
};

inline std::string desktopEntryText(const FixtureDesktopEntry& entry)
{
    return "[Desktop Entry]\nType=Application\nName=" + entry.name + "\nExec=" + entry.exec + "\n" + entry.extra;
}

// One package of the fixture dpkg database: a stanza of /var/lib/dpkg/status and the file
// list info/<name>.list naming the given paths.
struct FixturePackage {
    std::string name;  // with ":<arch>" for a list kept per architecture
    std::string version = "1.0-1";
    std::int64_t installedSizeKiB = 100;
    std::string extraFields;  // "Essential: yes\n", "Priority: required\n"
    std::vector<std::string> files;
};

// Writes the status file for all the packages at once, and each package's list.
inline void addDpkgDatabase(TestEnvironment& env, const std::vector<FixturePackage>& packages)
{
    std::string status;
    for (const auto& package : packages) {
        const auto colon = package.name.find(':');
        status += "Package: " + package.name.substr(0, colon) + "\nStatus: install ok installed\n";
        if (colon != std::string::npos)
            status += "Architecture: " + package.name.substr(colon + 1) + "\n";
        status += "Version: " + package.version + "\nInstalled-Size: " + std::to_string(package.installedSizeKiB) +
                  "\n" + package.extraFields + "\n";
        std::string list;
        for (const auto& file : package.files)
            list += file + "\n";
        env.addSystem({"var/lib/dpkg/info/" + package.name + ".list", Text{list}});
    }
    env.addSystem({"var/lib/dpkg/status", Text{status}});
}

// An AppImage's bytes as its runtime begins them: an ELF header, the section names and the
// update information section (1024 bytes), then the section table; the rest of the
// AppImage follows. 64-bit little-endian unless asked otherwise.
inline std::string appImageElf(const std::string& updateInformation, bool wide = true, bool bigEndian = false,
                               const std::string& sectionName = ".upd_info")
{
    std::string file(wide ? 64 : 52, '\0');
    auto put = [&](std::size_t at, std::uint64_t value, std::size_t size) {
        if (file.size() < at + size)
            file.resize(at + size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            file[at + (bigEndian ? size - 1 - i : i)] = char((value >> (8 * i)) & 0xff);
    };
    file.replace(0, 4, "\x7f" "ELF");
    file[4] = wide ? 2 : 1;
    file[5] = bigEndian ? 2 : 1;
    const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
    const std::size_t namesAt = file.size();
    file += names;
    const std::size_t infoAt = file.size();
    file += updateInformation;
    file.append(1024 - std::min<std::size_t>(updateInformation.size(), 1024), '\0');
    const std::size_t tableAt = file.size();
    const std::size_t entry = wide ? 64 : 40;
    auto section = [&](std::size_t index, std::uint64_t name, std::uint64_t offset, std::uint64_t size) {
        const std::size_t at = tableAt + index * entry;
        put(at, name, 4);
        put(at + (wide ? 0x18 : 0x10), offset, wide ? 8 : 4);
        put(at + (wide ? 0x20 : 0x14), size, wide ? 8 : 4);
    };
    section(0, 0, 0, 0);
    section(1, 1, namesAt, names.size());
    section(2, 11, infoAt, 1024);
    put(wide ? 0x28 : 0x20, tableAt, wide ? 8 : 4);
    put(wide ? 0x3a : 0x2e, entry, 2);
    put(wide ? 0x3c : 0x30, 3, 2);
    put(wide ? 0x3e : 0x32, 1, 2);
    return file + "squashfs…";
}

}  // namespace ormelin::test
