#include "platform/main_app_login_item.h"

#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

namespace ormelin::platform {

namespace {

const char* const domain = "MainAppLoginItem";

void writeEntry(const std::filesystem::path& path, const std::string& text)
{
    if (int error = replaceFileContents(path, text))
        throw PlatformError(domain, error, std::string("Could not write the login item: ") + std::strerror(error));
}

}  // namespace

MainAppLoginItem::MainAppLoginItem(const Environment& environment, std::string bundleIdentifier)
    : entry_(environment.configHome / "autostart" / (bundleIdentifier + ".desktop"))
{
}

std::filesystem::path MainAppLoginItem::entryPath() const
{
    return entry_;
}

MainAppLoginItem::Status MainAppLoginItem::status() const
{
    auto text = readFile(entry_, 1 << 20);
    if (!text)
        return Status::notRegistered;
    return isHiddenEntry(*text) ? Status::notRegistered : Status::enabled;
}

bool MainAppLoginItem::isHiddenEntry(std::string_view text)
{
    return DesktopEntry::parse(text).boolean("Hidden") == true;
}

std::string MainAppLoginItem::execValue(const std::filesystem::path& executable)
{
    const std::string& raw = executable.native();
    if (raw.empty() || raw.find_first_of("\n\r") != std::string::npos)
        throw PlatformError(domain, EINVAL, "The application's path cannot be registered as a login item.");
    QByteArray bytes(raw.data(), qsizetype(raw.size()));
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        throw PlatformError(domain, EILSEQ, "The application's path cannot be registered as a login item.");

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

void MainAppLoginItem::registerItem(const std::filesystem::path& executable, std::string_view name) const
{
    std::string cleanName;
    for (char c : name)
        if (c != '\n' && c != '\r')
            cleanName += c;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=" + cleanName + "\n"
                       "Exec=" + execValue(executable) + "\n"
                       "X-GNOME-Autostart-enabled=true\n";
    writeEntry(entry_, text);
}

void MainAppLoginItem::unregisterItem() const
{
    auto text = readFile(entry_, 1 << 20);
    if (!text) {
        if (!platform::exists(entry_))
            return;
        throw PlatformError(domain, EACCES, "Could not read the login item.");
    }
    if (isHiddenEntry(*text))
        return;
    writeEntry(entry_, DesktopEntry::withValue(*text, "Hidden", "true"));
}

}  // namespace ormelin::platform
