/*
 * Forks a child that sleeps in pause() until a signal arrives, and lets a test reap it to learn
 * which signal ended it.
 */
#include "support/child_process.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace ormelin::test {

pid_t startChild()
{
    pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return pid;
}

int signalThatEnded(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0;
}

}  // namespace ormelin::test
