#pragma once

#include <QString>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/application_entries.h"
#include "platform/dpkg_database.h"
#include "platform/environment.h"

namespace ormelin::apps {

// A name as ownership compares it: decoded, letter case aside.
QString lowerCaseName(const std::filesystem::path& name);

// Who names what among the entries of the XDG folders. A leftover belongs to an application
// only by a name the application owns (its Flatpak id, a desktop file id of its, its
// program's file name or its package's name), compared whole with the entry's name, letter
// case aside: never a part of a name. A name that someone else names too (another
// application or package, or any desktop entry of the system as its own) belongs to no one,
// and a name shorter than four characters only to the package it is the name of, or whose
// program it names. Missing a leftover is acceptable; taking someone else's folder is not.
class LeftoverOwners {
public:
    static constexpr int shortestName = 4;  // characters (as a reader counts them)

    // One application as its names stand for it.
    struct Owner {
        // Who the names stand for: "package:<source package>" (packages built from one
        // source are one owner), "flatpak:<id>" or "appimage:<path>".
        std::string claimant;
        std::set<QString> names;       // lower case
        std::set<QString> shortNames;  // those under four characters it may still match
    };

    // The names of an owner become its claims.
    void add(const Owner& owner);
    // One name (any case) claimed by one claimant.
    void claim(const QString& name, const std::string& claimant);

    // Claims what the system names: every installed package's name (for its source package),
    // and for every desktop entry its id, the id's last dotted piece and the file names of
    // its program and TryExec, for the package that installed it (`entryOwners`, by the path
    // the package installed it under), else the Flatpak or AppImage added before that it
    // starts, else for the entry itself.
    void claimSystem(const platform::Environment& environment, const platform::DpkgDatabase& database,
                     const std::vector<platform::ApplicationEntry>& entries,
                     const std::map<std::string, std::string, std::less<>>& entryOwners);

    // Everything the system names, read afresh: the packages, every desktop entry and the
    // ids of both Flatpak installations (deployed or not). Whose each name is is not worked
    // out: this answers isClaimed only.
    static LeftoverOwners ofSystem(const platform::Environment& environment);

    // The folders holding the system's desktop entries: the user's, /usr/local/share and
    // /usr/share, and the exports of the user's and the system's Flatpak installation.
    static std::vector<std::filesystem::path> entryFolders(const platform::Environment& environment);

    // True when an entry of this name (lower case) is the owner's: a name it owns, long
    // enough or one of its short names, that no other claimant names.
    bool owns(const Owner& owner, const QString& lowerName) const;
    // True when anyone names it.
    bool isClaimed(const QString& lowerName) const { return claimants_.contains(lowerName); }

    // The claimant a package's names stand for: its source package.
    static std::string packageClaimant(const platform::DpkgDatabase& database, const std::string& package);

private:
    std::map<QString, std::set<std::string>> claimants_;
};

}  // namespace ormelin::apps
