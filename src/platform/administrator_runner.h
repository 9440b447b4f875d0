#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/administrator_action.h"
#include "platform/child_process_runner.h"
#include "platform/command_outcome.h"
#include "platform/trusted_place.h"

namespace ormelin::platform {

// Runs the administrator commands of administrator_action.h as
// "pkexec --disable-internal-agent <helper> <action name> <arguments…>" (the desktop's
// polkit agent asks, never a prompt on a terminal): polkit asks for the password with the
// action's own message (what it does and what it runs), and the helper runs only the fixed
// command line of that action. The request is checked first, here, with the same table the
// helper uses, so a request the helper would refuse, or one this system lacks the tools
// for, never brings up a prompt.
//
// The helper is found beside the running program: installed, <prefix>/libexec/ormelin/
// ormelin-admin-helper for <prefix>/bin/ormelin, whose polkit policy names it; run from
// its build folder, the one built next to it, which pkexec then asks for under its generic
// "run a program as the administrator" action, naming the helper's full command line.
// Failing both, it is looked up where pkexec is. A copy of the program may lie anywhere, so
// the helper beside it is taken only from a place that no one but root and the user can
// change (TrustedPlace), and handed to pkexec by its resolved path; from any other place
// nothing runs and the outcome says why. The folders pkexec is looked up in are the
// caller's, as pkexec itself is: the distribution's, which belong to root, or a test's.
//
// pkexec, and the programs the check before the prompt looks for, are taken only from the
// distribution's program folders (administratorToolFolders: /usr/sbin and /usr/bin): the
// other folders of the system's search path (/usr/local/…, /sbin, /bin) are passed over
// whatever the runner is given. Tests give folders of fakes, which are kept.
class AdministratorRunner {
public:
    static constexpr const char* helperName = "ormelin-admin-helper";

    // The helper that belongs to the program at `program`, checked by `rules`, or nullopt
    // when there is none (no executable file where it would be). The first place that holds
    // one is taken: when others may change it, it comes with that problem, and no other
    // place is tried.
    static std::optional<TrustedPlace> helperFor(const std::filesystem::path& program,
                                                 const TrustedPlaceRules& rules = {});
    // The usual install places ("/usr", "/usr/local", "~/.local") from which a helper would
    // be run: those whose folders already there no one but the rules' owners can change.
    static std::vector<std::string> installPlaces(const TrustedPlaceRules& rules = {});
    // helperFor the running program.
    static std::optional<TrustedPlace> programHelper();

    // runner: where pkexec and the commands' programs are looked up (see above); helper:
    // the helper to start, taken as it is, found as above when not given; root and procRoot:
    // where the check before the prompt looks for the maintenance folders and the kernel's
    // controls.
    explicit AdministratorRunner(ChildProcessRunner runner = ChildProcessRunner(administratorToolFolders()),
                                 std::optional<std::filesystem::path> helper = std::nullopt,
                                 std::filesystem::path root = "/", std::filesystem::path procRoot = "/proc");
    // With the helper as helperFor found it: nothing starts when it has a problem.
    AdministratorRunner(ChildProcessRunner runner, TrustedPlace helper, std::filesystem::path root = "/",
                        std::filesystem::path procRoot = "/proc");

    // Runs one command and says how it ended (done with its output, the start line taken
    // out); anything but done is logged with pkexec's or the command's words:
    //   toolMissing            this system lacks a tool the command needs, pkexec, or the
    //                          helper (with the tool's name and a sentence that says so),
    //                          or the helper lies where others may change it (the helper's
    //                          name, and a sentence that says where, what is wrong and
    //                          what to do)
    //   failed (-1)            the request is not one of the fixed command lines
    //   dismissed              the prompt was dismissed (pkexec's 126)
    //   noAuthenticationAgent  no polkit agent runs to ask for the password (pkexec's 127,
    //                          "No authentication agent found.")
    //   notAuthorized          pkexec refused the rights (its 127): "Administrator rights were
    //                          not granted." when it said "Not authorized", else its words
    //   failed (n)             the command exited with status n (126 and 127 included), with
    //                          its output
    // Throws PlatformError (domain "ChildProcessRunner") only when pkexec cannot be started.
    CommandOutcome attempt(AdministratorAction action, const std::vector<std::string>& arguments) const;

    // attempt(), returning the output of a command that is done and throwing CommandFailure
    // (domain "AdministratorRunner", the outcome's code and description) for any other.
    std::string run(AdministratorAction action, const std::vector<std::string>& arguments) const;

    // The helper run() starts (one with a problem is not started), or nullopt when there
    // is none.
    std::optional<TrustedPlace> helper() const;

private:
    ChildProcessRunner runner_;
    std::optional<TrustedPlace> helper_;
    std::filesystem::path root_;
    std::filesystem::path procRoot_;
};

}  // namespace ormelin::platform
