#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormelin::platform {

// The ending of a desktop entry file's name.
inline constexpr std::string_view desktopEntrySuffix = ".desktop";
// The largest desktop entry file read: more than any real one holds.
inline constexpr std::size_t maxDesktopEntryBytes = 1 << 20;

// The "[Desktop Entry]" group of a freedesktop.org desktop entry file (.desktop), read from
// its text, and edits of one key in that text that keep every other line as it was.
class DesktopEntry {
public:
    // Reads the keys of the first "[Desktop Entry]" group (a key given twice: the last one).
    // Lines that are neither a group header, a "Key=Value" line, a comment nor blank are
    // passed over, and make the file not well formed. Other files of the same key-file
    // format (Flatpak metadata) are read by naming their group ("[Application]").
    static DesktopEntry parse(std::string_view text, std::string_view group = "[Desktop Entry]");

    // The text holds a "[Desktop Entry]" group, is valid UTF-8 and has no line that is none
    // of the kinds above: what a desktop session accepts.
    bool isWellFormed() const { return wellFormed_; }
    bool hasMainGroup() const { return hasMainGroup_; }

    // The value as written, blanks around it removed.
    std::optional<std::string> rawValue(std::string_view key) const;
    // A string value with its escapes (\s \n \t \r \\) undone.
    std::optional<std::string> string(std::string_view key) const;
    // A localised string: key[ll_CC], then key[ll], for each language in order ("pt-BR"
    // tries pt_BR, then pt), then the plain key.
    std::optional<std::string> localeString(std::string_view key, const std::vector<std::string>& languages) const;
    // "true" or "false"; anything else is no value.
    std::optional<bool> boolean(std::string_view key) const;
    // A ";"-separated list ("\;" stands for a ";" inside an item); empty items dropped.
    std::vector<std::string> list(std::string_view key) const;

    // The program of an Exec command line (its string escapes already undone): the first
    // argument, with the quoting of the Exec rules undone (double quotes around it, and a
    // backslash before " ` $ or a backslash inside them) and "%%" read as "%".
    static std::string execProgram(std::string_view exec);

    // The text with key=value in its "[Desktop Entry]" group: the first line of that key
    // takes the new value and any later ones are dropped; without one the line is added at
    // the end of the group; without the group, the group is added at the end.
    static std::string withValue(std::string_view text, std::string_view key, std::string_view value);
    // The text without any line of that key in its "[Desktop Entry]" group.
    static std::string withoutKey(std::string_view text, std::string_view key);

private:
    std::vector<std::pair<std::string, std::string>> values_;  // key (with any [locale]), raw value
    bool wellFormed_ = false;
    bool hasMainGroup_ = false;
};

// Replaces a file's contents in one step: the text goes to a new file in the same folder,
// which is then renamed over the path (a link at the path is replaced, not followed). The
// folder is created when missing; a new file gets mode 0644, an existing file keeps its
// mode. Returns 0, or the errno value of the step that failed (nothing is changed then).
int replaceFileContents(const std::filesystem::path& path, std::string_view text);

}  // namespace ormelin::platform
