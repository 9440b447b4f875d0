#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process_runner.h"
#include "platform/environment.h"

namespace ormelin::platform {

// Where apt would take a package's candidate version from: the archive and suite of the
// first package list that offers that version ("http://deb.debian.org/debian",
// "bookworm-security", "main").
struct AptOrigin {
    std::string archive;    // the list's address, as the sources name it
    std::string suite;      // the distribution ("bookworm"); "./" or empty for a flat repository
    std::string component;  // "main"; empty for a flat repository

    bool operator==(const AptOrigin&) const = default;
};

// What `apt-cache policy` says of packages, asked without privileges and without changing
// anything. Apt's words may be translated, so its output is read by position, not by them.
class AptPolicy {
public:
    // The origin of each package's candidate version, by the name apt prints for it (its
    // architecture left off). A package whose candidate is none, or only the installed copy
    // that no list offers, has no origin.
    static std::map<std::string, AptOrigin, std::less<>> parse(std::string_view output);

    // What one run of apt-cache said: the origins, or why it could not say.
    struct Answer {
        std::map<std::string, AptOrigin, std::less<>> origins;
        // Empty when apt-cache answered or was not asked; else a sentence that says why it
        // could not ("apt-cache policy failed with status 100: E: …"), also logged.
        std::string failure;
    };

    // Runs `apt-cache policy` (with `-o Dir=<root>` below a system root other than "/") for
    // the packages that are valid package names, once for all of them. Asks nothing when
    // the system has no package lists (nothing at /var/lib/apt/lists) or no name is valid;
    // fails when the lists are no folder this user may list and enter (a link is followed,
    // as apt does), when apt-cache is not found, cannot be started or exits with a status other than 0.
    static Answer read(const Environment& environment, const ChildProcessRunner& runner,
                       const std::vector<std::string>& packages);
};

}  // namespace ormelin::platform
