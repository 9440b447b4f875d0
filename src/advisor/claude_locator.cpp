/*
 * Searches for the claude tool in three stages: the PATH folders, then fixed install locations,
 * then a login shell asked to run `which claude`. The shell stage reads the shell's standard
 * output under a deadline and a size cap. If either limit is passed it kills the shell's process
 * group, and it always reaps the shell before closing its descriptors. lookup() starts locate() on
 * the thread pool under a mutex and gives every caller the same future.
 */
#include "advisor/claude_locator.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <QByteArray>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "advisor/process_spawn.h"
#include "platform/deadline.h"
#include "platform/environment.h"
#include "platform/file_checks.h"

namespace ormelin::advisor {

namespace {

using Clock = std::chrono::steady_clock;

// More than any path; output beyond this is not a path either.
constexpr qsizetype maxShellOutput = 64 * 1024;

bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so its pid stays reserved for the later kill and waitid.
    // info starts zeroed because WNOHANG returns 0 with si_pid still 0 while the child runs.
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Appends what the pipe holds now. False at end of file (or a read error).
bool readShellAnswer(int fd, QByteArray& output)
{
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, n);
            if (output.size() > maxShellOutput)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means end of file and gives false. EAGAIN means the pipe is drained but still
        // open and gives true, and any other error gives false. Going past the cap also gives true
        // and leaves the size check to the caller.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Collects the child's output until it has ended and its output is read, or the deadline.
// True when the child ended in time (it is not reaped yet). A descendant that keeps the
// pipe open does not hold the answer back once the child itself has ended.
bool collectOutput(const SpawnedProcess& child, QByteArray& output, Clock::time_point deadline)
{
    bool open = true;
    for (;;) {
        // Output over the cap is treated like a missed deadline, so the caller kills the shell.
        if (output.size() > maxShellOutput)
            return false;
        if (hasEnded(child.pid)) {
            // One last non-blocking read takes what the ended child left in the pipe, without
            // waiting for end of file.
            if (open)
                readShellAnswer(child.standardOutput, output);
            return output.size() <= maxShellOutput;
        }
        int left = platform::millisecondsUntil(deadline);
        if (left == 0)
            return false;
        pollfd fds[2];
        nfds_t count = 0;
        if (open)
            fds[count++] = {child.standardOutput, POLLIN, 0};
        // The pidfd becomes readable when the child ends, which wakes poll at once.
        if (child.pidfd >= 0)
            fds[count++] = {child.pidfd, POLLIN, 0};
        // Without a pidfd the end of the child is noticed by looking every 20 ms.
        int timeout = child.pidfd >= 0 ? left : std::min(left, 20);
        // Once the pipe is closed and there is no pidfd, nothing is left to poll, so the loop
        // sleeps and checks again.
        if (count == 0) {
            ::usleep(static_cast<useconds_t>(timeout) * 1000);
            continue;
        }
        if (::poll(fds, count, timeout) < 0 && errno != EINTR)
            return false;
        // fds[0] is the pipe only while it is open, because the pipe is added first.
        if (open && fds[0].revents)
            open = readShellAnswer(child.standardOutput, output);
    }
}

}  // namespace

ClaudeLocator::Options ClaudeLocator::defaultOptions(const std::filesystem::path& home, std::string_view path)
{
    return Options{
        .searchPath = pathFolders(path),
        .candidates = {home / ".local/bin/claude", "/opt/homebrew/bin/claude", "/usr/local/bin/claude",
                       "/usr/bin/claude"},
        .loginShell = defaultLoginShell(),
    };
}

ClaudeLocator::Options ClaudeLocator::defaultOptions(const std::filesystem::path& home)
{
    const char* path = std::getenv("PATH");
    return defaultOptions(home, path ? path : "");
}

std::vector<std::filesystem::path> ClaudeLocator::pathFolders(std::string_view path)
{
    std::vector<std::filesystem::path> folders;
    for (;;) {
        const auto colon = path.find(':');
        const std::string_view entry = path.substr(0, colon);
        // For example, "/usr/bin::bin:/usr/bin:/opt" gives /usr/bin and /opt. The empty and
        // relative entries are skipped, and the repeat is kept once.
        if (!entry.empty() && entry.front() == '/') {
            std::filesystem::path folder{std::string(entry)};
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(std::move(folder));
        }
        if (colon == std::string_view::npos)
            break;
        path.remove_prefix(colon + 1);
    }
    return folders;
}

std::filesystem::path ClaudeLocator::defaultLoginShell(const std::filesystem::path& preferred)
{
    if (!preferred.empty() && isExecutableFile(preferred))
        return preferred;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when no limit is set, and a 16384-byte buffer is used instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_shell &&
        *found->pw_shell)
        return found->pw_shell;
    return {};
}

bool ClaudeLocator::isExecutableFile(const std::filesystem::path& path)
{
    return platform::isExecutableFile(path);
}

std::optional<std::filesystem::path> ClaudeLocator::askLoginShell(const std::filesystem::path& shell,
                                                                  std::chrono::milliseconds timeout)
{
    if (shell.empty())
        return std::nullopt;
    // The deadline is taken before the spawn, so starting the shell counts against the timeout.
    const auto deadline = Clock::now() + timeout;
    std::error_code error;
    // Standard input is the null device, so a profile that asks for input cannot stall it;
    // standard error is never looked at.
    auto child = spawnProcess({.program = shell, .arguments = {"-l", "-c", "which claude"},
                               .environment = std::nullopt,
                               .captureStandardError = false},
                              error);
    if (!child)
        return std::nullopt;

    QByteArray output;
    bool ended = collectOutput(*child, output, deadline);
    if (!ended)
        signalProcessGroup(child->pid, SIGKILL);
    siginfo_t info{};
    // A blocking wait that reaps the child and is retried on EINTR, so no zombie is left whether
    // the child ended or was killed.
    while (::waitid(P_PID, static_cast<id_t>(child->pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    ::close(child->standardOutput);
    if (child->pidfd >= 0)
        ::close(child->pidfd);
    if (!ended)
        return std::nullopt;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(output);
    if (decoder.hasError())
        return std::nullopt;
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    std::filesystem::path path(text.toUtf8().toStdString());
    if (!isExecutableFile(path))
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> ClaudeLocator::locate(const Options& options)
{
    // The first executable match wins, PATH folders before the fixed candidates. The shell is
    // asked only when both fail.
    for (const auto& folder : options.searchPath) {
        const auto candidate = folder / "claude";
        if (isExecutableFile(candidate))
            return candidate;
    }
    for (const auto& candidate : options.candidates) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    return askLoginShell(options.loginShell, options.shellTimeout);
}

ClaudeLocator::ClaudeLocator(Options options) : options_(std::move(options)) {}

std::shared_ptr<ClaudeLocator> ClaudeLocator::shared()
{
    // A function-local static, created once even when first called from several threads.
    static const auto locator =
        std::make_shared<ClaudeLocator>(defaultOptions(platform::Environment::fromProcess().home));
    return locator;
}

QFuture<std::optional<std::filesystem::path>> ClaudeLocator::lookup()
{
    std::lock_guard lock(mutex_);
    if (!lookup_)
        lookup_ = QtConcurrent::run([options = options_] { return locate(options); });
    return *lookup_;
}

}  // namespace ormelin::advisor
