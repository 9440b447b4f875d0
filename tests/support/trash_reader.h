#pragma once

// A freedesktop.org Trash reader of the tests' own, written from the format and strict
// about it, to read a Trash back as another program would list and restore it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ormelin::test {

// What a .trashinfo says: the original path (decoded bytes) and the deletion date.
struct TrashInfoRecord {
    std::string path;
    std::string deletionDate;  // YYYY-MM-DDThh:mm:ss
};

// Parses the text of a .trashinfo: a "[Trash Info]" group first, a Path key whose value is
// percent-encoded (every "%" followed by two hex digits) and a DeletionDate key in the form
// YYYY-MM-DDThh:mm:ss. nullopt when anything of that is missing or malformed.
std::optional<TrashInfoRecord> parseTrashInfo(std::string_view text);
// The same for a file; nullopt when it cannot be read.
std::optional<TrashInfoRecord> readTrashInfo(const std::filesystem::path& file);

// A Trash folder as a listing program sees it.
struct TrashListing {
    struct Entry {
        std::string name;                     // in files/ (the .trashinfo without its suffix)
        std::optional<TrashInfoRecord> info;  // nullopt: the .trashinfo cannot be parsed
        bool itemExists = false;              // files/<name> is there (a link counts as itself)
        // Listed, parseable and restorable: its information names a path and a date, and
        // its item is there.
        bool restorable() const { return info && !info->path.empty() && itemExists; }
    };
    std::vector<Entry> entries;       // one per info/*.trashinfo
    std::vector<std::string> strays;  // entries of files/ without information
    std::vector<std::string> others;  // entries of info/ that are not .trashinfo files
};
TrashListing listTrash(const std::filesystem::path& trashFolder);

}  // namespace ormelin::test
