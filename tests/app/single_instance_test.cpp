#include <gtest/gtest.h>

#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <cstring>
#include <string>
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

SingleInstance::Request request(const QString& module, SessionDisplay display = {})
{
    return {.module = module, .display = std::move(display)};
}

TEST(SingleInstance, TheSecondStartHandsItsModuleToTheFirst)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_EQ(first.claim(request(QString())), Role::primary);
    ASSERT_TRUE(first.serve({}));
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    // The second claim waits for the first's answer, which needs the first's event loop:
    // here both live in one process, so the second asks from a thread of its own.
    Role second = Role::alone;
    std::thread later([&] {
        SingleInstance instance(name);
        second = instance.claim(request(QStringLiteral("Disk Map")));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, 10'000));
    later.join();
    EXPECT_EQ(second, Role::forwarded);
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("Disk Map"));

    std::thread plain([&] { second = SingleInstance(name).claim(request(QString())); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 2; }, 10'000));
    plain.join();
    EXPECT_EQ(second, Role::forwarded);
    EXPECT_EQ(requests.at(1).at(0).toString(), QString());
}

TEST(SingleInstance, AStartFromAnotherDisplayIsToldWhereTheWindowIs)
{
    struct Case {
        const char* name;
        SessionDisplay window;
        SessionDisplay start;
        bool brought;  // forward, else told where it is
    };
    const SessionDisplay x0{.x11 = QStringLiteral(":0")};
    const SessionDisplay wayland0{.wayland = QStringLiteral("wayland-0")};
    const Case cases[] = {
        {"the same X display", x0, {.x11 = QStringLiteral(":0")}, true},
        {"the same X display, another screen", x0, {.x11 = QStringLiteral(":0.1")}, true},
        {"the same X display, by its socket", x0, {.x11 = QStringLiteral("unix:0.0")}, true},
        {"a Wayland session with X beside it", x0, {.x11 = QStringLiteral(":0"), .wayland = QStringLiteral("wayland-0")}, true},
        {"another X display", x0, {.x11 = QStringLiteral(":1")}, false},
        {"X forwarded over ssh", x0, {.x11 = QStringLiteral("localhost:10.0")}, false},
        {"no display", x0, {}, false},
        {"the same Wayland display", wayland0, {.x11 = QStringLiteral(":0"), .wayland = QStringLiteral("wayland-0")}, true},
        {"another Wayland display", wayland0, {.wayland = QStringLiteral("wayland-1")}, false},
        {"only X, the window on Wayland", wayland0, {.x11 = QStringLiteral(":0")}, false},
        {"a window on no display of its own", {}, {.x11 = QStringLiteral(":5")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionDisplay::sameDisplay(c.window, c.start), c.brought);
    }

    // Over the socket: the window stays as it is, and the start hears the display's name.
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_EQ(first.claim(request(QString(), x0)), Role::primary);
    ASSERT_TRUE(first.serve(x0));
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    Role second = Role::alone;
    QString where;
    std::atomic<bool> answered = false;
    std::thread later([&] {
        SingleInstance instance(name);
        second = instance.claim(request(QStringLiteral("Apps"), {.x11 = QStringLiteral(":1")}));
        where = instance.runningDisplay();
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 10'000));
    later.join();
    EXPECT_EQ(second, Role::elsewhere);
    EXPECT_EQ(where, QStringLiteral(":0"));
    EXPECT_EQ(requests.count(), 0) << "the window is left as it is";
}

TEST(SingleInstance, TheDisplayAWindowIsOnFollowsItsPlatform)
{
    const SessionDisplay session{.x11 = QStringLiteral(":3"), .wayland = QStringLiteral("wayland-1")};
    EXPECT_EQ(SessionDisplay::shownOn(QStringLiteral("xcb"), session), SessionDisplay{.x11 = QStringLiteral(":3")});
    EXPECT_EQ(SessionDisplay::shownOn(QStringLiteral("wayland"), session),
              SessionDisplay{.wayland = QStringLiteral("wayland-1")});
    EXPECT_EQ(SessionDisplay::shownOn(QStringLiteral("wayland-egl"), {}),
              SessionDisplay{.wayland = QStringLiteral("wayland-0")})
        << "Qt's default Wayland display";
    EXPECT_EQ(SessionDisplay::shownOn(QStringLiteral("offscreen"), session), SessionDisplay{});
}

TEST(SingleInstance, NothingIsLeftBehindWhenTheFirstEnds)
{
    const QString name = uniqueName();
    {
        SingleInstance first(name);
        ASSERT_EQ(first.claim(request(QString())), Role::primary);
        ASSERT_TRUE(first.serve({}));
    }
    SingleInstance next(name);
    EXPECT_EQ(next.claim(request(QString())), Role::primary);
}

TEST(SingleInstance, AFirstThatNeverAnswersIsNotTakenForAnAnswer)
{
    const QString name = uniqueName();
    QLocalServer silent;
    silent.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    ASSERT_TRUE(silent.listen(name));
    SingleInstance second(name);
    EXPECT_EQ(second.claim(request(QStringLiteral("Apps")), 300), Role::unanswered);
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

// A process of user "nobody", for the tests that run as root. It listens on the abstract
// name, or connects to it and sends a request, then reports in one word what it heard.
class OtherUser {
public:
    enum class Mode { listen, connect, connectSilently };

    static bool available() { return ::geteuid() == 0; }

    OtherUser(const QString& name, Mode mode)
    {
        if (::pipe(ready_) != 0 || ::pipe(report_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
            ::_exit(run(name, mode));
        // Only the child writes these: with the parent's copies closed, a child that ends
        // early shows as the end of its pipes instead of a wait that runs out.
        closeEnd(ready_[1]);
        closeEnd(report_[1]);
    }
    ~OtherUser()
    {
        int status = 0;
        if (pid_ > 0)
            ::waitpid(pid_, &status, 0);
        for (int fd : {ready_[0], ready_[1], report_[0], report_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    // True once it listens or is connected.
    bool ready()
    {
        char byte = 0;
        return pid_ > 0 && ::read(ready_[0], &byte, 1) == 1;
    }
    // Its word, waited for with this process's event loop running.
    std::string report()
    {
        pollfd readable{report_[0], POLLIN, 0};
        if (!QTest::qWaitFor([&] { return ::poll(&readable, 1, 0) == 1; }, 10'000))
            return "no report";
        char word[16] = {};
        if (::read(report_[0], word, sizeof word - 1) > 0)
            return word;
        return "ended without a report (" + endedBecause() + ")";
    }

private:
    static constexpr uid_t nobody = 65534;

    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    std::string endedBecause()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
            return "not started";
        pid_ = -1;
        if (WIFSIGNALED(status))
            return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(WEXITSTATUS(status));
    }

    int run(const QString& name, Mode mode)
    {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return 2;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = name.toUtf8();
        std::memcpy(address.sun_path + 1, bytes.constData(), bytes.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + bytes.size());
        const auto* at = reinterpret_cast<const sockaddr*>(&address);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (mode == Mode::listen) {
            if (::bind(fd, at, length) != 0 || ::listen(fd, 4) != 0)
                return 3;
            (void)::write(ready_[1], "r", 1);
            fd = ::accept(fd, nullptr, nullptr);
        } else {
            if (::connect(fd, at, length) != 0)
                return 3;
            (void)::write(ready_[1], "r", 1);
            // The other side may refuse before the request is sent: a send to a closed
            // connection fails (EPIPE) instead of raising SIGPIPE, and counts as nothing heard.
            if (mode == Mode::connect && ::send(fd, "activate\nApps\n", 14, MSG_NOSIGNAL) != 14)
                fd = -1;
        }
        char buffer[256];
        const char* word = fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0 ? "heard" : "nothing";
        (void)::write(report_[1], word, std::strlen(word));
        return 0;
    }

    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int report_[2] = {-1, -1};
};

TEST(SingleInstance, AnotherUsersListenerIsToldNothing)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    const QString name = uniqueName();
    OtherUser squatter(name, OtherUser::Mode::listen);
    ASSERT_TRUE(squatter.ready());
    SingleInstance mine(name);
    EXPECT_EQ(mine.claim(request(QStringLiteral("Apps"))), Role::alone);
    EXPECT_EQ(squatter.report(), "nothing");
}

TEST(SingleInstance, AnotherUsersRequestIsRefused)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    // The connection is closed as soon as it is accepted: a process that sends nothing and
    // only waits is not kept waiting, and one whose request comes late finds it closed.
    for (const auto mode : {OtherUser::Mode::connect, OtherUser::Mode::connectSilently}) {
        SCOPED_TRACE(mode == OtherUser::Mode::connect ? "sends a request" : "sends nothing");
        const QString name = uniqueName();
        SingleInstance first(name);
        ASSERT_EQ(first.claim(request(QString())), Role::primary);
        ASSERT_TRUE(first.serve({}));
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        OtherUser intruder(name, mode);
        ASSERT_TRUE(intruder.ready());
        EXPECT_EQ(intruder.report(), "nothing") << "no answer: the connection is closed";
        EXPECT_EQ(requests.count(), 0);
    }
}

}  // namespace
}  // namespace ormelin::app
