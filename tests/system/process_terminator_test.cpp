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
    signalThatEnded(child);
    try {
        ProcessTerminator::terminate(child, false);
        FAIL() << "expected an error";
    } catch (const ProcessTerminatorError& e) {
        EXPECT_EQ(e.kind(), ProcessTerminatorError::Kind::processNotFound);
        EXPECT_STREQ(e.what(), "Process no longer running.");
    }
}

TEST(ProcessTerminator, OtherFailuresCarryTheErrorNumber)
{
    auto refused = [](pid_t, int) {
        errno = EPERM;
        return -1;
    };
    try {
        ProcessTerminator::terminate(4242, true, refused);
        FAIL() << "expected an error";
    } catch (const ProcessTerminatorError& e) {
        EXPECT_EQ(e.kind(), ProcessTerminatorError::Kind::killFailed);
        EXPECT_EQ(e.errorNumber(), EPERM);
        EXPECT_STREQ(e.what(), "kill() failed (errno=1).");
    }
}

TEST(ProcessTerminator, RefusesIdsThatNameGroupsOfProcesses)
{
    int calls = 0;
    static int* counter = nullptr;
    counter = &calls;
    auto sender = [](pid_t, int) {
        ++*counter;
        return 0;
    };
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
