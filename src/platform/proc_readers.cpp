/*
 * Parses text from the kernel's process file system under Environment::procRoot: memory totals,
 * CPU tick counters, uptime, the process list, and per-process memory, start time, name, user ids,
 * state and open regular files. The parsers work on string_views through a small blank-separated
 * word splitter and a strict unsigned parser, so bad text gives nullopt or a skipped line. Most
 * read functions build the file's path under procRoot, per process through processFile, and pass
 * its text to the matching parser. A process that exits between being listed and being read then
 * simply yields nullopt.
 */
#include "platform/proc_readers.h"

#include "platform/file_system.h"
#include "platform/symbolic_link.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

namespace {

// Files under /proc are small; anything longer is not what we expect.
constexpr std::size_t maxProcFileBytes = 4 << 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits off the next blank-separated word.
std::string_view nextWord(std::string_view& text)
{
    // Leading blanks are skipped and the word is cut off the front of text, so repeated calls walk
    // the fields; at the end an empty word comes back, which callers treat as missing.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    auto word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Empty words and words with any non-digit give nullopt; from_chars also refuses a sign and values
// above 2^64−1.
std::optional<std::uint64_t> parseUnsigned(std::string_view word)
{
    if (word.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::string_view firstLine(std::string_view text)
{
    auto newline = text.find('\n');
    return newline == std::string_view::npos ? text : text.substr(0, newline);
}

std::filesystem::path processFile(const Environment& environment, pid_t pid, const char* name)
{
    return environment.procRoot / std::to_string(pid) / name;
}

}  // namespace

MeminfoValues parseMeminfo(std::string_view text)
{
    MeminfoValues values;
    while (!text.empty()) {
        auto newline = text.find('\n');
        auto line = text.substr(0, newline);
        // Advancing past the newline, or to the end when the last line has none, lets unterminated
        // text end the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

        auto colon = line.find(':');
        // Lines with no colon, or a colon in first place, carry no label and are skipped.
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view label = trimmed(line.substr(0, colon));
        std::string_view rest = line.substr(colon + 1);
        // The number is the first word after the colon; whatever follows it is taken as the unit.
        auto number = parseUnsigned(nextWord(rest));
        if (!number || label.empty())
            continue;
        auto unit = trimmed(rest);
        std::uint64_t bytes = *number;
        if (unit == "kB") {
            // A kB value is multiplied by 1024; a product above 2^64−1 drops the line instead of
            // wrapping.
            if (__builtin_mul_overflow(*number, std::uint64_t(1024), &bytes))
                continue;
        } else if (!unit.empty()) {
            // Any other unit is unknown, so the line is left out rather than scaled wrongly.
            continue;
        }
        // emplace keeps the first value when a label appears twice.
        values.emplace(std::string(label), bytes);
    }
    return values;
}

std::optional<MeminfoValues> readMeminfo(const Environment& environment)
{
    auto text = readFile(environment.procRoot / "meminfo", maxProcFileBytes);
    if (!text)
        return std::nullopt;
    return parseMeminfo(*text);
}

std::optional<ProcStat> parseProcStat(std::string_view text)
{
    std::string_view line = firstLine(text);
    // Ticks come from the aggregate first line only; the per-processor lines are counted further
    // down.
    if (nextWord(line) != "cpu")
        return std::nullopt;
    // user nice system idle iowait irq softirq steal guest guest_nice; older kernels give fewer.
    std::uint64_t fields[7] = {};
    // Seven fields at most are read, so steal and the guest fields never enter the sums; fields a
    // shorter line lacks stay zero.
    int count = 0;
    for (; count < 7; ++count) {
        auto word = nextWord(line);
        if (word.empty())
            break;
        auto value = parseUnsigned(word);
        if (!value)
            return std::nullopt;
        fields[count] = *value;
    }
    // Fewer than four numbers cannot give idle; a word that is not a number among the first seven
    // fails the whole line.
    if (count < 4)
        return std::nullopt;

    ProcStat stat;
    stat.ticks.user = fields[0];
    stat.ticks.nice = fields[1];
    // Example: "cpu 10 2 30 400 5 6 7" gives user 10, nice 2, system 30+6+7 = 43, idle 400+5 =
    // 405.
    stat.ticks.system = fields[2] + fields[5] + fields[6];
    stat.ticks.idle = fields[3] + fields[4];

    std::string_view rest = text;
    while (!rest.empty()) {
        auto newline = rest.find('\n');
        auto next = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        auto word = nextWord(next);
        // A line counts as a processor when its first word is "cpu" followed by digits only:
        // "cpu3" counts, "cpu" and "cpufreq" do not.
        if (word.size() > 3 && word.substr(0, 3) == "cpu" && parseUnsigned(word.substr(3)))
            ++stat.processorCount;
    }
    return stat;
}

std::optional<ProcStat> readProcStat(const Environment& environment, int* error)
{
    // errno is cleared first so that a failure which does not set it is reported as EIO, not as an
    // older code.
    errno = 0;
    auto text = readFile(environment.procRoot / "stat", maxProcFileBytes);
    if (!text) {
        if (error)
            *error = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    auto stat = parseProcStat(*text);
    // Text that was read but does not parse reports EINVAL.
    if (!stat && error)
        *error = EINVAL;
    return stat;
}

std::optional<std::int64_t> parseUptimeSeconds(std::string_view text)
{
    std::string_view line = firstLine(text);
    auto word = nextWord(line);
    const auto dot = word.find('.');
    // Only the whole seconds are kept: "350735.47" gives 350735. Values above INT64_MAX are
    // refused so the signed result cannot go negative.
    const auto whole = parseUnsigned(word.substr(0, dot));
    if (!whole || *whole > std::uint64_t(INT64_MAX))
        return std::nullopt;
    // A fraction, when present, must be digits; a dot with nothing after it ("12.") is accepted.
    if (dot != std::string_view::npos && dot + 1 < word.size() && !parseUnsigned(word.substr(dot + 1)))
        return std::nullopt;
    return std::int64_t(*whole);
}

std::optional<std::int64_t> readUptimeSeconds(const Environment& environment)
{
    auto text = readFile(environment.procRoot / "uptime", maxProcFileBytes);
    return text ? parseUptimeSeconds(*text) : std::nullopt;
}

std::vector<pid_t> listProcessIds(const Environment& environment)
{
    std::vector<pid_t> pids;
    for (const auto& entry : listDirectory(environment.procRoot)) {
        auto name = entry.name();
        auto value = parseUnsigned(name);
        // Only names that are whole numbers from 1 to INT32_MAX become ids; "self", "meminfo" and
        // similar names fail parseUnsigned.
        if (value && *value > 0 && *value <= std::uint64_t(INT32_MAX))
            pids.push_back(pid_t(*value));
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::optional<std::uint64_t> parseStatmResidentPages(std::string_view text)
{
    std::string_view line = firstLine(text);
    // The first field must be a number before the second, the resident pages, is taken.
    if (!parseUnsigned(nextWord(line)))
        return std::nullopt;
    return parseUnsigned(nextWord(line));
}

std::optional<std::uint64_t> readResidentBytes(const Environment& environment, pid_t pid)
{
    auto text = readFile(processFile(environment, pid, "statm"), 4096);
    if (!text)
        return std::nullopt;
    auto pages = parseStatmResidentPages(*text);
    std::uint64_t bytes = 0;
    // Pages times the page size; a product beyond 64 bits gives nullopt.
    if (!pages || __builtin_mul_overflow(*pages, pageSize(), &bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::uint64_t> parseProcessStartTime(std::string_view text)
{
    // "pid (comm) state ppid …": the name may hold blanks and parentheses, so the fields are
    // counted from the last closing parenthesis; the state is field 3, the start time 22.
    const auto close = text.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    // The loop takes twenty words, fields 3 through 22, so word ends as field 22; a line with
    // fewer fields leaves word empty and the result nullopt.
    std::string_view rest = firstLine(text.substr(close + 1));
    std::string_view word;
    for (int field = 3; field <= 22; ++field)
        word = nextWord(rest);
    return parseUnsigned(word);
}

std::optional<std::uint64_t> readProcessStartTime(const Environment& environment, pid_t pid)
{
    auto text = readFile(processFile(environment, pid, "stat"), 4096);
    return text ? parseProcessStartTime(*text) : std::nullopt;
}

std::string_view commandFileName(std::string_view commandLine)
{
    // The first argument runs to the first NUL, or is the whole text when there is none.
    const auto end = commandLine.find('\0');
    auto program = commandLine.substr(0, end);
    // A process that rewrote its arguments as one line ("postgres: writer", "sshd: user"),
    // NUL bytes at most after it: its program is the first word.
    const bool oneLine = end == std::string_view::npos ||
                         commandLine.find_first_not_of('\0', end) == std::string_view::npos;
    // Example: "postgres: writer\0" has only NULs after its first argument, so it is cut at the
    // blank to "postgres:"; "/usr/bin/python3\0x.py\0" keeps its whole first argument and loses
    // the folders, giving "python3".
    if (oneLine)
        program = program.substr(0, program.find(' '));
    if (const auto slash = program.rfind('/'); slash != std::string_view::npos)
        program.remove_prefix(slash + 1);
    return program;
}

std::optional<std::string> readProcessName(const Environment& environment, pid_t pid)
{
    auto text = readFile(processFile(environment, pid, "comm"), 4096);
    if (!text)
        return std::nullopt;
    // Only one trailing newline is removed.
    if (!text->empty() && text->back() == '\n')
        text->pop_back();
    if (text->empty())
        return std::nullopt;
    // A name shorter than maxCommBytes (15) was not cut and is returned as it stands; one of
    // exactly 15 bytes may have been.
    if (text->size() < maxCommBytes)
        return text;
    // Cut by the kernel: the program's own file name, when it is the whole of it. A file name
    // has at most NAME_MAX bytes: a longer word is no program's name, whatever it begins with.
    auto completes = [&](std::string_view name) {
        // A candidate must be longer than comm and begin with it: comm "very-long-daemo" is
        // completed by "very-long-daemon-name", while "other-daemon" or a name of 15 bytes is
        // refused.
        return name.size() > text->size() && name.size() <= NAME_MAX && name.starts_with(*text);
    };
    // The program is a path, so its word ends within PATH_MAX bytes: only those are read,
    // however long the command line (another user's may be any length).
    if (auto commandLine = readFileStart(processFile(environment, pid, "cmdline"), PATH_MAX)) {
        // A read of PATH_MAX bytes may stop inside the first word; the word is used only when the
        // read was shorter than that, or holds a NUL or blank, either of which ends the word
        // commandFileName takes.
        const bool wordEnds = commandLine->size() < PATH_MAX
                              || commandLine->find_first_of(std::string_view("\0 ", 2)) != std::string::npos;
        if (const auto name = commandFileName(*commandLine); wordEnds && completes(name))
            return std::string(name);
    }
    if (auto executable = readLink(processFile(environment, pid, "exe"))) {
        std::string_view name = *executable;
        // The ten bytes " (deleted)" that the link of a removed executable carries are dropped
        // before the file name is taken.
        if (name.ends_with(" (deleted)"))
            name.remove_suffix(10);
        // When there is no slash, rfind's npos plus one wraps to zero, so the whole text stays;
        // min keeps the cut within the text.
        name.remove_prefix(std::min(name.size(), name.rfind('/') + 1));
        if (completes(name))
            return std::string(name);
    }
    // Neither source completed it, so the cut comm is returned.
    return text;
}

std::optional<ProcessUserIds> parseProcessUserIds(std::string_view statusText)
{
    while (!statusText.empty()) {
        auto line = firstLine(statusText);
        // min guards the last line, which has no newline to step over.
        statusText.remove_prefix(std::min(statusText.size(), line.size() + 1));
        if (!line.starts_with("Uid:"))
            continue;
        line.remove_prefix(4);
        std::uint64_t ids[3] = {};
        for (auto& id : ids) {
            const auto value = parseUnsigned(nextWord(line));
            // Each of the first three ids must be present and fit uid_t, or the parse fails; the
            // fourth, file-system id is not read.
            if (!value || *value > std::uint64_t(uid_t(-1)))
                return std::nullopt;
            id = *value;
        }
        return ProcessUserIds{.real = uid_t(ids[0]), .effective = uid_t(ids[1]), .saved = uid_t(ids[2])};
    }
    // No "Uid:" line gives nullopt.
    return std::nullopt;
}

std::optional<ProcessUserIds> readProcessUserIds(const Environment& environment, pid_t pid)
{
    auto text = readFile(processFile(environment, pid, "status"), 1 << 16);
    return text ? parseProcessUserIds(*text) : std::nullopt;
}

bool userMaySignal(const Environment& environment, pid_t pid)
{
    // User id 0 may signal any process, so no file is read.
    if (environment.userId == 0)
        return true;
    if (const auto ids = readProcessUserIds(environment, pid))
        return ids->real == environment.userId || ids->saved == environment.userId;
    // Used only when the status file cannot be read or parsed.
    const auto owner = fileInfo(environment.procRoot / std::to_string(pid));
    return owner && owner->owner == environment.userId;
}

std::optional<char> parseProcessState(std::string_view text)
{
    // "pid (comm) S …": the name may hold blanks and parentheses, so the state follows the
    // last closing parenthesis.
    const auto close = text.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    auto rest = text.substr(close + 1);
    const auto state = nextWord(rest);
    // A state that is not a single character fails the parse.
    if (state.size() != 1)
        return std::nullopt;
    return state.front();
}

std::optional<char> readProcessState(const Environment& environment, pid_t pid)
{
    auto text = readFile(processFile(environment, pid, "stat"), 4096);
    return text ? parseProcessState(*text) : std::nullopt;
}

std::set<FileIdentity> readOpenFiles(const Environment& environment)
{
    std::set<FileIdentity> files;
    for (const pid_t pid : listProcessIds(environment)) {
        const auto folder = environment.procRoot / std::to_string(pid);
        const auto owner = fileInfo(folder);
        // Processes whose /proc folder another user owns, or which are gone, are skipped before
        // their descriptors are listed.
        if (!owner || owner->owner != environment.userId)
            continue;
        for (const auto& descriptor : listDirectory(folder / "fd")) {
            // The descriptor's link leads to the open file itself, however it was reached.
            struct ::stat st = {};
            // stat follows the descriptor's link to the open file itself; descriptors of pipes,
            // sockets and devices fail S_ISREG, and those closed meanwhile fail stat.
            if (::stat(descriptor.path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                files.insert({st.st_dev, st.st_ino});
        }
    }
    return files;
}

std::uint64_t pageSize()
{
    // Asked once; a sysconf failure falls back to 4096 bytes.
    static const std::uint64_t size = [] {
        long value = ::sysconf(_SC_PAGESIZE);
        return value > 0 ? std::uint64_t(value) : std::uint64_t(4096);
    }();
    return size;
}

}  // namespace ormelin::platform
