#include "platform/main_app_login_item.h"

#include "platform/file_system.h"
#include "platform/platform_error.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ormelin::platform {

namespace {

const char* const domain = "MainAppLoginItem";

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto newline = text.find('\n');
        out.push_back(text.substr(0, newline));
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
    return out;
}

bool isGroupHeader(std::string_view line)
{
    line = trimmed(line);
    return !line.empty() && line.front() == '[';
}

// The key of a "Key=Value" line, or empty.
std::string_view keyOf(std::string_view line, std::string_view* value = nullptr)
{
    auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    if (value)
        *value = trimmed(line.substr(equals + 1));
    return trimmed(line.substr(0, equals));
}

void writeWhole(const std::filesystem::path& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        int err = errno;
        throw PlatformError(domain, err, std::string("Could not write the login item: ") + std::strerror(err));
    }
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            throw PlatformError(domain, err, std::string("Could not write the login item: ") + std::strerror(err));
        }
        done += std::size_t(n);
    }
    if (::close(fd) != 0) {
        int err = errno;
        throw PlatformError(domain, err, std::string("Could not write the login item: ") + std::strerror(err));
    }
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
    bool inMainGroup = false;
    bool hidden = false;
    for (auto line : lines(text)) {
        if (isGroupHeader(line)) {
            inMainGroup = trimmed(line) == "[Desktop Entry]";
            continue;
        }
        std::string_view value;
        if (inMainGroup && keyOf(line, &value) == "Hidden")
            hidden = value == "true";
    }
    return hidden;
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
    writeWhole(entry_, text);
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

    std::string out;
    bool inMainGroup = false;
    bool written = false;
    for (auto line : lines(*text)) {
        if (isGroupHeader(line)) {
            if (inMainGroup && !written) {
                out += "Hidden=true\n";
                written = true;
            }
            inMainGroup = trimmed(line) == "[Desktop Entry]";
            out.append(line);
            out += '\n';
            continue;
        }
        if (inMainGroup && keyOf(line) == "Hidden") {
            if (!written)
                out += "Hidden=true\n";
            written = true;
            continue;
        }
        out.append(line);
        out += '\n';
    }
    if (!written) {
        if (!inMainGroup)
            out += "[Desktop Entry]\n";
        out += "Hidden=true\n";
    }
    writeWhole(entry_, out);
}

}  // namespace ormelin::platform
