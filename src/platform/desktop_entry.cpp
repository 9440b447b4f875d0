/*
 * Reads and edits freedesktop key files. parse() splits the text into lines and keeps the
 * key-value pairs of the first matching group. The accessors read those pairs back, last
 * occurrence first, undoing escapes as each value kind needs. withValue and withoutKey work on the
 * raw text through rewriteKey, keeping every line but those of the edited key. replaceFileContents
 * writes such a text through an unnamed temporary file that is linked and renamed over the target,
 * or overwrites in place where unnamed files are unsupported.
 */
#include "platform/desktop_entry.h"

#include "platform/text_trim.h"
#include "platform/utf8.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::platform {

namespace {

constexpr std::string_view mainGroup = "[Desktop Entry]";
// Blanks trimmed from line ends; the \r covers files with CRLF line endings.
constexpr std::string_view lineBlanks = " \t\r";

// Splits on \n: a text ending in \n yields no empty last line, and an empty text yields no lines
// at all.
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

// Any line starting with '[' after trimming counts as a header, even without a closing ']'.
bool isGroupHeader(std::string_view line)
{
    line = trimmed(line, lineBlanks);
    return !line.empty() && line.front() == '[';
}

// The key of a "Key=Value" line (empty when there is none) and, when asked, its value.
std::string_view keyOf(std::string_view line, std::string_view* value = nullptr)
{
    // A line with no '=' has an empty key, and *value is left untouched.
    auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    if (value)
        *value = trimmed(line.substr(equals + 1), lineBlanks);
    return trimmed(line.substr(0, equals), lineBlanks);
}

std::string unescaped(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A lone trailing backslash is kept as it is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        switch (raw[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps both the backslash and the character.
        default:
            out += '\\';
            out += raw[i];
        }
    }
    return out;
}

// Rewrites the main group's lines of one key: each is replaced by `replacement` the first
// time (nothing when it is empty) and dropped afterwards.
std::string rewriteKey(std::string_view text, std::string_view key, const std::string& replacement)
{
    std::string out;
    bool inMain = false;
    bool seenMain = false;
    // With an empty replacement, written starts true, so matching lines are only dropped and
    // nothing is appended.
    bool written = replacement.empty();
    for (auto line : lines(text)) {
        if (isGroupHeader(line)) {
            // Leaving the main group before any line of the key: the replacement goes at the
            // group's end, just before the next header.
            if (inMain && !written) {
                out += replacement;
                written = true;
            }
            // Only the first [Desktop Entry] header opens the main group; a later one is treated
            // like any other group.
            inMain = !seenMain && trimmed(line, lineBlanks) == mainGroup;
            seenMain = seenMain || inMain;
            out.append(line);
            out += '\n';
            continue;
        }
        if (inMain && keyOf(line) == key) {
            if (!written)
                out += replacement;
            written = true;
            continue;
        }
        out.append(line);
        out += '\n';
    }
    // Reached only when the main group came last or was absent; when absent, a new group header is
    // appended first.
    if (!written) {
        if (!inMain)
            out += std::string(mainGroup) + "\n";
        out += replacement;
    }
    return out;
}

std::string temporaryName(const std::filesystem::path& path)
{
    // The counter keeps names distinct between calls within this process, and the pid keeps them
    // distinct between processes writing in the same folder.
    static std::atomic<unsigned> counter{0};
    return "." + path.filename().native() + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

int writeAll(int fd, std::string_view text)
{
    // Loops over short writes and retries on EINTR; returns 0, or the errno of the failing write.
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(std::size_t(n));
    }
    return 0;
}

// Where the file system has no unnamed temporary files: writes over a regular file in place.
int overwriteInPlace(const std::filesystem::path& path, std::string_view text, mode_t mode)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return errno == ELOOP ? EOPNOTSUPP : errno;
    int error = writeAll(fd, text);
    // A close failure is reported only when writing succeeded, so the first error wins.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

DesktopEntry DesktopEntry::parse(std::string_view text, std::string_view group)
{
    DesktopEntry entry;
    // UTF-8 validity is checked once on the whole text; the loop can only clear clean further.
    bool clean = isValidUtf8(text);
    bool inMain = false;
    bool inAnyGroup = false;
    for (auto line : lines(text)) {
        auto content = trimmed(line, lineBlanks);
        // Blank and comment lines are skipped before the header test, so they never affect
        // well-formedness.
        if (content.empty() || content.front() == '#')
            continue;
        if (content.front() == '[') {
            // A header without a closing ']' still switches groups but marks the text not well
            // formed.
            clean = clean && content.back() == ']';
            // Compared with the trimmed line, so " [Desktop Entry] " matches; only the first
            // matching header opens the group that is read.
            inMain = !entry.hasMainGroup_ && content == group;
            entry.hasMainGroup_ = entry.hasMainGroup_ || inMain;
            inAnyGroup = true;
            continue;
        }
        std::string_view value;
        auto key = keyOf(line, &value);
        // Lines with no key, or key lines before any header, are dropped and make the text not
        // well formed.
        if (key.empty() || !inAnyGroup) {
            clean = false;
            continue;
        }
        // Keys are stored raw, in file order and with duplicates; rawValue searches backwards, so
        // the last one wins.
        if (inMain)
            entry.values_.emplace_back(std::string(key), std::string(value));
    }
    entry.wellFormed_ = clean && entry.hasMainGroup_;
    return entry;
}

std::optional<std::string> DesktopEntry::rawValue(std::string_view key) const
{
    for (auto it = values_.rbegin(); it != values_.rend(); ++it)
        if (it->first == key)
            return it->second;
    return std::nullopt;
}

std::optional<std::string> DesktopEntry::string(std::string_view key) const
{
    auto raw = rawValue(key);
    return raw ? std::optional<std::string>(unescaped(*raw)) : std::nullopt;
}

std::optional<std::string> DesktopEntry::localeString(std::string_view key,
                                                      const std::vector<std::string>& languages) const
{
    for (const auto& language : languages) {
        // "pt-BR" becomes pt_BR, giving candidates key[pt_BR] and key[pt]; a language without '_'
        // gives one candidate.
        std::string locale = language;
        for (auto& c : locale)
            if (c == '-')
                c = '_';
        std::vector<std::string> candidates{locale};
        if (auto underscore = locale.find('_'); underscore != std::string::npos)
            candidates.push_back(locale.substr(0, underscore));
        for (const auto& candidate : candidates)
            if (auto value = string(std::string(key) + "[" + candidate + "]"))
                return value;
    }
    // The plain key applies only after every language has failed.
    return string(key);
}

std::string DesktopEntry::execProgram(std::string_view exec)
{
    std::string word;
    bool quoted = false;
    // Leading blanks are skipped; for an all-blank exec, i is npos, the loop does not run and the
    // word is empty.
    std::size_t i = exec.find_first_not_of(" \t");
    for (; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            word += exec[++i];  // "%%" is a literal "%", quoted or not
            continue;
        }
        // Inside quotes a blank is part of the word; the closing quote only ends quoting, and the
        // word goes on after it, so a"b c"d reads as ab cd.
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size() && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos)
                word += exec[++i];
            else
                word += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // An unquoted blank ends the first argument; the rest of the line is ignored.
            break;
        } else {
            word += c;
        }
    }
    return word;
}

std::optional<bool> DesktopEntry::boolean(std::string_view key) const
{
    auto raw = rawValue(key);
    // Exact, case-sensitive match; a missing key compares unequal to both texts.
    if (raw == "true")
        return true;
    if (raw == "false")
        return false;
    return std::nullopt;
}

std::vector<std::string> DesktopEntry::list(std::string_view key) const
{
    std::vector<std::string> out;
    auto raw = rawValue(key);
    if (!raw)
        return out;
    std::string item;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        char c = (*raw)[i];
        // "\;" is resolved before the item is unescaped, so it survives as ';' inside the item.
        if (c == '\\' && i + 1 < raw->size() && (*raw)[i + 1] == ';') {
            item += ';';
            ++i;
        } else if (c == ';') {
            // Empty items, as in "a;;b" or after a trailing ';', are dropped.
            if (!item.empty())
                out.push_back(unescaped(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        out.push_back(unescaped(item));
    return out;
}

std::string DesktopEntry::withValue(std::string_view text, std::string_view key, std::string_view value)
{
    // The new line is written as given: the value is not escaped here.
    return rewriteKey(text, key, std::string(key) + "=" + std::string(value) + "\n");
}

std::string DesktopEntry::withoutKey(std::string_view text, std::string_view key)
{
    return rewriteKey(text, key, {});
}

int replaceFileContents(const std::filesystem::path& path, std::string_view text)
{
    const auto folder = path.parent_path();
    std::error_code ec;
    // An already existing folder is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return ec.value();

    mode_t mode = 0644;
    struct ::stat st = {};
    // lstat does not follow a symbolic link at the path, so a link, like a missing file, gets
    // 0644.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;

    // An unnamed file gets a name only once it is whole, so a failure leaves nothing behind.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // These errno values are taken as no O_TMPFILE support; any other failure is returned as it
    // is.
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return overwriteInPlace(path, text, mode);
        return errno;
    }
    int error = writeAll(fd, text);
    // fchmod sets the mode exactly, since the mode given to open is reduced by the umask.
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    // fsync runs before the file gets a name, so its contents are flushed before it replaces the
    // target.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error == 0) {
        // An O_TMPFILE file is given a name by linking its /proc/self/fd entry with
        // AT_SYMLINK_FOLLOW.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        auto temporary = folder / temporaryName(path);
        // Linking under a temporary name and then renaming replaces the target in one step; rename
        // replaces a link at the path, not what it points to.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
            error = errno;
        else if (::rename(temporary.c_str(), path.c_str()) != 0)
            error = errno;
    }
    ::close(fd);
    // The descriptor is closed on every path once open succeeded; a close error here is not
    // reported.
    return error;
}

}  // namespace ormelin::platform
