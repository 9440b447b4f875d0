#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <QFuture>

namespace ormelin::advisor {

// Finds the `claude` command-line tool: first in the folders of the program's own PATH,
// then in a fixed list of install locations, then by asking the user's login shell. The
// search runs once, on a worker thread, and every caller gets the same answer.
class ClaudeLocator {
public:
    struct Options {
        std::vector<std::filesystem::path> searchPath;  // folders looked in first, in order
        std::vector<std::filesystem::path> candidates;  // tested in order after them
        std::filesystem::path loginShell;               // asked when no candidate qualifies; empty: not asked
        std::chrono::milliseconds shellTimeout{4000};   // the shell is killed after this long
    };

    // The folders of `path` (the program's PATH), then ~/.local/bin/claude,
    // /opt/homebrew/bin/claude, /usr/local/bin/claude, /usr/bin/claude, and the login shell
    // of defaultLoginShell().
    static Options defaultOptions(const std::filesystem::path& home, std::string_view path);
    static Options defaultOptions(const std::filesystem::path& home);  // with this process's PATH
    // The folders of a PATH value, in order: its absolute entries, each once. Empty and
    // relative entries (the working folder) are left out: where the window happens to be
    // started is no place to run a program from.
    static std::vector<std::filesystem::path> pathFolders(std::string_view path);
    // `preferred` (/bin/zsh) when it can be run, else the user's shell from the password
    // database; empty when neither is known.
    static std::filesystem::path defaultLoginShell(const std::filesystem::path& preferred = "/bin/zsh");

    // A regular file (links followed) that this user may execute. A folder never is.
    static bool isExecutableFile(const std::filesystem::path& path);
    // Runs `shell -l -c "which claude"` and returns its trimmed output when that names an
    // executable file. Gives up (killing the shell) after `timeout`.
    static std::optional<std::filesystem::path> askLoginShell(const std::filesystem::path& shell,
                                                              std::chrono::milliseconds timeout);
    // The whole search, synchronously.
    static std::optional<std::filesystem::path> locate(const Options& options);

    explicit ClaudeLocator(Options options);

    // The locator of this process, searching from the home folder of the process environment.
    static std::shared_ptr<ClaudeLocator> shared();

    // The search, started by the first call on the global thread pool; later calls return
    // the same future.
    QFuture<std::optional<std::filesystem::path>> lookup();

private:
    Options options_;
    std::mutex mutex_;
    std::optional<QFuture<std::optional<std::filesystem::path>>> lookup_;
};

}  // namespace ormelin::advisor
