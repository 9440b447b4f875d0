#include "platform/apt_policy.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/log_categories.h"
#include "platform/package_name.h"
#include "platform/platform_error.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

std::size_t leadingBlanks(std::string_view line)
{
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    while (true) {
        text = trimmed(text);
        if (text.empty())
            return words;
        const auto blank = text.find_first_of(" \t");
        words.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos)
            return words;
        text.remove_prefix(blank);
    }
}

// One package's block of the output, read line by line.
struct PolicyBlock {
    std::string name;
    int fieldLines = 0;               // the "  Key: value" lines seen: Installed, Candidate, …
    std::optional<std::string> candidate;
    bool inCandidate = false;         // the version table's lines now belong to the candidate
    std::optional<AptOrigin> origin;

    void takeLine(std::string_view line)
    {
        const auto blanks = leadingBlanks(line);
        if (blanks == 2) {
            // "  Installed: 1.0", "  Candidate: 1.0", "  Version table:" (words may be
            // translated; the candidate is always the second line).
            if (++fieldLines == 2) {
                const auto colon = line.find(':');
                const auto value = colon == std::string_view::npos ? std::string_view() : trimmed(line.substr(colon + 1));
                // "(none)", whatever its language: a version never holds a parenthesis.
                if (!value.empty() && value.find_first_of("() ") == std::string_view::npos)
                    candidate = std::string(value);
            }
            return;
        }
        if (blanks == 1 || blanks == 5) {
            // " *** 1.0-1 500" (the installed version) or "     1.0-1 500".
            auto words = wordsOf(line);
            if (!words.empty() && words.front() == "***")
                words.erase(words.begin());
            inCandidate = candidate && !words.empty() && words.front() == *candidate;
            return;
        }
        if (blanks >= 8 && inCandidate && !origin) {
            // "        500 http://deb.debian.org/debian bookworm/main amd64 Packages", or
            // "        100 /var/lib/dpkg/status" for the installed copy.
            const auto words = wordsOf(line);
            if (words.size() < 3 || words[1].ends_with("/dpkg/status"))
                return;
            AptOrigin found{.archive = std::string(words[1])};
            const auto distribution = words[2];
            if (distribution != "Packages") {
                const auto slash = distribution.find('/');
                found.suite = std::string(distribution.substr(0, slash));
                if (slash != std::string_view::npos)
                    found.component = std::string(distribution.substr(slash + 1));
                if (found.suite == ".") {
                    found.suite.clear();  // a flat repository ("./ Packages")
                    found.component.clear();
                }
            }
            origin = std::move(found);
        }
    }
};

}  // namespace

std::map<std::string, AptOrigin, std::less<>> AptPolicy::parse(std::string_view output)
{
    std::map<std::string, AptOrigin, std::less<>> origins;
    PolicyBlock block;  // the package being read; none while its name is empty
    auto finish = [&] {
        if (!block.name.empty() && block.origin)
            origins.emplace(block.name, *block.origin);
        block = PolicyBlock{};
    };
    while (!output.empty()) {
        const auto newline = output.find('\n');
        const auto line = output.substr(0, newline);
        output.remove_prefix(newline == std::string_view::npos ? output.size() : newline + 1);
        if (line.empty())
            continue;
        if (line.front() != ' ') {
            // "vim:" starts a package; "N: Unable to locate package x" is a note.
            finish();
            if (line.back() == ':' && line.find(' ') == std::string_view::npos) {
                auto name = line.substr(0, line.size() - 1);
                block.name = std::string(name.substr(0, name.find(':')));
            }
            continue;
        }
        if (!block.name.empty())
            block.takeLine(line);
    }
    finish();
    return origins;
}

AptPolicy::Answer AptPolicy::read(const Environment& environment, const ChildProcessRunner& runner,
                                  const std::vector<std::string>& packages)
{
    auto failed = [](std::string why) {
        qCWarning(platformLog, "the update channels of the packages are unknown: %s", why.c_str());
        return Answer{.failure = std::move(why)};
    };
    std::vector<std::string> arguments;
    if (environment.systemRoot != "/" && !environment.systemRoot.empty())
        arguments = {"-o", "Dir=" + environment.systemRoot.native()};
    arguments.emplace_back("policy");
    const auto named = arguments.size();
    for (const auto& package : packages)
        if (isValidPackageName(package))
            arguments.push_back(package);
    if (arguments.size() == named)
        return {};
    // The lists folder as apt reaches it: through a symbolic link too. Nothing there means
    // no apt; something apt cannot read as a folder is said. A folder this user may not list
    // or enter leaves apt-cache with dpkg's status alone: it answers, and every package
    // seems to come from nowhere.
    const auto lists = environment.systemPath("/var/lib/apt/lists");
    const auto unreadable = [&](const std::string& why) {
        return failed("apt's package lists (" + lists.native() + ") could not be read: " + why);
    };
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::status(lists, error))) {
        if (!platform::exists(lists))
            return {};
        return unreadable(error ? error.message() + "." : "it is not a folder.");
    }
    if (::faccessat(AT_FDCWD, lists.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
        return unreadable(std::error_code(errno, std::generic_category()).message() + ".");
    const auto program = runner.find("apt-cache");
    if (!program)
        return failed("apt-cache is not installed.");
    try {
        const auto output = runner.run(*program, arguments);
        if (output.exitStatus != 0) {
            // apt's last words say why ("E: Could not get lock …").
            const auto words = output.text();
            const auto last = lastLine(words);
            std::string why = "apt-cache policy failed with status " + std::to_string(output.exitStatus);
            return failed(last.empty() ? why + "." : why + ": " + std::string(last));
        }
        return {.origins = parse(output.output)};
    } catch (const PlatformError& error) {
        return failed(std::string("apt-cache could not be started: ") + error.what());
    }
}

}  // namespace ormelin::platform
