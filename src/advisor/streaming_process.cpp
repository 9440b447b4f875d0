/*
 * Runs one child process behind a reader thread that streams its standard output as decoded text,
 * collects its standard error and reaps it. start() spawns the child and hands the object to that
 * thread. The thread polls the pipes, a wake eventfd and the pidfd until the child has ended,
 * drains what is left for a bounded time, then reaps the child and calls the finish handler.
 * terminate() and the destructor reach the thread only through the eventfd that breaks its poll
 * and through mutex_, which guards reaped_ and terminateRequested_. No signal is sent once reaped_
 * is set, since the pid may belong to another process by then.
 */
#include "advisor/streaming_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <optional>

#include <QStringDecoder>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/deadline.h"
#include "platform/file_descriptor.h"

namespace ormelin::advisor {

namespace {

using Clock = std::chrono::steady_clock;

// Appends what the pipe holds now to `into`. Closes the descriptor at end of file or on a
// read error. Reads a bounded amount so a fast writer cannot starve the other checks.
void readAvailable(int& fd, QByteArray& into)
{
    // At most 16 reads of 64 KiB, so one call takes up to 1 MiB before it returns to the poll
    // loop; a pipe that stays full is read again on the next round.
    char buffer[64 * 1024];
    for (int round = 0; round < 16 && fd >= 0; ++round) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
            continue;
        }
        // An interrupted read is tried again, and it counts as one of the 16 rounds.
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more to read for now; the descriptor stays open for the next poll.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // n == 0 is end of file, meaning every writer has closed the pipe; any other error also
        // ends reading from this pipe.
        platform::closeDescriptor(fd);
    }
}

}  // namespace

std::unique_ptr<StreamingProcess> StreamingProcess::start(const SpawnRequest& request, OutputHandler onOutput,
                                                          FinishHandler onFinish, Timing timing,
                                                          std::error_code& error)
{
    // The eventfd is made before the child, so a failure here leaves no child running without a
    // reader.
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    auto spawned = spawnProcess(request, error);
    // spawnProcess has set error, and the eventfd is the only thing to give back.
    if (!spawned) {
        ::close(wakeFd);
        return nullptr;
    }
    std::unique_ptr<StreamingProcess> process(
        new StreamingProcess(*spawned, std::move(onOutput), std::move(onFinish), timing, wakeFd));
    // The thread gets a raw pointer because the destructor joins it before any member goes. Both
    // handlers run on this thread.
    process->reader_ = std::thread([p = process.get()] { p->run(); });
    return process;
}

StreamingProcess::StreamingProcess(SpawnedProcess process, OutputHandler onOutput, FinishHandler onFinish,
                                   Timing timing, int wakeFd)
    : process_(process), onOutput_(std::move(onOutput)), onFinish_(std::move(onFinish)), timing_(timing),
      wakeFd_(wakeFd)
{
}

StreamingProcess::~StreamingProcess()
{
    // Asks a child that still runs to end. The join below then lasts until the child has ended,
    // with SIGKILL after the grace period, and until the drain is over.
    terminate();
    if (reader_.joinable())
        reader_.join();
    // Closed only after the join, because the reader thread polls and reads these descriptors
    // until run() returns.
    platform::closeDescriptor(wakeFd_);
    platform::closeDescriptor(process_.pidfd);
    platform::closeDescriptor(process_.standardOutput);
    platform::closeDescriptor(process_.standardError);
}

void StreamingProcess::terminate()
{
    {
        std::lock_guard lock(mutex_);
        // There is no signal after reaping, and only the first request signals and wakes the
        // reader.
        if (reaped_ || terminateRequested_)
            return;
        terminateRequested_ = true;
        // Sent under the lock, so run() cannot reap the child between the check and the signal.
        signalProcessGroup(process_.pid, SIGTERM);
    }
    std::uint64_t one = 1;
    // Adds 1 to the eventfd counter, outside the lock. This breaks the reader's poll, so the
    // reader sees the request and sets the kill deadline without waiting.
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void StreamingProcess::killNow()
{
    std::lock_guard lock(mutex_);
    // Checked under the same lock that run() holds while reaping, so SIGKILL never follows the
    // release of the pid.
    if (!reaped_)
        signalProcessGroup(process_.pid, SIGKILL);
}

bool StreamingProcess::hasEnded()
{
    siginfo_t info{};
    info.si_pid = 0;
    // WNOWAIT leaves the child waitable, so the final waitid in run() still gets its status, and
    // WNOHANG keeps this check from blocking. While no child has ended, si_pid stays at the 0 set
    // above. A failure other than EINTR, such as no child left to wait for, counts as ended so the
    // loop does not spin.
    if (::waitid(P_PID, static_cast<id_t>(process_.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;  // nothing left to wait for
    return info.si_pid == process_.pid;
}

void StreamingProcess::run()
{
    // The decoder keeps the bytes of a character cut between two reads and completes it with the
    // next read, so deliver() may receive bytes and pass on no text yet.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray standardError;
    auto deliver = [&](const QByteArray& bytes) {
        if (bytes.isEmpty())
            return;
        QString text = decoder.decode(bytes);
        if (!text.isEmpty())
            onOutput_(text);
    };

    std::optional<Clock::time_point> killAt;
    bool killed = false;
    bool ended = false;
    while (!ended) {
        // Holds at most four entries: standard output, standard error, the pidfd and the eventfd.
        // The indexes record where each pipe landed, because a closed pipe is left out.
        pollfd fds[4];
        nfds_t count = 0;
        int outIndex = -1, errIndex = -1, wakeIndex = -1;
        if (process_.standardOutput >= 0) {
            outIndex = static_cast<int>(count);
            fds[count++] = {process_.standardOutput, POLLIN, 0};
        }
        if (process_.standardError >= 0) {
            errIndex = static_cast<int>(count);
            fds[count++] = {process_.standardError, POLLIN, 0};
        }
        // The pidfd's revents are never read. It only ends the poll, and hasEnded() below decides
        // whether the child has ended.
        if (process_.pidfd >= 0)
            fds[count++] = {process_.pidfd, POLLIN, 0};
        wakeIndex = static_cast<int>(count);
        fds[count++] = {wakeFd_, POLLIN, 0};

        // Without a pidfd the end of the child is noticed by looking every 50 ms.
        int timeout = process_.pidfd >= 0 ? -1 : 50;
        // While a kill is pending, the wait is cut to the time left. With a pidfd, a timeout of -1
        // and 300 ms to the deadline gives a 300 ms wait; without one, min(50, 300) keeps 50.
        if (killAt && !killed) {
            int left = platform::millisecondsUntil(*killAt);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        if (::poll(fds, count, timeout) < 0 && errno != EINTR)
            timeout = 50;  // cannot happen with valid descriptors; keep looking at the child

        if (fds[wakeIndex].revents) {
            std::uint64_t value;
            // Resets the counter, so the eventfd does not make every later poll return at once.
            [[maybe_unused]] auto n = ::read(wakeFd_, &value, sizeof value);
        }
        {
            std::lock_guard lock(mutex_);
            // The grace period starts when the reader sees the request, which the eventfd wake
            // makes prompt. killAt is set only once.
            if (terminateRequested_ && !killAt)
                killAt = Clock::now() + timing_.terminateGrace;
        }
        // SIGKILL goes out once, after the deadline has passed, if the child has not yet been seen
        // to end.
        if (killAt && !killed && Clock::now() >= *killAt) {
            killNow();
            killed = true;
        }
        if (outIndex >= 0 && fds[outIndex].revents) {
            QByteArray bytes;
            readAvailable(process_.standardOutput, bytes);
            deliver(bytes);
        }
        if (errIndex >= 0 && fds[errIndex].revents)
            readAvailable(process_.standardError, standardError);
        // Checked after every wake, so the pidfd, the 50 ms polling and a closing pipe all lead to
        // this test.
        ended = hasEnded();
    }

    // What the child wrote just before it ended may still be in the pipes.
    const auto drainUntil = Clock::now() + timing_.drainLimit;
    // The deadline bounds the drain, so a descendant that still holds a write end cannot hold back
    // the finish call for longer than drainLimit.
    while (process_.standardOutput >= 0 || process_.standardError >= 0) {
        int left = platform::millisecondsUntil(drainUntil);
        pollfd fds[2];
        nfds_t count = 0;
        if (process_.standardOutput >= 0)
            fds[count++] = {process_.standardOutput, POLLIN, 0};
        if (process_.standardError >= 0)
            fds[count++] = {process_.standardError, POLLIN, 0};
        int ready = ::poll(fds, count, left);
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout, or a poll failure other than EINTR, ends the drain. Whatever is still in the
        // pipes is dropped when they are closed below.
        if (ready <= 0)
            break;
        QByteArray bytes;
        // Both pipes are read whichever one is ready; a non-blocking pipe with nothing in it
        // returns at once.
        readAvailable(process_.standardOutput, bytes);
        deliver(bytes);
        readAvailable(process_.standardError, standardError);
    }
    platform::closeDescriptor(process_.standardOutput);
    platform::closeDescriptor(process_.standardError);

    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        siginfo_t info{};
        // Without WNOHANG this call blocks, but the child has already ended. This call releases
        // the pid, and EINTR is retried.
        while (::waitid(P_PID, static_cast<id_t>(process_.pid), &info, WEXITED) != 0 && errno == EINTR) {
        }
        // Set in the same locked step as the reaping, so terminate() and killNow() send nothing
        // after it.
        reaped_ = true;
        outcome.terminateRequested = terminateRequested_;
        // CLD_KILLED or CLD_DUMPED means a signal ended the child, and si_status is that signal.
        // Otherwise the default End::exited stands, and si_status is the exit status.
        if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
            outcome.end = Outcome::End::signalled;
        outcome.code = info.si_status;
    }
    outcome.standardError = std::move(standardError);
    // Called outside the lock and after every output call, so the handler may call terminate(),
    // which then returns at once.
    onFinish_(outcome);
}

}  // namespace ormelin::advisor
