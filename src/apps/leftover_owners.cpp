#include "apps/leftover_owners.h"

#include <QFile>

#include "apps/leftover_listing.h"
#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "platform/flatpak_apps.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

QString lowerCaseName(const std::filesystem::path& name)
{
    return platform::decodedName(name).toLower();
}

namespace {

// The file name of an entry's program: "vim" for "vim" and for "/usr/bin/vim".
std::string programFileName(const std::string& program)
{
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// The path a package installed an entry under, when the entry lies below the system root.
std::string entryInstalledPath(const platform::Environment& environment, const fs::path& entry)
{
    const auto relative = entry.lexically_relative(environment.systemRoot);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return "/" + relative.native();
}

}  // namespace

void LeftoverOwners::add(const Owner& owner)
{
    for (const auto& name : owner.names)
        claim(name, owner.claimant);
}

void LeftoverOwners::claim(const QString& name, const std::string& claimant)
{
    if (!name.isEmpty())
        claimants_[name.toLower()].insert(claimant);
}

std::string LeftoverOwners::packageClaimant(const platform::DpkgDatabase& database, const std::string& package)
{
    const auto* record = database.installed(package);
    const auto name = package.substr(0, package.find(':'));
    return "package:" + (record && !record->source.empty() ? record->source : name);
}

std::vector<fs::path> LeftoverOwners::entryFolders(const platform::Environment& environment)
{
    return {environment.dataHome / "applications",
            environment.systemPath("/usr/local/share/applications"),
            environment.systemPath("/usr/share/applications"),
            environment.dataHome / "flatpak/exports/share/applications",
            environment.systemPath("/var/lib/flatpak/exports/share/applications")};
}

void LeftoverOwners::claimSystem(const platform::Environment& environment, const platform::DpkgDatabase& database,
                                 const std::vector<platform::ApplicationEntry>& entries,
                                 const std::map<std::string, std::string, std::less<>>& entryOwners)
{
    for (const auto& package : database.packages())
        if (package.isInstalled())
            claim(lowerCaseName(package.name), "package:" + (package.source.empty() ? package.name : package.source));

    // Who claimed a name of the form "flatpak:<id>" or "appimage:<path>" so far.
    std::set<std::string> known;
    for (const auto& [name, claimants] : claimants_)
        known.insert(claimants.begin(), claimants.end());
    auto startedApplication = [&](const platform::ApplicationEntry& entry) -> std::string {
        for (const auto& program : {entry.program, entry.tryExec})
            if (!program.empty() && known.contains("appimage:" + program))
                return "appimage:" + program;
        // A Flatpak exports its entries under its id ("org.example.App.desktop",
        // "org.example.App.Helper.desktop").
        for (auto id = entry.id;;) {
            if (known.contains("flatpak:" + id))
                return "flatpak:" + id;
            const auto dot = id.rfind('.');
            if (dot == std::string::npos)
                return {};
            id.resize(dot);
        }
    };

    auto claimEntry = [&](const platform::ApplicationEntry& entry, const std::string& claimant) {
        const QString id = lowerCaseName(entry.id);
        claim(id, claimant);
        if (const auto dot = id.lastIndexOf(QLatin1Char('.')); dot >= 0)
            claim(id.mid(dot + 1), claimant);
        for (const auto& program : {entry.program, entry.tryExec})
            if (!program.empty())
                claim(lowerCaseName(programFileName(program)), claimant);
    };

    // Entries of a package, a Flatpak or an AppImage first; an entry of no one (a user's copy
    // that overrides one of them) then counts for whoever has an entry of its id.
    std::map<std::string, std::string> claimantOfId;
    std::vector<const platform::ApplicationEntry*> unowned;
    for (const auto& entry : entries) {
        std::string claimant;
        if (const auto path = entryInstalledPath(environment, entry.path); !path.empty())
            if (auto owner = entryOwners.find(path); owner != entryOwners.end())
                claimant = packageClaimant(database, owner->second);
        if (claimant.empty())
            claimant = startedApplication(entry);
        if (claimant.empty()) {
            unowned.push_back(&entry);
            continue;
        }
        claimantOfId.emplace(entry.id, claimant);
        claimEntry(entry, claimant);
    }
    for (const auto* entry : unowned) {
        const auto it = claimantOfId.find(entry->id);
        claimEntry(*entry, it != claimantOfId.end() ? it->second : "entry:" + entry->path.native());
    }
}

LeftoverOwners LeftoverOwners::ofSystem(const platform::Environment& environment)
{
    LeftoverOwners owners;
    // Both installations' apps, also one whose deployment cannot be read.
    for (const auto& folder : {environment.dataHome / "flatpak/app", environment.systemPath("/var/lib/flatpak/app")})
        for (const auto& app : platform::listDirectory(folder, {.skipHidden = true}))
            if (platform::isValidFlatpakId(app.name()))
                owners.claim(lowerCaseName(app.name()), "flatpak:" + app.name());

    std::vector<platform::ApplicationEntry> entries;
    for (const auto& folder : entryFolders(environment))
        for (auto& entry : platform::applicationEntries({folder}, environment.preferredLanguages))
            entries.push_back(std::move(entry));
    // Whose each entry is does not matter to whether its names are claimed: dpkg's file
    // lists are not read.
    owners.claimSystem(environment, platform::DpkgDatabase::read(environment), entries, {});
    return owners;
}

bool LeftoverOwners::owns(const Owner& owner, const QString& lowerName) const
{
    if (!owner.names.contains(lowerName))
        return false;
    if (perceivedLength(lowerName) < shortestName && !owner.shortNames.contains(lowerName))
        return false;
    const auto it = claimants_.find(lowerName);
    if (it == claimants_.end())
        return true;
    return it->second.size() == 1 && *it->second.begin() == owner.claimant;
}

}  // namespace ormelin::apps
