#include <gtest/gtest.h>

#include "app/folder_access_probe.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"
#include "support/wait.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <memory>
#include <vector>
#include <semaphore>

#include <sys/stat.h>

namespace ormelin::app {
namespace {

using ormelin::test::TestEnvironment;
using ormelin::test::waitMs;

// A probe that answers only when the test lets it: it notes the thread it runs on and how
// often it ran, then waits for its turn and gives the answer meant for that call (the last
// one for every later call).
struct HeldProbe {
    std::counting_semaphore<16> turns{0};
    std::atomic<int> started = 0;
    std::atomic<QThread*> thread = nullptr;
    std::vector<std::vector<UnreadableFolder>> answers;  // set before the first probe

    FolderAccessProbe::Probe function()
    {
        return [this](const platform::Environment&) {
            thread = QThread::currentThread();
            const std::size_t call = std::size_t(started++);
            turns.acquire();
            return answers.empty() ? std::vector<UnreadableFolder>{} : answers[std::min(call, answers.size() - 1)];
        };
    }
};

// Lets every probe still held answer, however a test ends: the pool is waited for at exit.
struct Release {
    HeldProbe& probe;
    ~Release()
    {
        probe.turns.release(8);
        QThreadPool::globalInstance()->waitForDone();
    }
};

UnreadableFolder locked(const TestEnvironment& env)
{
    return {.path = env.home() / ".cache/locked", .owner = 0, .mode = S_IFDIR, .error = EACCES};
}

// The window's thread asks and goes on: the probe runs on a worker, and the notice changes
// only when its answer arrives, from the event loop.
TEST(FolderAccessProbe, ProbesOnAWorkerAndAnswersLater)
{
    TestEnvironment env;
    HeldProbe held;
    held.answers = {{locked(env)}};
    Release release{held};
    FolderAccessProbe probe(env.environment(), held.function());
    QSignalSpy notices(&probe, &FolderAccessProbe::noticeChanged);

    probe.probe();
    EXPECT_TRUE(probe.probing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 1; }, waitMs));
    EXPECT_NE(held.thread, QThread::currentThread()) << "the probe ran on the window's thread";
    EXPECT_TRUE(probe.title().isEmpty()) << "no answer yet";
    EXPECT_EQ(notices.count(), 0);

    held.turns.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.probing(); }, waitMs));
    EXPECT_EQ(probe.title(), QString::fromUtf8("\u201C~/.cache/locked\u201D could not be read"));
    EXPECT_TRUE(probe.message().contains("d---------"));
    EXPECT_EQ(probe.notice().reveal, env.home() / ".cache/locked");
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(probe.answers(), 1);
}

// Requests while a probe runs do not pile up: they are answered by one more probe after it,
// whose answer is the one shown.
TEST(FolderAccessProbe, RequestsWhileItRunsMakeOneMoreProbe)
{
    TestEnvironment env;
    HeldProbe held;
    held.answers = {{locked(env)}, {}};  // the folder became readable before the second look
    Release release{held};
    FolderAccessProbe probe(env.environment(), held.function());
    QSignalSpy probing(&probe, &FolderAccessProbe::probingChanged);
    QSignalSpy notices(&probe, &FolderAccessProbe::noticeChanged);

    probe.probe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 1; }, waitMs));
    for (int i = 0; i < 5; ++i)
        probe.probe();  // the window activated again and again meanwhile
    held.turns.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 2; }, waitMs));
    EXPECT_TRUE(probe.probing()) << "still probing until the last request is answered";
    EXPECT_FALSE(probe.title().isEmpty()) << "the first answer shows meanwhile";
    held.turns.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.probing(); }, waitMs));

    EXPECT_EQ(held.started, 2);
    EXPECT_EQ(probe.answers(), 2);
    EXPECT_TRUE(probe.title().isEmpty()) << "the last answer shows";
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(probing.count(), 2) << "one stretch of probing, from the first request to the last answer";

    // A request after the answer probes anew.
    probe.probe();
    held.turns.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.probing(); }, waitMs));
    EXPECT_EQ(held.started, 3);
}

// The screen may go while its probe runs: the answer that comes after is dropped without
// touching what is gone (the sanitizer build would see it).
TEST(FolderAccessProbe, AnAnswerAfterTheProbeIsGoneIsDropped)
{
    TestEnvironment env;
    HeldProbe held;
    held.answers = {{locked(env)}};
    Release release{held};
    auto probe = std::make_unique<FolderAccessProbe>(env.environment(), held.function());
    probe->probe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 1; }, waitMs));
    probe.reset();
    held.turns.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(held.started, 1);
}

// Showing the folder the notice names: when nothing can show it, the failure names the
// folder once made visible, so a reordering in its name reads as one, not as its escape
// shown again.
TEST(FolderAccessProbe, AFolderThatCannotBeShownIsNamedAsItIs)
{
    TestEnvironment env;
    HeldProbe held;
    held.answers = {{{.path = env.home() / ".cache/a\u202Eb", .owner = 0, .mode = S_IFDIR, .error = EACCES}}};
    Release release{held};
    held.turns.release();
    FolderAccessProbe probe(env.environment(), held.function());
    probe.probe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.title().isEmpty(); }, waitMs));

    ormelin::test::ScratchFolder bin;  // no opener in it
    ui::FileManagerReveal reveal;
    reveal.setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("no-bus-probe")),
                       .openerSearchPath = {bin.path()}});
    probe.showFolder(&reveal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reveal.failureTitle().isEmpty(); }, waitMs));
    EXPECT_EQ(reveal.failureTitle(),
              QStringLiteral("\u201C~/.cache/a\u27E8U+202E\u27E9b\u201D could not be shown in the file manager"));
    EXPECT_EQ(probe.title(), QStringLiteral("\u201C~/.cache/a\u27E8U+202E\u27E9b\u201D could not be read"));
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus-probe"));
}

}  // namespace
}  // namespace ormelin::app
