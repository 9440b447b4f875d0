/*
 * Maps the macOS programs and command lines the system asks for onto what does the same work here.
 * program() turns an executable and its arguments into one of the ProgramPlan alternatives. The
 * static administratorRequest() turns a whole shell line into an administrator action by exact
 * text match. Only program() and thumbnailCache() use instance state: the environment, tool runner
 * and cache folder fixed at construction.
 */
#include "platform/command_translation.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// Both spellings of the DNS flush line map to the same action; a line that differs by one space or
// one path matches neither.
const std::vector<std::string> dnsLines = {
    "dscacheutil -flushcache; killall -HUP mDNSResponder",
    "/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP mDNSResponder",
};
const std::vector<std::string> searchIndexLines = {
    "/usr/bin/mdutil -E / >/dev/null 2>&1; /usr/bin/mdutil -i on /",
    "/usr/bin/mdutil -E /",
};
const std::string periodicLine = "/usr/sbin/periodic daily weekly monthly";
const std::string purgeLine = "/usr/sbin/purge";

// Whole-string equality, so a line with an extra argument or a trailing blank is not matched.
bool isOneOf(const std::string& line, const std::vector<std::string>& lines)
{
    for (const auto& known : lines)
        if (known == line)
            return true;
    return false;
}

}  // namespace

CommandTranslation::CommandTranslation(Environment environment, ChildProcessRunner tools, fs::path cacheHome)
    : environment_(std::move(environment)), tools_(std::move(tools)), cacheHome_(std::move(cacheHome))
{
}

fs::path CommandTranslation::thumbnailCache() const
{
    // An empty cacheHome falls back to home/.cache: with home /home/u and no cacheHome the result
    // is /home/u/.cache/thumbnails.
    const auto cache = cacheHome_.empty() ? environment_.home / ".cache" : cacheHome_;
    return cache / "thumbnails";
}

ProgramPlan CommandTranslation::program(const std::string& executable, const std::vector<std::string>& arguments) const
{
    using Args = std::vector<std::string>;
    if (executable == "/usr/bin/osascript") {
        // Exactly two arguments with -e first; several -e statements or a script file fall through
        // to Unavailable.
        if (arguments.size() == 2 && arguments[0] == "-e")
            return RunAppleScript{arguments[1]};
        return Unavailable{"This system runs only single AppleScript statements given with -e."};
    }
    if (executable == "/usr/bin/qlmanage") {
        // Argument lists are compared as a whole, so "-r cache" followed by anything more is
        // Unavailable.
        if (arguments == Args{"-r", "cache"})
            return MoveToTrash{thumbnailCache()};
        if (arguments == Args{"-r"})
            return NothingToDo{};
        return Unavailable{"This system has no preview server; only its thumbnail cache can be cleared."};
    }
    // Every diskutil call is unavailable, whatever its arguments.
    if (executable == "/usr/sbin/diskutil") {
        return Unavailable{"Verifying a volume is not available: this system has no diskutil, and its "
                           "startup volume cannot be checked while it is mounted."};
    }
    // Any other executable passes through unchanged.
    return RunProgram{executable, arguments};
}

std::optional<AdministratorRequest> CommandTranslation::administratorRequest(const std::string& macCommandLine)
{
    if (isOneOf(macCommandLine, dnsLines))
        return AdministratorRequest{AdministratorAction::flushDnsCache, {}};
    if (isOneOf(macCommandLine, searchIndexLines))
        return AdministratorRequest{AdministratorAction::rebuildSearchIndex, {}};
    if (macCommandLine == periodicLine)
        return AdministratorRequest{AdministratorAction::runMaintenance, {}};
    if (macCommandLine == purgeLine)
        return AdministratorRequest{AdministratorAction::relieveMemory, {}};
    return std::nullopt;
}

}  // namespace ormelin::platform
