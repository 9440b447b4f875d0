#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormelin::platform {

// What a finished child process left behind.
struct ProcessOutput {
    int exitStatus = 0;  // the exit code, or 128 + the signal number when a signal ended it
    std::string output;  // everything written to standard output and standard error, in order

    // The output as text: the bytes when they are valid UTF-8, else the empty text.
    std::string text() const;
};

// Starts programs as child processes of the current user with an explicit executable and
// argument list (never through a shell), standard input from /dev/null and one pipe for
// both standard output and standard error. A name without a slash is looked up in the
// search path given at construction, so tests put their fake executables first.
class ChildProcessRunner {
public:
    explicit ChildProcessRunner(std::vector<std::filesystem::path> searchPath = systemSearchPath());

    // The system's own program folders: /usr/local/sbin, /usr/local/bin, /usr/sbin,
    // /usr/bin, /sbin, /bin. Programs run with administrator rights are looked up only
    // here, never in folders the user can write to.
    static std::vector<std::filesystem::path> systemSearchPath();

    const std::vector<std::filesystem::path>& searchPath() const { return searchPath_; }

    // The executable file for a program name ("resolvectl") or path ("/bin/sh"): a path
    // with a slash is taken as it is; a name is searched in the search path. nullopt when
    // no executable regular file is found.
    std::optional<std::filesystem::path> find(const std::filesystem::path& program) const;

    // Runs the program to its end and returns its exit status and output. Throws
    // PlatformError (domain "ChildProcessRunner", code = errno) when it cannot be started.
    ProcessOutput run(const std::filesystem::path& program, const std::vector<std::string>& arguments) const;

private:
    std::vector<std::filesystem::path> searchPath_;
};

}  // namespace ormelin::platform
