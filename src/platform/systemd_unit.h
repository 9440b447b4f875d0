#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ormelin::platform {

// What the startup-item list reads of a systemd service or timer unit file (the Linux
// counterpart of a launchd property list): the program it starts, the unit a timer starts,
// and what `systemctl enable` would link.
struct SystemdUnit {
    // The first word of the first ExecStart= command of [Service] (after the last empty
    // ExecStart=, which clears the list), with systemd's prefixes ("-", "@", ":", "+", "!")
    // and quotes taken off. None when there is no command.
    std::optional<std::string> program;
    // [Install] names a target it is wanted or required by (WantedBy=, RequiredBy=).
    bool wantedByTarget = false;
    // [Install] gives `systemctl enable` something to link (WantedBy=, RequiredBy=,
    // UpheldBy=, Alias=, Also= or DefaultInstance=). Without, a unit is "static".
    bool hasInstallRules = false;
    // Unit= of [Timer]: the unit a timer starts (by default the timer's name with ".service").
    std::optional<std::string> timerUnit;

    // nullopt when the text is not a unit file: not valid UTF-8, holding a NUL byte, or
    // without any "[Section]" header (an empty file, as a masked unit's /dev/null reads).
    // Lines systemd would warn about and skip are skipped; a line ending in "\" continues on
    // the next.
    static std::optional<SystemdUnit> parse(std::string_view text);
    // Reads a unit file (links followed); nullopt when it is not a regular file that parses.
    static std::optional<SystemdUnit> read(const std::filesystem::path& file);

    // The first word of a command line, as systemd splits it.
    static std::string firstWord(std::string_view commandLine);
};

}  // namespace ormelin::platform
