/*
 * Reads the application desktop entries of a list of folders and resolves the program an entry
 * starts. applicationEntries walks each folder, turns each ".desktop" file's relative path into an
 * id and parses the first file of each id through readEntry. execProgram pulls the program out of
 * an Exec line via leadingWords, and findSystemProgram looks that program up below the
 * environment's system root.
 */
#include "platform/application_entries.h"

#include <set>

#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/walker.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

bool isAssignment(std::string_view word)
{
    const auto equals = word.find('=');
    // The "=" must not be the first character, so "=x" is not treated as an assignment.
    return equals != std::string_view::npos && equals > 0;
}

// The words of an Exec line up to the first that is a program, quoting undone: a word in
// double quotes keeps its blanks, and inside quotes a backslash keeps the next character.
std::vector<std::string> leadingWords(std::string_view exec, std::size_t limit)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < exec.size() && words.size() < limit) {
        while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t'))
            ++i;
        if (i == exec.size())
            break;
        std::string word;
        if (exec[i] == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size())
                    ++i;
                word += exec[i];
            }
            // Steps past the closing quote; when the quote is missing, i ends past the end and the
            // outer loop stops.
            ++i;  // the closing quote
        } else {
            for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i)
                word += exec[i];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<ApplicationEntry> readEntry(const fs::path& path, std::string id,
                                          const std::vector<std::string>& preferredLanguages)
{
    // The time first: reading the entry could set it.
    const auto info = fileInfo(path);
    // fileInfo is called before this read so the recorded access time cannot be one set by opening
    // the file.
    const auto text = readFile(path, maxDesktopEntryBytes, /*keepAccessTime=*/true);
    if (!text)
        return std::nullopt;
    const auto entry = DesktopEntry::parse(*text);
    if (!entry.hasMainGroup() || entry.string("Type") != "Application")
        return std::nullopt;
    ApplicationEntry out;
    out.id = std::move(id);
    out.path = path;
    out.name = entry.localeString("Name", preferredLanguages).value_or(std::string());
    out.program = execProgram(entry.string("Exec").value_or(std::string()));
    out.tryExec = entry.string("TryExec").value_or(std::string());
    out.icon = entry.string("Icon").value_or(std::string());
    // A missing or unparsable key is not true, so an entry without NoDisplay or Hidden is shown.
    out.isShown = entry.boolean("NoDisplay") != true && entry.boolean("Hidden") != true;
    // A zero time point is taken as no known access time and leaves accessed empty.
    if (info && info->accessed != std::chrono::system_clock::time_point{})
        out.accessed = info->accessed;
    return out;
}

}  // namespace

std::string execProgram(std::string_view exec)
{
    // "env" and its assignments come before the program ("env LANG=C foo %U").
    for (auto& word : leadingWords(exec, 16)) {
        if (word == "env" || isAssignment(word))
            continue;
        return word;
    }
    return {};
}

std::vector<ApplicationEntry> applicationEntries(const std::vector<fs::path>& folders,
                                                 const std::vector<std::string>& preferredLanguages)
{
    std::vector<ApplicationEntry> entries;
    std::set<std::string> seen;
    WalkOptions options;
    options.maxDepth = 3;
    options.keepAccessTimes = true;
    for (const auto& folder : folders) {
        walk(folder, options, [&](const WalkEntry& item) {
            if (item.info.isDirectory() || !item.name.ends_with(desktopEntrySuffix))
                return WalkAction::proceed;
            // A file at "kde4/kate.desktop" below the folder gets the id "kde4-kate".
            auto id = item.path.lexically_relative(folder).native();
            id.resize(id.size() - desktopEntrySuffix.size());
            for (auto& c : id)
                if (c == '/')
                    c = '-';
            if (seen.contains(id))
                return WalkAction::proceed;
            // The id is marked as seen before the file is read, so a file with the same id in a
            // later folder is not read even when this one is passed over.
            seen.insert(id);
            if (auto entry = readEntry(item.path, std::move(id), preferredLanguages))
                entries.push_back(std::move(*entry));
            return WalkAction::proceed;
        });
    }
    return entries;
}

std::optional<fs::path> findSystemProgram(const Environment& environment, std::string_view program)
{
    if (program.empty())
        return std::nullopt;
    // An absolute program is resolved below the environment's system root rather than taken as an
    // absolute host path.
    if (program.front() == '/') {
        auto path = environment.systemPath(program);
        return platform::exists(path) ? std::optional(path) : std::nullopt;
    }
    // A relative path containing "/" is neither resolved nor searched.
    if (program.find('/') != std::string_view::npos)
        return std::nullopt;
    static const char* const folders[] = {"/usr/local/bin", "/usr/bin",       "/bin",     "/usr/local/games",
                                          "/usr/games",     "/usr/local/sbin", "/usr/sbin", "/sbin"};
    // The folders are tried in the order listed, so a program in /usr/local/bin is found before
    // one of the same name in /usr/bin.
    for (const char* folder : folders) {
        auto path = environment.systemPath(folder) / fs::path(std::string(program));
        if (platform::exists(path))
            return path;
    }
    return std::nullopt;
}

}  // namespace ormelin::platform
