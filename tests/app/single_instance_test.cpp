#include <gtest/gtest.h>

#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

using Role = SingleInstance::Role;

// A name no other test or running program uses.
QString uniqueName()
{
    return QStringLiteral("com.drune.ormelin.test.") + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(SingleInstance, TheSecondStartHandsItsModuleToTheFirst)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_EQ(first.claim(QString()), Role::primary);
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    // The second claim waits for the first's answer, which needs the first's event loop:
    // here both live in one process, so the second asks from a thread of its own.
    Role second = Role::alone;
    std::thread later([&] {
        SingleInstance instance(name);
        second = instance.claim(QStringLiteral("Disk Map"));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, 10'000));
    later.join();
    EXPECT_EQ(second, Role::forwarded);
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("Disk Map"));

    std::thread plain([&] { second = SingleInstance(name).claim(QString()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 2; }, 10'000));
    plain.join();
    EXPECT_EQ(second, Role::forwarded);
    EXPECT_EQ(requests.at(1).at(0).toString(), QString());
}

TEST(SingleInstance, NothingIsLeftBehindWhenTheFirstEnds)
{
    const QString name = uniqueName();
    {
        SingleInstance first(name);
        ASSERT_EQ(first.claim(QString()), Role::primary);
    }
    SingleInstance next(name);
    EXPECT_EQ(next.claim(QString()), Role::primary);
}

TEST(SingleInstance, AFirstThatNeverAnswersIsNotTakenForAnAnswer)
{
    const QString name = uniqueName();
    QLocalServer silent;
    silent.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    ASSERT_TRUE(silent.listen(name));
    SingleInstance second(name);
    EXPECT_EQ(second.claim(QStringLiteral("Apps"), 300), Role::unanswered);
}

TEST(SingleInstance, TheNameDependsOnTheUserAndTheFoldersItWorksOn)
{
    ormelin::test::TestEnvironment env;
    auto environment = env.environment();
    const QString name = SingleInstance::serverName(environment);
    EXPECT_TRUE(name.startsWith(QStringLiteral("com.drune.ormelin.%1.").arg(::getuid()))) << name.toStdString();
    EXPECT_EQ(SingleInstance::serverName(env.environment()), name);
    environment.home = env.base() / "other";
    EXPECT_NE(SingleInstance::serverName(environment), name) << "a demo home runs beside the real one";
}

// Another user's process, for the tests that run as root: it binds the abstract name
// `name`, or connects to it and sends `request`, then reports on `report` what it read.
class OtherUser {
public:
    static constexpr uid_t nobody = 65534;

    static bool available() { return ::geteuid() == 0; }

    static sockaddr_un address(const QString& name)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = name.toUtf8();
        std::memcpy(address.sun_path + 1, bytes.constData(), std::min<std::size_t>(bytes.size(), 100));
        return address;
    }
    static socklen_t length(const QString& name)
    {
        return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::min<qsizetype>(name.toUtf8().size(), 100));
    }
};

TEST(SingleInstance, AnotherUsersListenerIsToldNothing)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    const QString name = uniqueName();
    int ready[2], report[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(OtherUser::nobody) != 0 || ::setuid(OtherUser::nobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const auto address = OtherUser::address(name);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), OtherUser::length(name)) != 0 || ::listen(fd, 4) != 0)
            ::_exit(3);
        (void)::write(ready[1], "r", 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        char buffer[256];
        const ssize_t count = peer >= 0 ? ::read(peer, buffer, sizeof buffer) : -1;
        (void)::write(report[1], count > 0 ? "heard" : "nothing", count > 0 ? 5 : 7);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SingleInstance mine(name);
    EXPECT_EQ(mine.claim(QStringLiteral("Apps")), Role::alone);
    char heard[8] = {};
    ASSERT_GT(::read(report[0], heard, sizeof heard - 1), 0);
    EXPECT_STREQ(heard, "nothing");
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {ready[0], ready[1], report[0], report[1]})
        ::close(fd);
}

TEST(SingleInstance, AnotherUsersRequestIsRefused)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_EQ(first.claim(QString()), Role::primary);
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(OtherUser::nobody) != 0 || ::setuid(OtherUser::nobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const auto address = OtherUser::address(name);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), OtherUser::length(name)) != 0)
            ::_exit(3);
        (void)::write(fd, "activate\nApps\n", 14);
        char buffer[16];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        (void)::write(report[1], count > 0 ? "answered" : "refused", count > 0 ? 8 : 7);
        ::_exit(0);
    }
    char answer[16] = {};
    // The answer comes once this process's event loop has served the connection.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pollfd poll{report[0], POLLIN, 0};
            return ::poll(&poll, 1, 0) == 1;
        },
        10'000));
    ASSERT_GT(::read(report[0], answer, sizeof answer - 1), 0);
    EXPECT_STREQ(answer, "refused");
    EXPECT_EQ(requests.count(), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(report[0]);
    ::close(report[1]);
}

}  // namespace
}  // namespace ormelin::app
