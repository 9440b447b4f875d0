#include "support/trash_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace ormelin::test {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view suffix = ".trashinfo";

std::optional<std::string> percentDecoded(std::string_view encoded)
{
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out.push_back(encoded[i]);
            continue;
        }
        // Two hex digits must follow each "%": for "a%2" (size 3) at i=1, i+2 is 3, not below the
        // size, so the whole value is rejected.
        if (i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(encoded[i + 2])))
            return std::nullopt;
        // "%2F" yields the single byte 0x2F; any byte, including zero, can come out.
        out.push_back(char(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

// Only the shape is checked, not the ranges: "9999-99-99T99:99:99" passes.
bool isDate(std::string_view date)
{
    // YYYY-MM-DDThh:mm:ss
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    if (date.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool fits = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0 : date[i] == shape[i];
        if (!fits)
            return false;
    }
    return true;
}

// lstat, not stat, so a symbolic link whose target is gone still counts as present.
bool lexists(const fs::path& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<TrashInfoRecord> parseTrashInfo(std::string_view text)
{
    std::optional<std::string> path;
    std::optional<std::string> date;
    bool inGroup = false;
    bool first = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line with no newline ends at the text's end; pos then passes the size and the
        // loop stops.
        const auto end = std::min(text.find('\n', pos), text.size());
        const auto line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        // The first group must be "[Trash Info]"; a later group switches keys off until "[Trash
        // Info]" appears again.
        if (line.front() == '[') {
            if (first && line != "[Trash Info]")
                return std::nullopt;
            inGroup = line == "[Trash Info]";
            first = false;
            continue;
        }
        if (first)
            return std::nullopt;  // a key before the group
        if (!inGroup)
            continue;
        // Only the first Path and the first DeletionDate count; repeats are ignored, not rejected.
        if (line.starts_with("Path=") && !path) {
            path = percentDecoded(line.substr(5));
            if (!path)
                return std::nullopt;  // a broken escape
        } else if (line.starts_with("DeletionDate=") && !date) {
            // The date is checked only after the whole text is read, so a bad first DeletionDate
            // cannot be replaced by a later one.
            date = std::string(line.substr(13));
        }
    }
    // "Path=" with nothing after it decodes to an empty path and is rejected like a missing one.
    if (!path || path->empty() || !date || !isDate(*date))
        return std::nullopt;
    return TrashInfoRecord{.path = *path, .deletionDate = *date};
}

std::optional<TrashInfoRecord> readTrashInfo(const fs::path& file)
{
    // Binary mode hands the parser the file's bytes unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parseTrashInfo(text.str());
}

TrashListing listTrash(const fs::path& trashFolder)
{
    TrashListing listing;
    std::set<std::string> described;
    std::error_code ec;
    // A missing info/ folder sets ec, so the loop never runs and the listing has no entries.
    for (auto it = fs::directory_iterator(trashFolder / "info", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().native();
        // A name that is exactly ".trashinfo" has no item name and goes to others.
        if (name.size() <= suffix.size() || !name.ends_with(suffix)) {
            listing.others.push_back(name);
            continue;
        }
        // "a.txt.trashinfo" describes the item "a.txt".
        const std::string item = name.substr(0, name.size() - suffix.size());
        // Unparseable .trashinfo files still mark their item as described, so it is not also
        // reported as a stray.
        described.insert(item);
        listing.entries.push_back({.name = item,
                                   .info = readTrashInfo(it->path()),
                                   .itemExists = lexists(trashFolder / "files" / item)});
    }
    for (auto it = fs::directory_iterator(trashFolder / "files", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (!described.count(name))
            listing.strays.push_back(name);
    }
    // Sorting makes the result independent of the order the directory is read in.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    std::sort(listing.strays.begin(), listing.strays.end());
    std::sort(listing.others.begin(), listing.others.end());
    return listing;
}

}  // namespace ormelin::test
