/*
 * Reads dpkg's records below the environment's system root. parseStatus splits the status file
 * into blank-line-separated stanzas and fills one DpkgPackage per named stanza. read and
 * fromStatus wrap that list, and installed looks a package up in it. owners and files work
 * directly on the per-package .list files under info, without the status file, so they need no
 * DpkgDatabase.
 */
#include "platform/dpkg_database.h"

#include <charconv>

#include "platform/file_system.h"
#include "platform/text_trim.h"

namespace ormelin::platform {

namespace {

// Limits passed to readFile: 256 MiB for the status file, 64 MiB for each file list.
constexpr std::size_t maxStatusBytes = std::size_t(256) << 20;
constexpr std::size_t maxDpkgListBytes = std::size_t(64) << 20;

template <typename Visit>
void forEachLine(std::string_view text, Visit visit)
{
    // A text ending in \n yields no empty last line; an empty text yields none.
    while (!text.empty()) {
        const auto newline = text.find('\n');
        visit(text.substr(0, newline));
        if (newline == std::string_view::npos)
            break;
        text.remove_prefix(newline + 1);
    }
}

constexpr std::string_view listSuffix = ".list";

}  // namespace

std::string DpkgPackage::upstreamVersionOf(std::string_view version)
{
    // Debian policy: [epoch:]upstream_version[-debian_revision]. The epoch is digits only, so
    // a ":" later on belongs to the upstream version.
    if (const auto colon = version.find(':'); colon != std::string_view::npos && colon > 0 &&
                                                  version.substr(0, colon).find_first_not_of("0123456789") ==
                                                      std::string_view::npos)
        version.remove_prefix(colon + 1);
    // The last hyphen starts the revision, so "2.0-rc1-3" gives "2.0-rc1"; a version with no
    // hyphen, or only a leading one, is kept whole.
    if (const auto hyphen = version.rfind('-'); hyphen != std::string_view::npos && hyphen > 0)
        version = version.substr(0, hyphen);
    return std::string(version);
}

std::vector<DpkgPackage> DpkgDatabase::parseStatus(std::string_view text)
{
    std::vector<DpkgPackage> packages;
    DpkgPackage current;
    // Closes a stanza: a package without Source takes its own name, and a stanza without Package
    // is dropped. current is reset either way, since a moved-from string need not be empty.
    auto finish = [&] {
        if (current.source.empty())
            current.source = current.name;
        if (!current.name.empty())
            packages.push_back(std::move(current));
        current = DpkgPackage{};
    };
    forEachLine(text, [&](std::string_view line) {
        // A line of blanks ends the stanza; further blank lines in a row only call finish on an
        // empty stanza, which it drops.
        if (trimmed(line).empty()) {
            finish();
            return;
        }
        if (line.front() == ' ' || line.front() == '\t')
            return;  // a continuation of a multi-line field
        // Lines with no colon are ignored.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const auto field = line.substr(0, colon);
        const auto value = trimmed(line.substr(colon + 1));
        // Field names match case-sensitively, and a later line of the same field overwrites the
        // earlier. A malformed Installed-Size leaves the value unchanged, 0 by default. Source
        // keeps only the text before the first space.
        if (field == "Package")
            current.name = value;
        else if (field == "Architecture")
            current.architecture = value;
        else if (field == "Version")
            current.version = value;
        else if (field == "Status")
            current.status = value;
        else if (field == "Priority")
            current.priority = value;
        else if (field == "Essential")
            current.essential = value == "yes";
        else if (field == "Protected")
            current.protectedPackage = value == "yes";
        else if (field == "Installed-Size")
            std::from_chars(value.data(), value.data() + value.size(), current.installedSizeKiB);
        else if (field == "Source")
            current.source = value.substr(0, value.find(' '));  // "vlc (3.0.20-0+deb12u1)": the name
    });
    // The last stanza need not end with a blank line.
    finish();
    return packages;
}

DpkgDatabase DpkgDatabase::fromStatus(std::string_view statusText)
{
    DpkgDatabase database;
    database.packages_ = parseStatus(statusText);
    return database;
}

DpkgDatabase DpkgDatabase::read(const Environment& environment)
{
    const auto text = readFile(environment.systemPath("/var/lib/dpkg/status"), maxStatusBytes);
    // An unreadable status file gives an empty database, not an error.
    return fromStatus(text ? std::string_view(*text) : std::string_view());
}

const DpkgPackage* DpkgDatabase::installed(std::string_view qualifiedName) const
{
    // The first installed match in file order; a not-installed stanza of the same name is skipped.
    for (const auto& package : packages_)
        if (package.isInstalled() && package.answersTo(qualifiedName))
            return &package;
    return nullptr;
}

std::map<std::string, std::string, std::less<>> DpkgDatabase::owners(const Environment& environment,
                                                                     const std::set<std::string, std::less<>>& paths)
{
    std::map<std::string, std::string, std::less<>> found;
    // With no paths the info folder is not even listed.
    if (paths.empty())
        return found;
    for (const auto& entry : listDirectory(environment.systemPath("/var/lib/dpkg/info"))) {
        const auto name = entry.name();
        // Only non-directory entries named <something>.list; a bare ".list" is skipped.
        if (name.size() <= listSuffix.size() || !name.ends_with(listSuffix) || entry.type == FileType::directory)
            continue;
        const auto text = readFile(entry.path, maxDpkgListBytes);
        if (!text)
            continue;
        const auto package = name.substr(0, name.size() - listSuffix.size());
        forEachLine(*text, [&](std::string_view line) {
            // Lines must equal a path exactly. The first list that names a path keeps it; later
            // lists naming the same path do not replace it.
            if (auto it = paths.find(line); it != paths.end() && !found.contains(line))
                found.emplace(*it, package);
        });
        // Stops reading lists once every path has an owner.
        if (found.size() == paths.size())
            break;
    }
    return found;
}

std::set<std::string, std::less<>> DpkgDatabase::files(const Environment& environment, std::string_view owner)
{
    std::set<std::string, std::less<>> paths;
    // A list's name is a package name with an optional architecture: never a path.
    if (owner.empty() || owner.find('/') != std::string_view::npos || owner.front() == '.')
        return paths;
    const auto text =
        readFile(environment.systemPath("/var/lib/dpkg/info") / (std::string(owner) + std::string(listSuffix)), maxDpkgListBytes);
    if (!text)
        return paths;
    forEachLine(*text, [&](std::string_view line) {
        // Blank lines are skipped; each other line becomes one path, and the set merges
        // duplicates.
        if (!line.empty())
            paths.emplace(line);
    });
    return paths;
}

}  // namespace ormelin::platform
