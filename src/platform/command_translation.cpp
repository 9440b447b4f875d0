#include "platform/command_translation.h"

#include "platform/file_system.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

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

bool isOneOf(const std::string& line, const std::vector<std::string>& lines)
{
    for (const auto& known : lines)
        if (known == line)
            return true;
    return false;
}

}  // namespace

std::string shellQuoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    out += "'";
    return out;
}

CommandTranslation::CommandTranslation(Environment environment, ChildProcessRunner tools, fs::path cacheHome)
    : environment_(std::move(environment)), tools_(std::move(tools)), cacheHome_(std::move(cacheHome))
{
}

fs::path CommandTranslation::thumbnailCache() const
{
    const auto cache = cacheHome_.empty() ? environment_.home / ".cache" : cacheHome_;
    return cache / "thumbnails";
}

ProgramPlan CommandTranslation::program(const std::string& executable, const std::vector<std::string>& arguments) const
{
    using Args = std::vector<std::string>;
    if (executable == "/usr/bin/osascript") {
        if (arguments.size() == 2 && arguments[0] == "-e")
            return RunAppleScript{arguments[1]};
        return Unavailable{"This system runs only single AppleScript statements given with -e."};
    }
    if (executable == "/usr/bin/qlmanage") {
        if (arguments == Args{"-r", "cache"})
            return MoveToTrash{thumbnailCache()};
        if (arguments == Args{"-r"})
            return NothingToDo{};
        return Unavailable{"This system has no preview server; only its thumbnail cache can be cleared."};
    }
    if (executable == "/usr/sbin/diskutil") {
        return Unavailable{"Verifying a volume is not available: this system has no diskutil, and its "
                           "startup volume cannot be checked while it is mounted."};
    }
    return RunProgram{executable, arguments};
}

ShellPlan CommandTranslation::shellLine(const std::string& macCommandLine) const
{
    if (isOneOf(macCommandLine, dnsLines)) {
        auto resolvectl = tools_.find("resolvectl");
        if (!resolvectl)
            return Unavailable{"Flushing the DNS cache needs systemd-resolved (resolvectl), which this "
                               "system does not have."};
        return shellQuoted(resolvectl->native()) + " flush-caches";
    }
    if (isOneOf(macCommandLine, searchIndexLines)) {
        auto updatedb = tools_.find("updatedb");
        if (!updatedb)
            return Unavailable{"Rebuilding the file index needs updatedb (plocate or mlocate), which this "
                               "system does not have."};
        return shellQuoted(updatedb->native());
    }
    if (macCommandLine == periodicLine) {
        auto runParts = tools_.find("run-parts");
        if (!runParts)
            return Unavailable{"Running the maintenance scripts needs run-parts, which this system does not have."};
        std::string line;
        for (const char* period : {"/etc/cron.daily", "/etc/cron.weekly", "/etc/cron.monthly"}) {
            const auto folder = environment_.systemPath(period);
            if (!isDirectory(folder))
                continue;
            if (!line.empty())
                line += " && ";
            line += shellQuoted(runParts->native()) + " --report " + shellQuoted(folder.native());
        }
        if (line.empty())
            return Unavailable{"This system has no periodic maintenance scripts (/etc/cron.daily, "
                               "/etc/cron.weekly, /etc/cron.monthly)."};
        return line;
    }
    if (macCommandLine == purgeLine) {
        auto sync = tools_.find("sync");
        if (!sync)
            return Unavailable{"Purging the disk cache needs sync, which this system does not have."};
        const auto dropCaches = environment_.procRoot / "sys/vm/drop_caches";
        return shellQuoted(sync->native()) + " && echo 3 > " + shellQuoted(dropCaches.native());
    }
    return macCommandLine;
}

}  // namespace ormelin::platform
