/*
 * Maps each kind of CommandOutcome to the sentence and the error code that CommandFailure carries,
 * with one switch for each.
 */
#include "platform/command_outcome.h"

namespace ormelin::platform {

std::string CommandOutcome::description() const
{
    switch (kind) {
    case Kind::done:
        return {};
    case Kind::dismissed:
        return "Cancelled.";
    case Kind::noAuthenticationAgent:
        return noAuthenticationAgentText;
    case Kind::notAuthorized:
        // A message of the tool's own is preferred to the fixed sentence whenever it is not empty.
        return message.empty() ? "Administrator rights could not be obtained." : message;
    case Kind::toolMissing:
        if (!message.empty())
            return message;
        return tool.empty() ? "This system lacks what the command needs." : tool + " is not installed on this system.";
    case Kind::failed:
        return message.empty() ? "The command exited with a non-zero status." : message;
    }
    // Reached only by a kind value outside the enumeration.
    return message;
}

int CommandOutcome::errorCode() const
{
    switch (kind) {
    case Kind::done: return 0;
    case Kind::dismissed: return -128;
    case Kind::noAuthenticationAgent:
    case Kind::notAuthorized: return 127;
    case Kind::toolMissing: return -1;
    // Passes the stored status through, which is -1 when no program's status applies.
    case Kind::failed: return exitStatus;
    }
    return exitStatus;
}

}  // namespace ormelin::platform
