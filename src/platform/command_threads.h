#pragma once

class QThreadPool;

namespace ormelin::platform {

// Threads for commands that wait: an administrator's password prompt, a maintenance script
// that runs for minutes. Run on the application's shared pool (one thread per core), a few
// of them would hold every reading and scan back. This pool gives each command a thread of
// its own (threads are reused once idle), and it is never torn down, so the application
// does not wait for a prompt nobody answers when it quits.
//   QtConcurrent::run(&platform::commandThreads(), work)
QThreadPool& commandThreads();

}  // namespace ormelin::platform
