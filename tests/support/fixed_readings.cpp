/*
 * Writes a fixed /proc and /sys tree under a test folder and returns a copy of the environment
 * pointed at it, with a volume reader that gives one constant capacity. The tables below hold the
 * meminfo and stat text and one entry per fake process. withFixedReadings writes the shared proc
 * files first, then three files per process, then the power supply files. Only after that does it
 * set procRoot, sysRoot and volumeReader on the copy it returns.
 */
#include "support/fixed_readings.h"

#include "support/fixture_tree.h"

#include <string>

namespace ormelin::test {

namespace {

constexpr const char* meminfo =
    "MemTotal:       16777216 kB\n"
    "MemFree:         3145728 kB\n"
    "MemAvailable:    7602176 kB\n"
    "Buffers:          262144 kB\n"
    "Cached:          4194304 kB\n"
    "Active:          6291456 kB\n"
    "Inactive:        3670016 kB\n"
    "Unevictable:       65536 kB\n"
    "SwapTotal:       2097152 kB\n"
    "SwapFree:        1572864 kB\n"
    "Zswap:            131072 kB\n"
    "SUnreclaim:       196608 kB\n"
    "KernelStack:       24576 kB\n"
    "PageTables:        65536 kB\n";

// Times since boot that never advance: every interval between two samples is idle.
constexpr const char* stat =
    "cpu  4200000 12000 1500000 60000000 30000 0 20000 0 0 0\n"
    "cpu0 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu1 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu2 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu3 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu4 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu5 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu6 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "cpu7 525000 1500 187500 7500000 3750 0 2500 0 0 0\n"
    "intr 0\nctxt 0\nbtime 1700000000\nprocesses 5000\nprocs_running 1\nprocs_blocked 0\n";

// Name as written to comm, and the resident size in pages; that size fills both statm size fields
// and the rss field of stat.
struct Process {
    const char* name;
    int residentPages;
};

// Above the largest id the kernel hands out (2^22).
constexpr int firstProcessId = 4'200'000;

// Eight entries, so the ids run from 4'200'000 to 4'200'007.
constexpr Process processes[] = {
    {"firefox-esr", 262144}, {"gnome-shell", 131072}, {"code", 98304},  {"thunderbird", 65536},
    {"Xwayland", 32768},     {"nautilus", 24576},     {"pipewire", 4096}, {"bash", 1024},
};

}  // namespace

platform::Environment withFixedReadings(platform::Environment environment, const std::filesystem::path& folder)
{
    const auto proc = folder / "proc";
    const auto sys = folder / "sys";
    writeFixtureEntry(proc, {"meminfo", Text{meminfo}});
    writeFixtureEntry(proc, {"stat", Text{stat}});
    writeFixtureEntry(proc, {"uptime", Text{"273840.42 2101337.12\n"}});  // 3 days, 4 hours
    int pid = firstProcessId;
    for (const auto& process : processes) {
        const std::string id = std::to_string(pid);
        const std::string pages = std::to_string(process.residentPages);
        writeFixtureEntry(proc, {id + "/comm", Text{std::string(process.name) + "\n"}});
        // statm's first two fields, total size and resident size, both get the page count; the
        // remaining fields are zero.
        writeFixtureEntry(proc, {id + "/statm", Text{pages + " " + pages + " 0 0 0 0 0\n"}});
        // Fields follow the proc stat order: pid, name in parentheses, state S, parent 1, group
        // and session equal to the id, utime 50, stime 20, one thread, then a start time of 1000
        // plus the process's index (the third, code, gets 1002), size 0 and rss last as the page
        // count.
        writeFixtureEntry(proc, {id + "/stat", Text{id + " (" + process.name + ") S 1 " + id + " " + id +
                                                    " 0 -1 4194304 100 0 0 0 50 20 0 0 20 0 1 0 " +
                                                    std::to_string(1000 + pid - firstProcessId) + " 0 " + pages +
                                                    "\n"}});
        ++pid;
    }
    writeFixtureEntry(sys, {"class/power_supply/AC/type", Text{"Mains\n"}});
    writeFixtureEntry(sys, {"class/power_supply/AC/online", Text{"1\n"}});

    environment.procRoot = proc;
    environment.sysRoot = sys;
    // The path is ignored, so every volume reports the same capacity.
    environment.volumeReader = [](const std::filesystem::path&) {
        return std::optional<platform::VolumeCapacity>(platform::VolumeCapacity{
            .totalBytes = 500'000'000'000, .usedBytes = 212'000'000'000, .availableBytes = 263'000'000'000});
    };
    return environment;
}

}  // namespace ormelin::test
