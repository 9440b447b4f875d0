#pragma once

#include <sys/types.h>

#include "system/process_terminator_error.h"

namespace ormelin::system {

// Ends one process: SIGTERM asks it to quit, SIGKILL (force) ends it at once. An
// application quits the same way, so there is no separate request for one.
class ProcessTerminator {
public:
    // Sends a signal; returns 0, or -1 with errno set (kill(2) by default).
    using SignalSender = int (*)(pid_t pid, int signal);

    ProcessTerminator() = delete;

    // Returns once the signal is sent. Throws ProcessTerminatorError: processNotFound when
    // the process is gone, killFailed with the errno value for any other failure, and
    // killFailed(EINVAL) for an id that is not one process (0 and negative ids would signal
    // process groups or every process).
    static void terminate(pid_t pid, bool force, SignalSender send = nullptr);
};

}  // namespace ormelin::system
