#pragma once

#include <sys/types.h>

namespace ormelin::test {

// A child of the test that waits to be signalled. Its id, or -1 when fork fails.
pid_t startChild();

// Reaps the child and returns the signal that ended it, or 0 when it exited on its own.
int signalThatEnded(pid_t pid);

// True when no process of that id is left to signal (it was reaped, or never was).
bool processGone(pid_t pid);

}  // namespace ormelin::test
