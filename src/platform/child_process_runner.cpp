/*
 * Runs programs without a shell and collects their combined output. find resolves a name through
 * the search path given at construction. run starts the resolved file with posix_spawn, reads the
 * one pipe until no writer holds it open, then waits for the child and folds its wait status into
 * one exit status.
 */
#include "platform/child_process_runner.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_checks.h"
#include "platform/file_descriptor.h"
#include "platform/platform_error.h"
#include "platform/utf8.h"

extern char** environ;

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

const char* const childProcessDomain = "ChildProcessRunner";

[[noreturn]] void failToStart(const fs::path& program, int error)
{
    throw PlatformError(childProcessDomain, error,
                        "Could not start " + program.native() + ": " + std::strerror(error) + ".");
}

}  // namespace

std::string ProcessOutput::text() const
{
    // Output that is not valid UTF-8 gives the empty text, never part of the bytes.
    return isValidUtf8(output) ? output : std::string();
}

ChildProcessRunner::ChildProcessRunner(std::vector<fs::path> searchPath) : searchPath_(std::move(searchPath)) {}

std::vector<fs::path> ChildProcessRunner::systemSearchPath()
{
    return {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"};
}

std::optional<fs::path> ChildProcessRunner::find(const fs::path& program) const
{
    if (program.empty())
        return std::nullopt;
    // Any slash makes it a path, a relative one too, which is checked as it is and never searched.
    if (program.native().find('/') != std::string::npos)
        return isExecutableFile(program) ? std::optional<fs::path>(program) : std::nullopt;
    for (const auto& folder : searchPath_) {
        auto candidate = folder / program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

ProcessOutput ChildProcessRunner::run(const fs::path& program, const std::vector<std::string>& arguments) const
{
    auto executable = find(program);
    if (!executable) {
        // A path that exists but is no executable file gives EACCES; a name not found, or a path
        // that does not exist, gives ENOENT.
        const bool named = program.native().find('/') == std::string::npos;
        const bool present = !named && ::access(program.c_str(), F_OK) == 0;
        failToStart(program, present ? EACCES : ENOENT);
    }

    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the child; it gets only the dup2 copies on standard output
    // and standard error.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        failToStart(program, errno);
    FileDescriptor readEnd(pipeEnds[0]);
    FileDescriptor writeEnd(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), STDERR_FILENO);

    std::vector<std::string> argvStore;
    argvStore.reserve(arguments.size() + 1);
    // argv[0] is the resolved path, not the name the caller gave.
    argvStore.push_back(executable->native());
    argvStore.insert(argvStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argvStore)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawnError = ::posix_spawn(&pid, executable->c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        failToStart(program, spawnError);
    // The parent's copy of the write end must be closed before reading, or read would never see
    // end of file.
    writeEnd.reset();

    ProcessOutput result;
    char buffer[8192];
    // A read cut short by a signal is retried; any other error ends reading with the output
    // gathered so far.
    for (;;) {
        const ssize_t count = ::read(readEnd.get(), buffer, sizeof buffer);
        if (count > 0)
            result.output.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 gives 137; a status that is neither an exit nor a signal leaves
    // 0.
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

}  // namespace ormelin::platform
