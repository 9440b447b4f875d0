/*
 * Reads the xdg-user-dirs file into a map from the name inside each XDG_<NAME>_DIR key to an
 * absolute folder, then answers lookups from that map. read passes readFile a limit of 64 << 10
 * bytes and hands the text, or an empty view, to parse. parse splits the text into lines, skips
 * comments and malformed lines, unquotes each value and resolves a leading $HOME against the given
 * home. A later line for the same name replaces an earlier one. folder compares folders after
 * lexical normalisation, so "$HOME/" counts as home itself.
 */
#include "platform/user_folders.h"

#include "platform/file_system.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

namespace fs = std::filesystem;

// The text between the quotes of a value, its escapes undone; nothing when the line's value
// is not one quoted string.
std::optional<std::string> unquoted(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
            if (c != '"' && c != '\\' && c != '$' && c != '`')
                text.push_back('\\');
        } else if (c == '"') {
            return std::nullopt;  // a quote that ends the string before the line does
        }
        text.push_back(c);
    }
    return text;
}

// The path without "." and ".." steps and without a final "/", for comparing folders.
fs::path plain(const fs::path& folder)
{
    std::string text = folder.lexically_normal().native();
    // A lone "/" is kept so that the root still compares equal to itself.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

UserFolders UserFolders::read(const Environment& environment)
{
    const auto text = readFile(environment.configHome / "user-dirs.dirs", 64 << 10);
    return parse(text ? std::string_view(*text) : std::string_view(), environment.home);
}

UserFolders UserFolders::parse(std::string_view text, const fs::path& home)
{
    UserFolders folders;
    folders.home_ = home;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const auto line = trimmed(text.substr(0, newline));
        // npos marks a last line with no newline; removing the whole rest ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const auto equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos)
            continue;
        const auto key = line.substr(0, equals);
        // The size limit rejects "XDG_DIR", where prefix and suffix overlap, and "XDG__DIR", whose
        // name would be empty.
        if (!key.starts_with("XDG_") || !key.ends_with("_DIR") || key.size() <= 8)
            continue;
        auto value = unquoted(line.substr(equals + 1));
        if (!value)
            continue;
        fs::path folder;
        // "$HOME" must end the value or be followed by "/", so "$HOMEX/a" falls through to the
        // skip below. The leading slashes of the rest are dropped because appending a path that
        // starts with "/" would replace home: "$HOME//Videos" gives home/Videos, and "$HOME/"
        // gives home itself.
        if (value->starts_with("$HOME") && (value->size() == 5 || (*value)[5] == '/')) {
            const auto rest = std::string_view(*value).substr(5);
            const auto relative = rest.substr(std::min(rest.find_first_not_of('/'), rest.size()));
            folder = relative.empty() ? home : home / fs::path(std::string(relative));
        } else if (value->starts_with('/')) {
            folder = fs::path(*value);
        } else {
            continue;
        }
        // The name lies between the 4-character prefix and the 4-character suffix: XDG_VIDEOS_DIR
        // gives VIDEOS.
        folders.folders_.insert_or_assign(std::string(key.substr(4, key.size() - 8)), std::move(folder));
    }
    return folders;
}

std::optional<fs::path> UserFolders::folder(std::string_view name, std::string_view fallback) const
{
    const auto found = folders_.find(name);
    // The fallback is returned as joined, not normalised.
    if (found == folders_.end())
        return home_ / fs::path(std::string(fallback));
    if (plain(found->second) == plain(home_))
        return std::nullopt;
    return plain(found->second);
}

}  // namespace ormelin::platform
