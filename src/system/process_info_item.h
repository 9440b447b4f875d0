#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

#include <sys/types.h>

namespace ormelin::system {

// One process of the machine, as the Tune Up process table shows it.
struct ProcessInfoItem {
    pid_t id = 0;
    QString name{};  // the application's name, else the process name (whole, not cut at 15 bytes), else "pid <id>"
    std::optional<QString> bundleIdentifier{};    // of the running application with this id
    std::uint64_t rssBytes = 0;                 // resident memory
    std::optional<double> cpuPercent{};           // not measured by the scanner
    std::optional<std::filesystem::path> iconPath{};  // the application bundle, for its icon
    bool isCurrentApp = false;                  // this program's own process
    // The user may end it: it runs as the user (its real or saved user id is theirs), or the
    // user is root. Another user's process, or one that took other rights, is not theirs to quit.
    bool belongsToUser = true;
    // When the process started (clock ticks after boot): a quit checks it right before the
    // signal, so an id that a new process took over in the meantime is left alone.
    std::optional<std::uint64_t> startTime{};

    friend bool operator==(const ProcessInfoItem&, const ProcessInfoItem&) = default;
};

}  // namespace ormelin::system
