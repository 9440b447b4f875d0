#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <QByteArray>
#include <QString>

#include "advisor/process_spawn.h"

namespace ormelin::advisor {

// A child process whose standard output is streamed as text while it runs. A thread of
// its own reads both pipes, decodes the output as UTF-8 (a character split between two
// reads is kept whole), collects standard error and reaps the child. The handlers run on
// that thread, output strictly before the one finish call.
class StreamingProcess {
public:
    struct Outcome {
        enum class End { exited, signalled };
        End end = End::exited;
        int code = 0;  // exit status, or the number of the signal that ended it
        QByteArray standardError;
        bool terminateRequested = false;  // terminate() was called before it ended
    };
    using OutputHandler = std::function<void(const QString& text)>;
    using FinishHandler = std::function<void(const Outcome& outcome)>;

    struct Timing {
        // How long a child may take to end after SIGTERM before it gets SIGKILL.
        std::chrono::milliseconds terminateGrace{1000};
        // How long output is still read after the child ended, for what it left in the
        // pipe; a descendant holding the pipe open cannot keep the answer open longer.
        std::chrono::milliseconds drainLimit{1000};
    };

    // Starts the child and its reader. Nothing when it cannot be started (error is set);
    // the handlers are then never called.
    static std::unique_ptr<StreamingProcess> start(const SpawnRequest& request, OutputHandler onOutput,
                                                   FinishHandler onFinish, Timing timing, std::error_code& error);

    // Ends a child that still runs (as terminate()) and waits for the reader to finish.
    ~StreamingProcess();
    StreamingProcess(const StreamingProcess&) = delete;
    StreamingProcess& operator=(const StreamingProcess&) = delete;

    // Asks the child's process group to end (SIGTERM) and kills it (SIGKILL) when it has
    // not ended after the grace period. Returns at once; safe from any thread.
    void terminate();

    pid_t pid() const { return process_.pid; }

private:
    StreamingProcess(SpawnedProcess process, OutputHandler onOutput, FinishHandler onFinish, Timing timing,
                     int wakeFd);
    void run();
    bool hasEnded();
    void killNow();

    SpawnedProcess process_;
    OutputHandler onOutput_;
    FinishHandler onFinish_;
    Timing timing_;
    int wakeFd_ = -1;

    std::mutex mutex_;
    bool reaped_ = false;              // guarded: no signal may go out after the pid is released
    bool terminateRequested_ = false;  // guarded
    std::thread reader_;
};

}  // namespace ormelin::advisor
