#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/package_name.h"

namespace ormelin::platform {

// One package of dpkg's status file.
struct DpkgPackage {
    std::string name;
    std::string architecture;  // "amd64", "all"; empty when the stanza gives none
    std::string version;
    std::int64_t installedSizeKiB = 0;  // "Installed-Size", an estimate in KiB
    bool essential = false;             // "Essential: yes"
    bool protectedPackage = false;      // "Protected: yes"
    std::string priority;               // "required", "important", "optional", …
    std::string status;                 // "install ok installed"
    std::string source;                 // the source package it was built from; its own name when the stanza names none

    // The version without its epoch and Debian revision, as upstream numbers it: the part
    // between the first ":" and the last "-" ("1:43.0.1-2" gives "43.0.1").
    std::string upstreamVersion() const { return upstreamVersionOf(version); }
    static std::string upstreamVersionOf(std::string_view version);

    // Its files are on the system: the status is neither "not-installed" nor "config-files".
    bool isInstalled() const
    {
        const auto state = std::string_view(status).substr(status.rfind(' ') + 1);
        return !state.empty() && state != "not-installed" && state != "config-files";
    }
    // A package the system cannot do without: essential, protected, or of priority
    // "required" or "important". Nothing removes one, whether it is asked for by name or
    // would go with another.
    bool isSystemPackage() const
    {
        return essential || protectedPackage || priority == "required" || priority == "important";
    }
    // Answers to a name ("vim") or a name with its architecture ("libfoo:amd64"; a package
    // for all architectures answers to any).
    bool answersTo(std::string_view qualifiedName) const
    {
        const auto colon = qualifiedName.find(':');
        if (qualifiedName.substr(0, colon) != name)
            return false;
        if (colon == std::string_view::npos)
            return true;
        const auto wanted = qualifiedName.substr(colon + 1);
        return architecture == wanted || architecture == "all" || architecture.empty();
    }
    std::int64_t installedSizeBytes() const { return installedSizeKiB * 1024; }
};

// What dpkg records of the installed packages: the status file and the file lists under
// /var/lib/dpkg (below the environment's system root). Only read.
class DpkgDatabase {
public:
    static DpkgDatabase read(const Environment& environment);
    static DpkgDatabase fromStatus(std::string_view statusText);

    // The stanzas of a status file, in file order. Continuation lines are passed over.
    static std::vector<DpkgPackage> parseStatus(std::string_view text);

    const std::vector<DpkgPackage>& packages() const { return packages_; }

    // The installed package of a name ("vim") or of a name with its architecture
    // ("libfoo:amd64"; a package for all architectures answers to any); nullptr when dpkg
    // has none installed.
    const DpkgPackage* installed(std::string_view qualifiedName) const;

    // The owner of each of the given paths (absolute, as the packages install them:
    // "/usr/share/applications/vim.desktop"), read from dpkg's file lists. The owner is the
    // list's name: the package name, with ":<architecture>" for a package dpkg keeps one of
    // per architecture. Paths that no list names are left out.
    static std::map<std::string, std::string, std::less<>> owners(const Environment& environment,
                                                                 const std::set<std::string, std::less<>>& paths);

    // The paths a package installed, as its file list (info/<owner>.list) names them; empty
    // when dpkg keeps no list under that name. `owner` is a list's name, as owners() gives it.
    static std::set<std::string, std::less<>> files(const Environment& environment, std::string_view owner);

private:
    std::vector<DpkgPackage> packages_;
};

}  // namespace ormelin::platform
