#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ormelin::platform {

// One dpkg operation that apt-get's simulation (`apt-get -s`) announces, one a line:
//   Remv vim [2:9.0.1378-2]                                      remove
//   Purg vim [2:9.0.1378-2]                                      purge (remove with its configuration)
//   Inst gpgv1 (1.4.23-1.1+b1 Debian:12.15/oldstable [amd64])    install
//   Inst apt [2.6.1] (2.6.2 Debian-Security:12/… [amd64])        upgrade: the installed version in brackets
//   Conf apt (2.6.2 Debian-Security:12/… [amd64])                configure
// A bracket after a removal names packages the step leaves broken; it is not a version.
struct SimulatedAction {
    enum class Kind { remove, purge, install, upgrade, configure };
    Kind kind = Kind::remove;
    std::string package;     // as apt-get names it: "vim", "libfoo:i386"
    std::string version;     // remove, purge, upgrade: the installed version; else empty
    std::string newVersion;  // install, upgrade, configure: the version it brings; else empty

    bool removes() const { return kind == Kind::remove || kind == Kind::purge; }
    bool operator==(const SimulatedAction&) const = default;
};

// What a removal would do, read from apt-get's simulation: every action, in its order.
struct SimulatedRemoval {
    std::vector<SimulatedAction> actions;

    // Reads the Remv, Purg, Inst and Conf lines; every other line (notes, summaries, the
    // lists apt-get prints first, errors) is passed over.
    static SimulatedRemoval parse(std::string_view aptGetOutput);

    // The packages removed or purged, in order: what the removal frees.
    std::vector<std::string> removedPackages() const;
    // The packages installed, upgraded or configured, in order, each once.
    std::vector<std::string> otherPackages() const;
    // Nothing but removals and purges.
    bool onlyRemoves() const { return otherPackages().empty(); }

    bool operator==(const SimulatedRemoval&) const = default;
};

// The arguments of apt-get for the removal of exactly `packages` (valid package names): the
// one command line the program simulates, the administrator helper simulates again as
// root, and then runs, "-s" for the simulations and "-y" for the removal:
//   apt-get -s|-y remove --no-install-recommends --no-auto-remove -- PACKAGE…
// No recommended package is pulled in, packages no longer needed stay (whatever apt's
// configuration says), and no name is ever read as an option.
std::vector<std::string> aptGetRemovalArguments(const std::vector<std::string>& packages, bool simulate);

}  // namespace ormelin::platform
