/*
 * Manages the user's autostart desktop entry for this program. It writes an entry whose Exec names
 * the program, and reports whether the entry the user or the system provides is active and its
 * program can still be found. The user's entry in the config home overrides a system entry of the
 * same file name in the config folders, so switching off a system entry means writing a hidden
 * copy rather than deleting anything.
 */
#include "platform/main_app_login_item.h"

#include "platform/child_process_runner.h"
#include "platform/desktop_entry.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/utf8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

namespace {

const char* const loginItemDomain = "MainAppLoginItem";

void writeEntry(const std::filesystem::path& path, const std::string& text)
{
    // A non-zero result is taken as an errno value and thrown with its message.
    if (int error = replaceFileContents(path, text))
        throw PlatformError(loginItemDomain, error, std::string("Could not write the login item: ") + std::strerror(error));
}

// A file name the Exec rules take as it is: no quoting, no field code, no option.
bool isPlainName(const std::string& name)
{
    // A leading dash would read as an option of the program's command line.
    if (name.empty() || name.front() == '-')
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '+';
        if (!plain)
            return false;
    }
    return true;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct ::stat first {}, second {};
    // stat follows links, so a PATH entry that links to the executable counts as the same file.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

MainAppLoginItem::MainAppLoginItem(const Environment& environment, std::string bundleIdentifier,
                                   std::vector<std::filesystem::path> searchPath)
    : entry_(environment.configHome / "autostart" / (bundleIdentifier + ".desktop")), searchPath_(std::move(searchPath))
{
    // Empty and relative config folders are skipped; the first in this order whose entry is a
    // regular file is the system entry.
    for (const auto& dir : environment.configDirs)
        if (!dir.empty() && dir.is_absolute())
            systemEntries_.push_back(dir / "autostart" / (bundleIdentifier + ".desktop"));
}

std::optional<std::filesystem::path> MainAppLoginItem::systemEntryPath() const
{
    for (const auto& path : systemEntries_)
        if (isRegularFile(path))
            return path;
    return std::nullopt;
}

std::vector<std::filesystem::path> MainAppLoginItem::processSearchPath()
{
    std::vector<std::filesystem::path> folders;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const auto folder = rest.substr(0, colon);
        // An empty or relative entry names the session's working folder, unknown here.
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        // A trailing colon leaves an empty rest, which ends the loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::filesystem::path MainAppLoginItem::entryPath() const
{
    return entry_;
}

MainAppLoginItem::Status MainAppLoginItem::status() const
{
    // The user's entry decides; without one, the system's.
    const auto system = systemEntryPath();
    const bool own = platform::exists(entry_);
    // When the user's entry exists but cannot be read, the result is notRegistered; the system
    // entry is not consulted then.
    auto text = own ? readFile(entry_, maxDesktopEntryBytes) : system ? readFile(*system, maxDesktopEntryBytes) : std::nullopt;
    if (!text)
        return Status::notRegistered;
    const auto entry = DesktopEntry::parse(*text);
    // A missing key is neither true nor false, so it leaves the entry active.
    if (entry.boolean("Hidden") == true || entry.boolean("X-GNOME-Autostart-enabled") == false)
        return Status::notRegistered;
    auto exec = entry.string("Exec");
    // A user entry without Exec inherits the system entry's Exec.
    if (!exec && own && system)
        if (auto below = readFile(*system, maxDesktopEntryBytes))
            exec = DesktopEntry::parse(*below).string("Exec");
    const auto program = DesktopEntry::execProgram(exec.value_or(std::string()));
    // enabled only when the Exec program still resolves through the search path.
    return ChildProcessRunner(searchPath_).find(program) ? Status::enabled : Status::notFound;
}

bool MainAppLoginItem::isHiddenEntry(std::string_view text)
{
    return DesktopEntry::parse(text).boolean("Hidden") == true;
}

std::string MainAppLoginItem::execValue(const std::filesystem::path& executable)
{
    const std::string& raw = executable.native();
    // A line break would end the Exec line and start another key.
    if (raw.empty() || raw.find_first_of("\n\r") != std::string::npos)
        throw PlatformError(loginItemDomain, EINVAL, "The application's path cannot be registered as a login item.");
    if (!isValidUtf8(raw))
        throw PlatformError(loginItemDomain, EILSEQ, "The application's path cannot be registered as a login item.");

    // Inside a quoted argument ", `, $ and \ take a backslash; then the value as a whole
    // escapes every backslash once more, and % doubles so it is no field code.
    std::string quoted = "\"";
    for (char c : raw) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    // Example: /opt/a$b% is first quoted as "/opt/a\$b%", then written as "/opt/a\\$b%%".
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

std::string MainAppLoginItem::launchCommand(const std::filesystem::path& executable) const
{
    const std::string name = executable.filename().native();
    // The bare name is used only when the search path resolves it to this very file; otherwise the
    // full path is used, quoted.
    if (isPlainName(name)) {
        const auto found = ChildProcessRunner(searchPath_).find(name);
        if (found && isSameFile(*found, executable))
            return name;
    }
    return execValue(executable);
}

void MainAppLoginItem::registerItem(const std::filesystem::path& executable, std::string_view name) const
{
    // Line breaks are dropped so the name cannot add lines to the entry.
    std::string cleanName;
    for (char c : name)
        if (c != '\n' && c != '\r')
            cleanName += c;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" + cleanName + "\n"
                       "Exec=" + launchCommand(executable) + "\n"
                       "X-GNOME-Autostart-enabled=true\n";
    writeEntry(entry_, text);
}

void MainAppLoginItem::unregisterItem() const
{
    const auto system = systemEntryPath();
    // Without a system entry the user's entry is simply deleted; a missing file counts as already
    // done.
    if (!system) {
        // The program's own entry: nothing of it stays behind.
        if (::unlink(entry_.c_str()) != 0 && errno != ENOENT)
            throw PlatformError(loginItemDomain, errno, std::string("Could not remove the login item: ") + std::strerror(errno));
        return;
    }
    // The system's entry is switched off for this user by an entry of the same name marked
    // hidden: the user's own, edited, or a copy of the system's.
    const bool own = platform::exists(entry_);
    // The user's entry is edited if present, else the system entry is copied.
    auto text = readFile(own ? entry_ : *system, maxDesktopEntryBytes);
    if (!text)
        throw PlatformError(loginItemDomain, EACCES, "Could not read the login item.");
    // Already hidden: nothing to write.
    if (own && isHiddenEntry(*text))
        return;
    writeEntry(entry_, DesktopEntry::withValue(*text, "Hidden", "true"));
}

}  // namespace ormelin::platform
