/*
 * Recognizes two fixed AppleScript statement forms, emptying the Finder's trash and "do shell
 * script" with an optional administrator suffix, and builds the administrator form from a command
 * line. The parser unescapes the string literal character by character and accepts nothing after
 * it but the exact suffix.
 */
#include "platform/apple_script.h"

#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

constexpr std::string_view shellScriptPrefix = "do shell script \"";
constexpr std::string_view administratorSuffix = " with administrator privileges";
constexpr std::string_view emptyTrash = "tell application \"Finder\" to empty trash";

}  // namespace

std::optional<AppleScriptStatement> parseAppleScript(std::string_view source)
{
    source = trimmed(source);
    // The trash statement must match exactly after trimming, spacing and letter case included.
    if (source == emptyTrash)
        return EmptyTrashStatement{};
    if (!source.starts_with(shellScriptPrefix))
        return std::nullopt;
    source.remove_prefix(shellScriptPrefix.size());

    ShellScriptStatement statement;
    std::size_t i = 0;
    bool closed = false;
    for (; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '"') {
            closed = true;
            ++i;
            break;
        }
        if (c != '\\') {
            statement.commandLine.push_back(c);
            continue;
        }
        // A backslash as the last character leaves the literal unterminated, so the source is
        // refused.
        if (++i == source.size())
            return std::nullopt;
        switch (source[i]) {
        case '"': statement.commandLine.push_back('"'); break;
        case '\\': statement.commandLine.push_back('\\'); break;
        case 'n': statement.commandLine.push_back('\n'); break;
        case 'r': statement.commandLine.push_back('\r'); break;
        case 't': statement.commandLine.push_back('\t'); break;
        default: return std::nullopt;
        }
    }
    if (!closed)
        return std::nullopt;
    const auto rest = source.substr(i);
    // The text after the closing quote must be empty or exactly the suffix with its single leading
    // space; any other spacing or wording gives nullopt.
    if (rest == administratorSuffix)
        statement.withAdministratorPrivileges = true;
    else if (!rest.empty())
        return std::nullopt;
    return statement;
}

std::string administratorShellScript(std::string_view commandLine)
{
    std::string escaped;
    // Only quotes are escaped; each other character, backslashes included, is copied unchanged.
    for (char c : commandLine) {
        if (c == '"')
            escaped += "\\\"";
        else
            escaped.push_back(c);
    }
    return std::string(shellScriptPrefix) + escaped + "\"" + std::string(administratorSuffix);
}

}  // namespace ormelin::platform
