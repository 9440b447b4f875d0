/*
 * Sends SIGTERM, or SIGKILL when forced, to one positive process id through the given sender or
 * kill(2), and maps a failure's errno to ProcessTerminatorError.
 */
#include "system/process_terminator.h"

#include <cerrno>
#include <csignal>

namespace ormelin::system {

void ProcessTerminator::terminate(pid_t pid, bool force, SignalSender send)
{
    if (pid <= 0)
        throw ProcessTerminatorError::killFailed(EINVAL);
    if (!send)
        send = &::kill;
    // errno is cleared first, so a sender that fails without setting it yields killFailed(0).
    errno = 0;
    if (send(pid, force ? SIGKILL : SIGTERM) == 0)
        return;
    int error = errno;
    if (error == ESRCH)
        throw ProcessTerminatorError::processNotFound();
    throw ProcessTerminatorError::killFailed(error);
}

}  // namespace ormelin::system
