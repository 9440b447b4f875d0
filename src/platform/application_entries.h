#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace ormelin::platform {

// One application desktop entry (Type=Application) of an applications folder.
struct ApplicationEntry {
    // The desktop file id without ".desktop": the path below the applications folder with
    // "/" turned into "-" ("org.gnome.Calculator", "kde4-kate").
    std::string id;
    std::filesystem::path path;
    std::string name;     // Name, in the preferred language where the entry has it
    std::string program;  // the program Exec starts ("vim", "/opt/x/run"); see execProgram
    std::string tryExec;  // TryExec as written
    std::string icon;     // Icon as written: a theme name or an absolute path
    bool isShown = true;  // neither NoDisplay nor Hidden
    // The entry's access time, read before the entry was opened.
    std::optional<std::chrono::system_clock::time_point> accessed;
};

// The application entries of the folders, each folder walked to three levels, the first
// entry of an id winning (so a folder given earlier overrides a later one). Entries that
// are no well-formed "Type=Application" entry are passed over. Reading an entry leaves its
// access time as it was where the kernel allows it.
std::vector<ApplicationEntry> applicationEntries(const std::vector<std::filesystem::path>& folders,
                                                 const std::vector<std::string>& preferredLanguages);

// The program an Exec line starts: its first word, unquoted as the desktop entry format
// asks, after any "env" and "NAME=value" words. Empty when there is none.
std::string execProgram(std::string_view exec);

// The file a program name of an entry stands for, below the environment's system root: an
// absolute path as it is, a bare name searched in the system's program folders
// (/usr/local/bin, /usr/bin, /bin, /usr/local/games, /usr/games, /usr/local/sbin,
// /usr/sbin, /sbin). nullopt when no such file exists.
std::optional<std::filesystem::path> findSystemProgram(const Environment& environment, std::string_view program);

}  // namespace ormelin::platform
