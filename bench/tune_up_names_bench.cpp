// Tune Up while another user runs twenty processes whose names the kernel cut to 15 bytes of
// a 50 KB first word of their command lines, each holding a shared mapping that ranks it
// among the largest by resident memory: the program's processor time and peak memory from
// its start to Tune Up's overview after an inspection, and on to the process table, each
// against the same run without those processes (medians of RUNS runs, the two taken in turn).
//   ninja -C build ormelin tune_up_names_bench && build/bench/tune_up_names_bench [RUNS] [PROGRAM]
// Run as root, the twenty run as the user nobody (65534); otherwise as the user running this.
// The program (default: the one built beside this) runs offscreen on an empty home of its own.
#include <QCoreApplication>

#include "platform/environment.h"
#include "system/process_scanner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int processCount = 20;
constexpr std::size_t commandWordBytes = 50'000;
constexpr std::size_t sharedBytes = std::size_t(512) << 20;
// The holders' program file: the kernel keeps its first 15 bytes as their name.
constexpr const char* holderName = "ormelin-bench-holder";
constexpr uid_t nobody = 65534;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "tune_up_names_bench: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// A holder: maps the shared memory it was given, reads every page of it so that it counts as
// resident, says so on the pipe and waits to be ended.
[[noreturn]] void hold(int memory, int ready)
{
    auto* pages = static_cast<const volatile char*>(::mmap(nullptr, sharedBytes, PROT_READ, MAP_SHARED, memory, 0));
    if (pages == MAP_FAILED)
        std::_Exit(1);
    const long page = ::sysconf(_SC_PAGESIZE);
    char sum = 0;
    for (std::size_t at = 0; at < sharedBytes; at += std::size_t(page))
        sum = char(sum + pages[at]);
    const char byte = char(sum | 1);
    if (::write(ready, &byte, 1) != 1)
        std::_Exit(1);
    for (;;)
        ::pause();
}

struct Holders {
    std::vector<pid_t> pids;

    void start(const fs::path& program, int memory)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            fail("pipe");
        // The first word begins with the kernel's name for the process and goes on for 50 KB.
        const std::string word = std::string(holderName) + std::string(commandWordBytes, 'x');
        const std::string memoryText = std::to_string(memory);
        const std::string readyText = std::to_string(ready[1]);
        for (int i = 0; i < processCount; ++i) {
            const pid_t pid = ::fork();
            if (pid < 0)
                fail("fork");
            if (pid == 0) {
                ::close(ready[0]);
                if (::getuid() == 0
                    && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                    std::_Exit(1);
                const char* argv[] = {word.c_str(), "--hold", memoryText.c_str(), readyText.c_str(), nullptr};
                ::execv(program.c_str(), const_cast<char* const*>(argv));
                std::_Exit(127);
            }
            pids.push_back(pid);
        }
        ::close(ready[1]);
        int count = 0;
        while (count < processCount) {
            pollfd waiting{.fd = ready[0], .events = POLLIN, .revents = 0};
            if (::poll(&waiting, 1, 60'000) <= 0)
                break;
            char bytes[processCount];
            const ssize_t n = ::read(ready[0], bytes, sizeof bytes);
            if (n <= 0)
                break;
            count += int(n);
        }
        ::close(ready[0]);
        if (count < processCount) {
            stop();
            errno = ETIMEDOUT;
            fail("the holders did not start");
        }
    }

    void stop()
    {
        for (const pid_t pid : pids)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : pids)
            ::waitpid(pid, nullptr, 0);
        pids.clear();
    }
};

struct Run {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMegabytes = 0;
};

// Starts the program on Tune Up with these steps and waits for it to save its picture and end.
Run runProgram(const fs::path& program, const fs::path& work, const std::vector<std::string>& steps)
{
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home);
    std::vector<std::string> arguments = {program.native(), "--screenshot", (work / "shot.png").native(), "--module",
                                          "Tune Up"};
    for (const auto& step : steps) {
        arguments.push_back("--step");
        arguments.push_back(step);
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        ::unsetenv("ORMELIN_SYSTEM_ROOT");
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        fail("wait4");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        errno = 0;
        fail("the program failed (status " + std::to_string(status) + ")");
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return Run{.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime),
               .wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
               .peakMegabytes = double(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How many of the largest processes, as Tune Up lists them, are the holders, and the longest
// name it gives one.
std::pair<int, qsizetype> holdersRanked()
{
    const auto processes = ormelin::system::ProcessScanner().scan(ormelin::platform::Environment::fromProcess());
    int ranked = 0;
    qsizetype longest = 0;
    for (const auto& process : processes) {
        if (process.name.startsWith(QLatin1String(holderName, 15))) {
            ++ranked;
            longest = std::max(longest, process.name.size());
        }
    }
    return {ranked, longest};
}

}  // namespace

int main(int argc, char** argv)
{
    // A holder is started as `<word> --hold MEMORY READY`; whatever else it is given, a
    // process started under the holders' name never runs the benchmark (and starts no more).
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0)
        hold(std::atoi(argv[2]), std::atoi(argv[3]));
    if (std::strncmp(argv[0], holderName, std::strlen(holderName)) == 0
        || fs::path(argv[0]).filename() == holderName)
        return 2;
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path program = argc > 2 ? fs::path(argv[2]) : self.parent_path().parent_path() / "src/app/ormelin";

    // A folder open to the holders' user, with a copy of this program under the name the
    // kernel cuts to 15 bytes.
    char pattern[] = "/tmp/ormelin-names-bench.XXXXXX";
    if (!::mkdtemp(pattern))
        fail("mkdtemp");
    const fs::path work = pattern;
    ::chmod(work.c_str(), 0755);
    const fs::path holder = work / holderName;
    fs::copy_file(self, holder);
    ::chmod(holder.c_str(), 0755);

    const int memory = ::memfd_create("ormelin-bench-shared", 0);
    if (memory < 0 || ::ftruncate(memory, off_t(sharedBytes)) != 0 || ::fallocate(memory, 0, 0, off_t(sharedBytes)) != 0)
        fail("the shared memory");

    struct Scenario {
        const char* name;
        std::vector<std::string> steps;
    };
    const std::vector<std::string> overview = {"press:tuneUpInspect", "wait:tuneUpMemoryRing", "sleep:1000"};
    std::vector<std::string> table = overview;
    table.insert(table.end(), {"press:tuneUpSeeAllProcesses", "wait:processTable", "sleep:1000"});
    const Scenario scenarios[] = {{"overview", overview}, {"overview, then the process table", table}};

    Holders holders;
    holders.start(holder, memory);
    const auto [ranked, longest] = holdersRanked();
    holders.stop();
    std::printf("%d processes of %zu-byte command lines, %zu MiB resident each (%s); %d of them among Tune Up's %d "
                "largest, the longest name it gives one: %lld characters\n",
                processCount, commandWordBytes + std::strlen(holderName), sharedBytes >> 20,
                ::getuid() == 0 ? "as the user nobody" : "as this user", ranked, 25, (long long)longest);
    std::printf("program: %s; median of %d runs each, the two taken in turn\n\n", program.c_str(), runs);
    std::printf("%-34s %-9s %8s %8s %9s\n", "Tune Up", "processes", "cpu s", "wall s", "peak MB");
    for (const auto& scenario : scenarios) {
        std::vector<double> cpu[2], wall[2], peak[2];
        for (int i = 0; i < runs; ++i) {
            for (int with = 0; with < 2; ++with) {
                if (with)
                    holders.start(holder, memory);
                const Run run = runProgram(program, work, scenario.steps);
                if (with)
                    holders.stop();
                cpu[with].push_back(run.cpuSeconds);
                wall[with].push_back(run.wallSeconds);
                peak[with].push_back(run.peakMegabytes);
            }
        }
        for (int with = 0; with < 2; ++with)
            std::printf("%-34s %-9s %8.2f %8.2f %9.1f\n", with ? "" : scenario.name, with ? "with" : "without",
                        median(cpu[with]), median(wall[with]), median(peak[with]));
        std::printf("%-34s %-9s %8.2f\n", "", "ratio", median(cpu[1]) / median(cpu[0]));
    }
    ::close(memory);
    fs::remove_all(work);
    return 0;
}
