/*
 * Parses the text of a systemd unit file into the few facts the startup list needs. The text is
 * first joined into logical lines. It is then read section by section, keeping state only for
 * ExecStart in [Service], the [Install] keys and Unit in [Timer]; later assignments override
 * earlier ones, and an empty value clears them. firstWord splits the chosen command the way
 * systemd splits a command line, and read checks that the file is regular before parsing it.
 */
#include "platform/systemd_unit.h"

#include "platform/file_system.h"
#include "platform/text_trim.h"
#include "platform/utf8.h"

#include <algorithm>
#include <map>
#include <vector>

#include <sys/stat.h>

namespace ormelin::platform {

namespace {

constexpr std::string_view blanks = " \t\r";

// The logical lines of a unit file: a line ending in a backslash goes on with the next,
// the backslash and line break read as one blank.
std::vector<std::string> logicalLines(std::string_view text)
{
    std::vector<std::string> out;
    std::string pending;
    bool continuing = false;
    while (!text.empty()) {
        auto newline = text.find('\n');
        auto line = trimmed(text.substr(0, newline), blanks);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // A comment line met while continuing is dropped without ending the continuation, so "a
        // \", "# note", "b" gives "a  b".
        if (continuing && !line.empty() && (line.front() == '#' || line.front() == ';'))
            continue;  // comments inside a continued line are left out
        if (!line.empty() && line.back() == '\\') {
            pending.append(line.substr(0, line.size() - 1));
            pending += ' ';
            continuing = true;
            continue;
        }
        // An empty line also ends a continuation, because it does not end in a backslash.
        pending.append(line);
        out.push_back(std::move(pending));
        pending.clear();
        continuing = false;
    }
    // A file whose last line ends in a backslash still yields that unfinished logical line.
    if (!pending.empty())
        out.push_back(std::move(pending));
    return out;
}

}  // namespace

std::string SystemdUnit::firstWord(std::string_view commandLine)
{
    auto line = trimmed(commandLine, " \t");
    // Prefixes are taken off in any number and any order, so "-+/bin/x" gives /bin/x.
    while (!line.empty() && std::string_view("-@:+!").find(line.front()) != std::string_view::npos)
        line.remove_prefix(1);
    std::string word;
    char quote = 0;
    // Quotes are dropped, and a backslash keeps the next character literally; only an unquoted
    // blank ends the word, so '"/opt/my app" --x' gives '/opt/my app'.
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            break;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    return word;
}

std::optional<SystemdUnit> SystemdUnit::parse(std::string_view text)
{
    // A NUL byte or invalid UTF-8 rejects the whole text before any line is read.
    if (text.find('\0') != std::string_view::npos || !isValidUtf8(text))
        return std::nullopt;

    SystemdUnit unit;
    bool hasSection = false;
    std::string section;
    std::optional<std::string> firstCommand;
    bool wanted = false;
    bool required = false;
    std::map<std::string, bool, std::less<>> otherRules;  // key → holds a value
    for (const auto& line : logicalLines(text)) {
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // A header without its closing bracket is skipped, and the previous section stays in
            // force.
            if (line.back() != ']')
                continue;
            section = line.substr(1, line.size() - 2);
            hasSection = true;
            continue;
        }
        auto equals = line.find('=');
        // Lines without '=' and assignments before the first header are skipped.
        if (equals == std::string::npos || section.empty())
            continue;
        auto key = trimmed(std::string_view(line).substr(0, equals), blanks);
        auto value = trimmed(std::string_view(line).substr(equals + 1), blanks);
        if (section == "Service" && key == "ExecStart") {
            // Only the first ExecStart after the last empty one is kept: ExecStart=/a, ExecStart=,
            // ExecStart=/b, ExecStart=/c gives /b.
            if (value.empty())
                firstCommand.reset();
            else if (!firstCommand)
                firstCommand = std::string(value);
        } else if (section == "Install" && key == "WantedBy") {
            wanted = !value.empty();  // an empty assignment clears the list
        } else if (section == "Install" && key == "RequiredBy") {
            required = !value.empty();
        } else if (section == "Install"
                   && (key == "UpheldBy" || key == "Alias" || key == "Also" || key == "DefaultInstance")) {
            // The map keeps the last value of each key, so UpheldBy=x followed by UpheldBy= counts
            // as no rule.
            otherRules[std::string(key)] = !value.empty();
        } else if (section == "Timer" && key == "Unit") {
            if (value.empty())
                unit.timerUnit.reset();
            else
                unit.timerUnit = std::string(value);
        }
    }
    // Text without any header line, such as an empty file, is not a unit.
    if (!hasSection)
        return std::nullopt;
    unit.wantedByTarget = wanted || required;
    unit.hasInstallRules = unit.wantedByTarget
                           || std::any_of(otherRules.begin(), otherRules.end(), [](const auto& rule) { return rule.second; });
    if (firstCommand) {
        auto word = firstWord(*firstCommand);
        // A command made of prefixes only, such as "-", leaves program unset.
        if (!word.empty())
            unit.program = std::move(word);
    }
    return unit;
}

std::optional<SystemdUnit> SystemdUnit::read(const std::filesystem::path& file)
{
    struct ::stat st = {};
    // stat follows links, so a link to a regular file is read, while a link to a directory or
    // device gives nullopt.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    auto text = readFile(file, 1 << 20);
    return text ? parse(*text) : std::nullopt;
}

}  // namespace ormelin::platform
