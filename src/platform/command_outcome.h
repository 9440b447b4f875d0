#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_error.h"

namespace ormelin::platform {

// How a housekeeping or administrator command ended. Nothing ran unless the outcome is done
// or failed. Every caller of an administrator command (the Toolkit, the Tune Up tasks, an
// uninstall, switching a system unit) reads the same outcome and words its own sentence
// from its kind.
struct CommandOutcome {
    enum class Kind {
        done,                   // the command did its work
        dismissed,              // the password prompt was dismissed
        noAuthenticationAgent,  // nothing could ask for the password: no polkit agent runs
        notAuthorized,          // the rights were refused (a wrong password, a refusing policy), with the reason
        toolMissing,            // this system lacks what the command needs
        failed,                 // the command failed, or was refused before it ran
    };

    Kind kind = Kind::done;
    // toolMissing: the program this system lacks ("pkexec", "updatedb", …); empty when
    // what is missing is no program.
    std::string tool = {};
    // done: the command's output. Otherwise the words of the tool (the command's own, or
    // pkexec's) or this system's, without surrounding blank space; may be empty.
    std::string message = {};
    // failed: the command's exit status, or -1 when no program's status applies (a request
    // refused before it ran, a failure of this program's own work).
    int exitStatus = 0;
    // done, or failed part way: the bytes the command deleted for good, where it counts them
    // (emptying the Trash); 0 for every other command.
    std::int64_t deletedBytes = 0;
    // done: there was nothing to do (the cache folder to clear was not there).
    bool nothingToDo = false;

    static CommandOutcome done(std::string output = {}) { return {.kind = Kind::done, .message = std::move(output)}; }
    static CommandOutcome doneWithNothingToDo() { return {.kind = Kind::done, .nothingToDo = true}; }
    static CommandOutcome dismissed() { return {.kind = Kind::dismissed}; }
    // `message`: what pkexec said, kept for the log.
    static CommandOutcome noAuthenticationAgent(std::string message = {})
    {
        return {.kind = Kind::noAuthenticationAgent, .message = std::move(message)};
    }
    static CommandOutcome notAuthorized(std::string message)
    {
        return {.kind = Kind::notAuthorized, .message = std::move(message)};
    }
    static CommandOutcome toolMissing(std::string tool, std::string message)
    {
        return {.kind = Kind::toolMissing, .tool = std::move(tool), .message = std::move(message)};
    }
    static CommandOutcome failed(int exitStatus, std::string message)
    {
        return {.kind = Kind::failed, .message = std::move(message), .exitStatus = exitStatus};
    }

    bool succeeded() const { return kind == Kind::done; }

    // What went wrong in one sentence, as errors describe it: "Cancelled." for a dismissed
    // prompt; noAuthenticationAgentText without an agent; otherwise the message, or when it
    // is empty "Administrator rights could not be obtained." (not authorized), "<tool> is
    // not installed on this system." (a missing tool) or "The command exited with a non-zero
    // status." (failed). Empty when done.
    std::string description() const;

    // The code of the error that stands for the outcome: -128 for a dismissed prompt (the
    // number other platforms give a cancelled one), 127 (pkexec's status) when the rights
    // were refused or nothing could ask for them, -1 for a missing tool, the exit status for
    // a failure; 0 when done.
    int errorCode() const;

    friend bool operator==(const CommandOutcome&, const CommandOutcome&) = default;
};

// Why an administrator command did not run when no authentication agent could ask for the
// password, and what to do.
inline constexpr const char* noAuthenticationAgentText =
    "No authentication agent (polkit) is running in this session, so nobody could be asked for the "
    "administrator password. Nothing was changed. Start your desktop's authentication agent (a desktop "
    "session starts one; without one, run an agent such as lxpolkit) and try again.";

// Why an administrator command did not run when polkit itself could not be asked (its service
// does not answer), and what to do; pkexec's own words follow in brackets.
inline constexpr const char* polkitUnreachableText =
    "Administrator rights could not be asked for: polkit, the system service that grants them, does not "
    "answer. Nothing was changed. Start it (sudo systemctl start polkit) and try again.";

// A command that did not end done, for the callers that fail by throwing: a PlatformError
// of the thrower's domain whose code and text are the outcome's (errorCode, description),
// carrying the outcome itself so a caller reads its kind instead of codes and domains.
class CommandFailure : public PlatformError {
public:
    CommandFailure(std::string domain, CommandOutcome outcome)
        : PlatformError(std::move(domain), outcome.errorCode(), outcome.description()), outcome_(std::move(outcome))
    {
    }

    const CommandOutcome& outcome() const { return outcome_; }

private:
    CommandOutcome outcome_;
};

}  // namespace ormelin::platform
