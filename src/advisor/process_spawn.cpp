/*
 * Starts a child with posix_spawn. Its standard input comes from /dev/null, its standard output
 * goes to a pipe, and its standard error goes to a second pipe or /dev/null. It runs in a new
 * process group with default signal handling and no blocked signals. The caller gets the pid, the
 * non-blocking read ends and a pidfd when the kernel gives one, and must reap the child and close
 * these itself.
 */
#include "advisor/process_spawn.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

extern char** environ;

namespace ormelin::advisor {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

bool openPipe(Pipe& pipe, std::error_code& error)
{
    int fds[2];
    // Close-on-exec on both ends keeps them out of other children. Only the read end is made
    // non-blocking, so the child writes to a blocking end.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    pipe = {fds[0], fds[1]};
    return true;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (auto& s : strings)
        result.push_back(s.data());
    // Exec-style arrays need a null terminator. The pointers point into `strings`, which must
    // outlive their use.
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::optional<SpawnedProcess> spawnProcess(const SpawnRequest& request, std::error_code& error)
{
    error.clear();
    Pipe out, err;
    if (!openPipe(out, error))
        return std::nullopt;
    // On failure both ends of the first pipe are closed, so no descriptor is left open.
    if (request.captureStandardError && !openPipe(err, error)) {
        platform::closeDescriptor(out.read);
        platform::closeDescriptor(out.write);
        return std::nullopt;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    if (request.captureStandardError)
        posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Descriptors this process opened without close-on-exec stay out of the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    // The handling of SIGKILL and SIGSTOP cannot be changed, so they are left out of the reset
    // set.
    sigdelset(&allSignals, SIGKILL);
    sigdelset(&allSignals, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    // Process group 0 makes the child lead a new group whose id is its own pid, which
    // signalProcessGroup() relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv;
    argv.reserve(request.arguments.size() + 1);
    argv.push_back(request.program.native());
    argv.insert(argv.end(), request.arguments.begin(), request.arguments.end());
    auto argvPointers = pointers(argv);
    std::vector<std::string> envStrings = request.environment ? *request.environment : processEnvironment();
    auto envPointers = pointers(envStrings);

    pid_t pid = -1;
    int status = ::posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argvPointers.data(),
                               envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent's write ends are closed so that the read end reaches end of file once the child
    // and anything it started have closed theirs.
    platform::closeDescriptor(out.write);
    platform::closeDescriptor(err.write);
    if (status != 0) {
        // posix_spawn returns the error number instead of setting errno.
        error = std::error_code(status, std::generic_category());
        platform::closeDescriptor(out.read);
        platform::closeDescriptor(err.read);
        return std::nullopt;
    }

    // The child is not reaped before its owner waits for it, so its pid cannot be reused
    // in between and the pidfd names this very child.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec by default
    // pidfd is -1 when pidfd_open fails, and callers then fall back to polling.
    return SpawnedProcess{.pid = pid, .standardOutput = out.read, .standardError = err.read, .pidfd = pidfd};
}

void signalProcessGroup(pid_t pid, int signal)
{
    // Non-positive pids are refused, since with 0 the call kill(-pid) would reach this process's
    // own group.
    if (pid <= 0)
        return;
    // If the group cannot be signalled, the single process is tried instead.
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

std::vector<std::string> processEnvironment()
{
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry)
        result.emplace_back(*entry);
    return result;
}

}  // namespace ormelin::advisor
