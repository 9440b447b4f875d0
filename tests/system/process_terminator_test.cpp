/*
 * Tests the process terminator with real child processes and with an injected signal sender. Quit
 * sends SIGTERM and force quit sends SIGKILL. A process that is already gone gives
 * processNotFound. Any other sender failure gives killFailed, carrying the errno and a message in
 * words. Ids of zero or below are refused with EINVAL before any signal is sent.
 */
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "system/process_terminator.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace ormelin::system {
namespace {

using ormelin::test::signalThatEnded;
using ormelin::test::startChild;

TEST(ProcessTerminator, QuitSendsTermAndForceQuitSendsKill)
{
    for (bool force : {false, true}) {
        pid_t child = startChild();
        ASSERT_GT(child, 0);
        ProcessTerminator::terminate(child, force);
        EXPECT_EQ(signalThatEnded(child), force ? SIGKILL : SIGTERM);
    }
}

TEST(ProcessTerminator, AProcessThatIsGoneIsNotFound)
{
    pid_t child = startChild();
    ::kill(child, SIGKILL);
    // The child is killed and waited for, so its pid no longer names a running process.
    signalThatEnded(child);
    try {
        ProcessTerminator::terminate(child, false);
        FAIL() << "expected an error";
    } catch (const ProcessTerminatorError& e) {
        EXPECT_EQ(e.kind(), ProcessTerminatorError::Kind::processNotFound);
        EXPECT_STREQ(e.what(), "Process no longer running.");
    }
}

// Other failures carry the error number and say what it means in words, never as a number.
TEST(ProcessTerminator, OtherFailuresCarryTheErrorNumberAndSayItInWords)
{
    // Kept static so that the captureless lambda can read it; each case sets it before calling.
    static int failure = 0;
    auto refused = [](pid_t, int) {
        errno = failure;
        return -1;
    };
    struct Case {
        int error;
        const char* text;
    };
    // EPERM and EINVAL have their own wording. ENOMEM has none, so its message wraps the system's
    // text for the error number.
    const Case cases[] = {
        {EPERM, "Not your process."},
        {EINVAL, "Not a single process."},
        {ENOMEM, "The signal could not be sent (Cannot allocate memory)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        failure = c.error;
        try {
            ProcessTerminator::terminate(4242, true, refused);
            FAIL() << "expected an error";
        } catch (const ProcessTerminatorError& e) {
            EXPECT_EQ(e.kind(), ProcessTerminatorError::Kind::killFailed);
            EXPECT_EQ(e.errorNumber(), c.error);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(ProcessTerminator, RefusesIdsThatNameGroupsOfProcesses)
{
    int calls = 0;
    // Static for the same reason: the sender lambda captures nothing, so it reaches the counter
    // through this pointer.
    static int* counter = nullptr;
    counter = &calls;
    auto sender = [](pid_t, int) {
        ++*counter;
        return 0;
    };
    // In kill(), 0, -1 and other negative ids address process groups or every process. Each of
    // them must be refused before the sender is called.
    for (pid_t pid : {0, -1, -4242}) {
        try {
            ProcessTerminator::terminate(pid, true, sender);
            FAIL() << pid;
        } catch (const ProcessTerminatorError& e) {
            EXPECT_EQ(e.kind(), ProcessTerminatorError::Kind::killFailed);
            EXPECT_EQ(e.errorNumber(), EINVAL);
        }
    }
    EXPECT_EQ(calls, 0) << "no signal is sent for them";
}

}  // namespace
}  // namespace ormelin::system
