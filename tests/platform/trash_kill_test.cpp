// Moving into the Trash and emptying it, killed at every point. The work runs in a child
// process that the test traces and kills (SIGKILL) as it begins its Nth system call that
// changes a file, for every N the work takes; whatever is left must read back, with a
// reader of the tests' own, as a sound Trash: every entry parseable and restorable, and
// nothing lost.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"
#include "support/trash_reader.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <ostream>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::FixtureEntry;
using test::Text;

#if defined(__x86_64__)
constexpr std::uint32_t auditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t auditArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t auditArch = 0;  // the test skips
#endif

// The system calls that change files or their locks: the points where a kill can leave
// something different behind. Between two of them a kill leaves what the first left.
const std::vector<long> changingCalls{
    SYS_openat, SYS_write, SYS_renameat2, SYS_linkat, SYS_unlinkat, SYS_mkdirat, SYS_flock, SYS_fchmod, SYS_fchmodat,
#ifdef SYS_rename
    SYS_open, SYS_rename, SYS_renameat, SYS_link, SYS_unlink, SYS_mkdir, SYS_rmdir, SYS_chmod,
#endif
};

// Makes every changing call of the calling process stop it for its tracer first.
bool stopAtChangingCalls()
{
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, auditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    const auto count = changingCalls.size();
    for (std::size_t i = 0; i < count; ++i)
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(changingCalls[i]), std::uint8_t(count - i), 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    const sock_fprog filter{.len = static_cast<unsigned short>(program.size()), .filter = program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

struct TracedRun {
    bool traced = false;  // false: this system does not let the test trace its child
    bool killed = false;  // false: the work ended before its `killAt`th changing call
    int calls = 0;        // changing calls begun
};

// Runs `work` in a child process and kills it as it begins its `killAt`th changing call,
// before the call does anything.
TracedRun runKilledAt(const std::function<void()>& work, int killAt)
{
    TracedRun run;
    if (auditArch == 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || !stopAtChangingCalls())
            ::_exit(95);
        ::raise(SIGSTOP);
        work();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return run;
    run.traced = ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL) == 0;
    int signal = 0;
    while (run.traced) {
        if (::ptrace(PTRACE_CONT, pid, nullptr, signal) != 0)
            break;
        signal = 0;
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status))
            return run;
        if (status >> 8 != (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            signal = WSTOPSIG(status);  // a signal of its own: delivered
            continue;
        }
        if (++run.calls == killAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.killed = true;
            return run;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return run;
}

// The files a move takes, each with content of its own: two of one name (the second is
// numbered in the Trash), a folder, a link and a name that needs escaping.
const std::vector<FixtureEntry> sources{
    {"Documents/report.pdf", Text{"report one"}},
    {"Downloads/report.pdf", Text{"report two"}},
    {"Project/src/main.cpp", Text{"main"}},
    {"Links/shortcut", test::Symlink{"../Documents"}},
    {"Notes/100% done\nreally.txt", Text{"done"}},
};
// What the move is given: the top of each source.
const std::vector<std::string> moved{"Documents/report.pdf", "Downloads/report.pdf", "Project", "Links/shortcut",
                                     "Notes/100% done\nreally.txt"};

// Where one round's files live and their Trash: the home folder, or a volume of their own.
struct Place {
    const char* what;
    bool volume;
    friend void PrintTo(const Place& place, std::ostream* out) { *out << place.what; }
};

class TrashKillTest : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override
    {
        if (GetParam().volume) {
            mount_ = std::make_unique<test::TmpfsMount>(env.base() / "vol");
            if (!mount_->mounted())
                GTEST_SKIP() << "cannot mount a tmpfs here";
            env.addProc({"self/mounts", Text{"tmpfs " + mount_->path().native() + " tmpfs rw 0 0\n"}});
            root = mount_->path();
            trashFolder = root / (".Trash-" + std::to_string(::getuid()));
        } else {
            // The home on a disk of its own in memory, as each round writes and removes.
            mount_ = std::make_unique<test::TmpfsMount>(env.home());
            root = env.home();
            trashFolder = env.home() / ".local/share/Trash";
        }
    }

    Trash trash() const { return Trash(env.environment()); }
    // The Trash as it is used an hour on, when what a killed move left is old.
    Trash trashLater() const
    {
        auto environment = env.environment();
        environment.clock = [] { return std::chrono::system_clock::now() + std::chrono::hours(1); };
        return Trash(environment);
    }

    // A fresh round: the sources in place, the Trash as `prepare` leaves it.
    void reset()
    {
        std::error_code ec;
        fs::remove_all(trashFolder, ec);
        for (const auto& top : {"Documents", "Downloads", "Project", "Links", "Notes"})
            fs::remove_all(root / top, ec);
        for (const auto& entry : sources)
            test::writeFixtureEntry(root, entry);
    }

    std::vector<fs::path> items() const
    {
        std::vector<fs::path> out;
        for (const auto& item : moved)
            out.push_back(root / item);
        return out;
    }

    // What the path holds: a file's text, a link's target, a folder's main.cpp.
    static std::optional<std::string> contentOf(const fs::path& path)
    {
        auto info = fileInfo(path);
        if (!info)
            return std::nullopt;
        if (info->isSymlink())
            return "link to " + fs::read_symlink(path).native();
        if (info->isDirectory())
            return readFile(path / "src/main.cpp");
        return readFile(path);
    }

    // Every item is where it was or in the Trash, exactly once; every entry of the Trash
    // is parseable, and restorable once `tidied`; nothing else is listed.
    void expectSoundTrash(bool tidied, int killedAt)
    {
        SCOPED_TRACE("killed at system call " + std::to_string(killedAt) + (tidied ? ", then tidied" : ""));
        const auto listing = test::listTrash(trashFolder);
        std::map<std::string, int> seen;  // content → where it is
        for (const auto& item : items())
            if (auto content = contentOf(item))
                ++seen[*content];
        for (const auto& entry : listing.entries) {
            SCOPED_TRACE(entry.name);
            ASSERT_TRUE(entry.info) << "an entry that cannot be parsed";
            EXPECT_TRUE(!tidied || entry.restorable()) << "an entry without its item";
            if (!entry.itemExists)
                continue;
            // Restoring it puts back what was at the path its information names.
            const fs::path original = GetParam().volume ? root / entry.info->path : fs::path(entry.info->path);
            const auto content = contentOf(trashFolder / "files" / entry.name);
            ASSERT_TRUE(content);
            EXPECT_EQ(contentOf(original), std::nullopt) << "still there as well";
            const auto source = std::find_if(moved.begin(), moved.end(), [&](const auto& m) { return root / m == original; });
            ASSERT_NE(source, moved.end()) << original;
            ++seen[*content];
        }
        EXPECT_TRUE(listing.strays.empty()) << "an item without information";
        EXPECT_TRUE(!tidied || listing.others.empty()) << "a temporary file left: " << listing.others.size();
        EXPECT_EQ(seen.size(), moved.size()) << "something is lost";
        for (const auto& [content, count] : seen)
            EXPECT_EQ(count, 1) << content;
    }

    test::TestEnvironment env;
    std::unique_ptr<test::TmpfsMount> mount_;
    fs::path root;
    fs::path trashFolder;
};

TEST_P(TrashKillTest, AMoveKilledAnywhereLeavesASoundTrash)
{
    reset();
    const auto all = runKilledAt([&] { trash().moveEach(items()); }, INT_MAX);
    if (!all.traced)
        GTEST_SKIP() << "a child process cannot be traced here";
    ASSERT_FALSE(all.killed);
    expectSoundTrash(true, all.calls);
    ASSERT_EQ(test::listTrash(trashFolder).entries.size(), moved.size());

    for (int at = 1; at <= all.calls; ++at) {
        reset();
        // A run may end before it is killed: a child's memory calls vary a little.
        runKilledAt([&] { trash().moveEach(items()); }, at);
        expectSoundTrash(false, at);
        trashLater().contents(trashFolder);  // the next scan tidies
        expectSoundTrash(true, at);
        if (HasFatalFailure() || HasFailure())
            return;
    }
}

TEST_P(TrashKillTest, EmptyingKilledAnywhereNeverListsAnEntryWithoutItsItem)
{
    const auto emptyAll = [&] { trash().empty(trashFolder); };
    reset();
    for (const auto& item : items())
        ASSERT_TRUE(trash().move(item).ok());
    const auto all = runKilledAt(emptyAll, INT_MAX);
    if (!all.traced)
        GTEST_SKIP() << "a child process cannot be traced here";
    ASSERT_FALSE(all.killed);
    EXPECT_TRUE(test::listTrash(trashFolder).entries.empty());

    for (int at = 1; at <= all.calls; ++at) {
        SCOPED_TRACE("killed at system call " + std::to_string(at));
        reset();
        for (const auto& item : items())
            ASSERT_TRUE(trash().move(item).ok());
        runKilledAt(emptyAll, at);
        const auto listing = test::listTrash(trashFolder);
        for (const auto& entry : listing.entries)
            EXPECT_TRUE(entry.restorable()) << entry.name;
        // The next emptying removes what is left, the items without information too.
        const auto result = trash().empty(trashFolder);
        EXPECT_EQ(result.failedCount, 0);
        const auto after = test::listTrash(trashFolder);
        EXPECT_TRUE(after.entries.empty() && after.strays.empty() && after.others.empty());
        EXPECT_TRUE(platform::isDirectory(root / "Documents"));  // a trashed link's target stays
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TrashKillTest,
                         ::testing::Values(Place{"home", false}, Place{"volume", true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ormelin::platform
