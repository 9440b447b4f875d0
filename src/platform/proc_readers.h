#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/environment.h"

namespace ormelin::platform {

// Readers of the kernel's process file system under Environment::procRoot. Each parser
// takes the file's text, so it can be tested on fixture text; the read… functions open the
// file and parse it. Garbled or truncated text never throws: what cannot be read is left
// out.

// /proc/meminfo by label: "MemTotal:  16309532 kB" gives {"MemTotal", 16309532 * 1024}.
// Values without a unit are taken as they stand. Lines that do not parse, and values that
// would overflow 64 bits, are skipped.
using MeminfoValues = std::map<std::string, std::uint64_t, std::less<>>;
MeminfoValues parseMeminfo(std::string_view text);
std::optional<MeminfoValues> readMeminfo(const Environment& environment);

// The aggregate CPU line of /proc/stat folded into four counters: user; nice; system with
// irq and softirq; idle with iowait. Sums wrap modulo 2^64 like the counters themselves.
struct CpuTicks {
    std::uint64_t user = 0;
    std::uint64_t nice = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    friend bool operator==(const CpuTicks&, const CpuTicks&) = default;
};
struct ProcStat {
    CpuTicks ticks;
    int processorCount = 0;  // the "cpuN" lines: processors online
};
// nullopt when the first line is not a "cpu" line with at least four numbers.
std::optional<ProcStat> parseProcStat(std::string_view text);
// Sets *error to an errno value (EINVAL for text that does not parse) on failure.
std::optional<ProcStat> readProcStat(const Environment& environment, int* error = nullptr);

// The time since boot in whole seconds from /proc/uptime's first field ("350735.47 ..."),
// which the kernel counts on the boot clock (CLOCK_BOOTTIME, suspended time included).
// nullopt when the text does not start with a number of seconds.
std::optional<std::int64_t> parseUptimeSeconds(std::string_view text);
std::optional<std::int64_t> readUptimeSeconds(const Environment& environment);

// The numeric entries of procRoot, ascending.
std::vector<pid_t> listProcessIds(const Environment& environment);
// The second field of /proc/[pid]/statm: resident pages.
std::optional<std::uint64_t> parseStatmResidentPages(std::string_view text);
// Resident memory of a process in bytes; nullopt when the process is gone or unreadable.
std::optional<std::uint64_t> readResidentBytes(const Environment& environment, pid_t pid);
// The start time of /proc/[pid]/stat (field 22, clock ticks after boot): with the id it names
// one process, since an id is handed out again only after its process has gone. nullopt
// when the process is gone or the text does not parse.
std::optional<std::uint64_t> parseProcessStartTime(std::string_view text);
std::optional<std::uint64_t> readProcessStartTime(const Environment& environment, pid_t pid);
// The name system monitors show for a process, as bytes: /proc/[pid]/comm without its line
// break, which the kernel cuts at maxCommBytes; a name cut there is completed from the
// file name of the program, the first word of /proc/[pid]/cmdline (or else the executable's
// link), when that begins with it and is a file name (at most NAME_MAX bytes). nullopt when
// comm cannot be read or is empty.
inline constexpr std::size_t maxCommBytes = 15;
std::optional<std::string> readProcessName(const Environment& environment, pid_t pid);
// The file name of the program a command line (/proc/[pid]/cmdline: arguments ended by NUL
// bytes) starts, up to the first blank for a process that rewrote it as one line
// ("postgres: writer"); empty when there is none.
std::string_view commandFileName(std::string_view commandLine);

// The user ids of /proc/[pid]/status ("Uid:" real, effective, saved and file-system ids).
struct ProcessUserIds {
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    friend bool operator==(const ProcessUserIds&, const ProcessUserIds&) = default;
};
std::optional<ProcessUserIds> parseProcessUserIds(std::string_view statusText);
std::optional<ProcessUserIds> readProcessUserIds(const Environment& environment, pid_t pid);
// Whether the environment's user may send the process a signal, as kill(2) decides for a
// process without privileges: the user's id is its real or saved user id (root may signal
// any). Without a status file, the owner of its /proc folder decides.
bool userMaySignal(const Environment& environment, pid_t pid);
// The state letter of /proc/[pid]/stat ('R', 'S', 'D', 'Z' for a zombie, 'X' for dead, …);
// nullopt when the process is gone or the text does not parse.
std::optional<char> parseProcessState(std::string_view text);
std::optional<char> readProcessState(const Environment& environment, pid_t pid);

// The regular files the environment's user's processes hold open: the device and inode of
// what each /proc/[pid]/fd/[n] leads to (a file deleted since it was opened included).
// Processes of other users, those that exit meanwhile and descriptors of pipes, sockets and
// the like are passed over.
using FileIdentity = std::pair<dev_t, ino_t>;
std::set<FileIdentity> readOpenFiles(const Environment& environment);

std::uint64_t pageSize();

}  // namespace ormelin::platform
