#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/single_instance.h"
#include "support/log_recorder.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

namespace fs = std::filesystem;
using Role = SingleInstance::Role;

SingleInstance::Request request(const QString& module, SessionDisplay display = {})
{
    return {.module = module, .display = std::move(display)};
}

// The meeting place of a test's own home and runtime folder, with a shared temporary folder
// of the test's own in the place of /tmp (the system root's tmp), open to all like /tmp.
Rendezvous meetingPlace(const ormelin::test::TestEnvironment& env)
{
    auto rendezvous = SingleInstance::rendezvousFor(env.environment());
    rendezvous.sharedTemporary = env.systemRoot() / "tmp";
    fs::create_directories(rendezvous.sharedTemporary);
    ::chmod(rendezvous.sharedTemporary.c_str(), 01777);
    return rendezvous;
}

// A socket file that nobody listens on any more, as a process that ended without closing
// its listener leaves it.
void leaveDeadSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// A later start, from a thread of its own: its claim waits for the first's answer, which
// needs the first's event loop, run meanwhile by the waiting test.
Role laterStart(const Rendezvous& rendezvous, const QString& module = {}, SessionDisplay display = {},
                QString* where = nullptr)
{
    std::atomic<bool> ended = false;
    Role role = Role::alone;
    QString runningDisplay;
    std::thread later([&] {
        SingleInstance instance(rendezvous);
        role = instance.claim(request(module, std::move(display)));
        runningDisplay = instance.runningDisplay();
        ended = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 30'000));
    later.join();
    if (where)
        *where = runningDisplay;
    return role;
}

TEST(SingleInstance, TheSecondStartHandsItsModuleToTheFirst)
{
    ormelin::test::TestEnvironment env;
    const auto place = meetingPlace(env);
    SingleInstance first(place);
    ASSERT_EQ(first.claim(request(QString())), Role::primary);
    ASSERT_TRUE(first.serve({}));
    EXPECT_EQ(first.meetingFolder(), env.runtimeDir());
    QSignalSpy requests(&first, &SingleInstance::activationRequested);

    EXPECT_EQ(laterStart(place, QStringLiteral("Disk Map")), Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, 10'000));
    EXPECT_EQ(requests.at(0).at(0).toString(), QStringLiteral("Disk Map"));

    EXPECT_EQ(laterStart(place), Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() == 2; }, 10'000));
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
    ormelin::test::TestEnvironment env;
    const auto place = meetingPlace(env);
    SingleInstance first(place);
    ASSERT_EQ(first.claim(request(QString(), x0)), Role::primary);
    ASSERT_TRUE(first.serve(x0));
    QSignalSpy requests(&first, &SingleInstance::activationRequested);
    QString where;
    EXPECT_EQ(laterStart(place, QStringLiteral("Apps"), {.x11 = QStringLiteral(":1")}, &where), Role::elsewhere);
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

// The first's socket stays behind when it ends, cleanly or not: the next start finds nobody
// listening on it and becomes the first, and a start after that finds it.
TEST(SingleInstance, WhatAnEndedFirstLeftBehindDoesNotStopTheNextStart)
{
    ormelin::test::TestEnvironment env;
    const auto place = meetingPlace(env);
    {
        SingleInstance first(place);
        ASSERT_EQ(first.claim(request(QString())), Role::primary);
        ASSERT_TRUE(first.serve({}));
    }
    {
        SingleInstance next(place);
        EXPECT_EQ(next.claim(request(QString()), 2000), Role::primary);
    }

    // As a crash leaves them: the socket, one bound under the fresh name but never put in
    // place, and the lock file, which no process holds any more.
    const fs::path socket = env.runtimeDir() / place.name;
    ASSERT_TRUE(fs::is_socket(socket));
    leaveDeadSocket(socket.native() + ".new");
    ASSERT_TRUE(fs::exists(socket.native() + ".lock"));
    SingleInstance afterACrash(place);
    ASSERT_EQ(afterACrash.claim(request(QString()), 2000), Role::primary);
    ASSERT_TRUE(afterACrash.serve({}));
    EXPECT_EQ(laterStart(place), Role::forwarded);
}

TEST(SingleInstance, AFirstThatNeverAnswersIsNotTakenForAnAnswer)
{
    ormelin::test::TestEnvironment env;
    const auto place = meetingPlace(env);
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(QString::fromStdString((env.runtimeDir() / place.name).native())));
    SingleInstance second(place);
    EXPECT_EQ(second.claim(request(QStringLiteral("Apps")), 300), Role::unanswered);
}

TEST(SingleInstance, TheNameDependsOnTheFoldersItWorksOnAndLiesInTheUsersRuntimeFolder)
{
    ormelin::test::TestEnvironment env;
    auto environment = env.environment();
    const auto place = SingleInstance::rendezvousFor(environment);
    EXPECT_EQ(place.runtimeFolder, env.runtimeDir());
    EXPECT_EQ(place.sharedTemporary, "/tmp") << "the machine's, whatever the system root: a demo's too";
    EXPECT_EQ(place.fallbackFolderName(), "ormelin-" + std::to_string(::geteuid()));
    EXPECT_TRUE(place.name.starts_with("com.drune.ormelin.")) << place.name;
    EXPECT_EQ(SingleInstance::rendezvousFor(env.environment()).name, place.name);
    environment.home = env.base() / "other";
    EXPECT_NE(SingleInstance::rendezvousFor(environment).name, place.name) << "a demo home runs beside the real one";
}

// Without a runtime folder of the user's alone, the starts meet in a folder of the user's
// own in /tmp, made with mode 0700, and the log says why. Where that name is taken by
// anything else, the start runs without the check, at once, and the log says what took it.
TEST(SingleInstance, OnlyAFolderOfTheUsersAloneIsAMeetingPlace)
{
    struct Case {
        const char* name;
        std::function<fs::path(const ormelin::test::TestEnvironment&)> runtime;
        const char* logged;
    };
    const Case cases[] = {
        {"not set", [](const ormelin::test::TestEnvironment&) { return fs::path(); }, "XDG_RUNTIME_DIR is not set"},
        {"missing", [](const ormelin::test::TestEnvironment& env) { return env.base() / "gone"; },
         "(XDG_RUNTIME_DIR) does not exist"},
        {"open to others",
         [](const ormelin::test::TestEnvironment& env) {
             ::mkdir((env.base() / "open").c_str(), 0755);
             ::chmod((env.base() / "open").c_str(), 0755);
             return env.base() / "open";
         },
         "(XDG_RUNTIME_DIR) may be entered by other users"},
        {"a file",
         [](const ormelin::test::TestEnvironment& env) {
             ormelin::test::writeFixtureEntry(env.base(), {"file", ormelin::test::Text{""}});
             return env.base() / "file";
         },
         "(XDG_RUNTIME_DIR) is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        auto place = meetingPlace(env);
        place.runtimeFolder = c.runtime(env);
        const fs::path own = place.sharedTemporary / place.fallbackFolderName();
        ormelin::test::LogRecorder log("ormelin.app");
        SingleInstance first(place);
        ASSERT_EQ(first.claim(request(QString())), Role::primary);
        ASSERT_TRUE(first.serve({}));
        EXPECT_EQ(first.meetingFolder(), own);
        const QString said = QString::fromUtf8(c.logged) + "; later starts meet in " + QString::fromStdString(own.native());
        EXPECT_TRUE(log.messages().join('\n').contains(said)) << log.messages().join('\n').toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(own.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(laterStart(place), Role::forwarded);
    }

    // The folder's name taken by something that is not this user's alone, or no folder to
    // make it in.
    struct Taken {
        const char* name;
        std::function<void(const fs::path& own, const fs::path& usersFolder)> make;
        const char* logged;
    };
    const Taken taken[] = {
        {"a folder open to others",
         [](const fs::path& own, const fs::path&) {
             fs::create_directory(own);
             fs::permissions(own, fs::perms::all);
         },
         "may be entered by other users"},
        {"a link to a folder of the user's",
         [](const fs::path& own, const fs::path& usersFolder) { fs::create_directory_symlink(usersFolder, own); },
         "is a link"},
        {"a file",
         [](const fs::path& own, const fs::path&) {
             ormelin::test::writeFixtureEntry(own.parent_path(), {own.filename().string(), ormelin::test::Text{""}});
         },
         "is not a folder"},
        {"no shared temporary folder",
         [](const fs::path& own, const fs::path&) { fs::remove(own.parent_path()); },
         "cannot be made (" },
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        auto place = meetingPlace(env);
        place.runtimeFolder.clear();
        const fs::path own = place.sharedTemporary / place.fallbackFolderName();
        c.make(own, env.runtimeDir());
        ormelin::test::LogRecorder log("ormelin.app");
        SingleInstance start(place);
        EXPECT_EQ(start.claim(request(QString())), Role::alone);
        EXPECT_EQ(start.meetingFolder(), fs::path());
        EXPECT_TRUE(fs::is_empty(env.runtimeDir())) << "nothing made through the link";
        const QString said = QString::fromStdString(own.native()) + " " + c.logged;
        EXPECT_TRUE(log.messages().join('\n').contains(said)) << log.messages().join('\n').toStdString();
    }
}

// A process of user "nobody", for the tests that run as root: it does one thing, reports in
// one word what came of it, and stays until the object goes away, so that what it holds it
// holds while the test goes on. It runs no Qt code.
class OtherUser {
public:
    static constexpr uid_t nobody = 65534;

    static bool available() { return ::geteuid() == 0; }

    explicit OtherUser(const std::function<std::string()>& act)
    {
        if (::pipe2(report_, O_CLOEXEC) != 0 || ::pipe2(release_, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only the parent holds the writing end of release_: its end is the child's cue.
            ::close(release_[1]);
            ::close(report_[0]);
            ::umask(0);
            const bool switched = ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
            const std::string word = switched ? act() : "not switched";
            (void)::write(report_[1], word.data(), word.size());
            ::close(report_[1]);
            char byte;
            while (::read(release_[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        closeEnd(report_[1]);
        closeEnd(release_[0]);
    }
    ~OtherUser()
    {
        closeEnd(release_[1]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        closeEnd(report_[0]);
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Its word, waited for with this process's event loop running.
    std::string report()
    {
        if (pid_ <= 0)
            return "not started";
        pollfd readable{report_[0], POLLIN, 0};
        if (!QTest::qWaitFor([&] { return ::poll(&readable, 1, 0) == 1; }, 30'000))
            return "no report";
        char word[64] = {};
        return ::read(report_[0], word, sizeof word - 1) > 0 ? word : "no report";
    }

private:
    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int report_[2] = {-1, -1};
    int release_[2] = {-1, -1};
};

socklen_t addressOf(const std::string& path, bool abstract, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    const std::size_t at = abstract ? 1 : 0;
    std::memcpy(address->sun_path + at, path.data(), std::min(path.size(), sizeof address->sun_path - 1 - at));
    return socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
}

// Connects to the socket at `path` and sends a request (or nothing): "heard" when an answer
// came, "nothing" when the connection was closed unanswered, "unreachable" when it could not
// connect at all.
std::string connectAndAsk(const std::string& path, bool send)
{
    sockaddr_un address;
    const socklen_t length = addressOf(path, false, &address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return "unreachable";
    if (send && ::send(fd, "activate\nApps\n\n\n", 16, MSG_NOSIGNAL) != 16)
        return "nothing";
    char buffer[256];
    return ::read(fd, buffer, sizeof buffer) > 0 ? "heard" : "nothing";
}

// Where the instance name used to be: in the kernel's abstract namespace, named for the
// user and a hash of public facts (the folders), so anyone could take it first.
std::string formerName(const platform::Environment& environment)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& folder : {environment.home, environment.dataHome, environment.configHome, environment.systemRoot}) {
        hash.addData(QByteArray::fromStdString(folder.native()));
        hash.addData(QByteArray(1, '\0'));
    }
    return "com.drune.ormelin." + std::to_string(::getuid()) + "." + hash.result().toHex().left(16).toStdString();
}

// Another user takes every name it can: the former abstract name, its queue filled, and the
// socket's place in the runtime folder. The window still starts, and a later start of the
// user still hands over to it.
TEST(SingleInstance, AnotherUserCannotKeepTheWindowFromStarting)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    ormelin::test::TestEnvironment env;
    ::chmod(env.base().c_str(), 0711);  // the other user may pass through, as through a home
    const auto place = meetingPlace(env);
    const std::string former = formerName(env.environment());
    const std::string inRuntime = (env.runtimeDir() / place.name).native();
    OtherUser squatter([&] {
        sockaddr_un address;
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const socklen_t length = addressOf(former, true, &address);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(listener, 0) != 0)
            return std::string("could not bind");
        for (int i = 0; i < 4; ++i) {  // the queue filled: a connect to it waits
            const int filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<const sockaddr*>(&address), length);
        }
        const int intruder = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const socklen_t inside = addressOf(inRuntime, false, &address);
        if (::bind(intruder, reinterpret_cast<const sockaddr*>(&address), inside) == 0)
            return std::string("bound in the runtime folder");
        return std::string(errno == EACCES ? "squatting" : "bind failed otherwise");
    });
    ASSERT_EQ(squatter.report(), "squatting");

    SingleInstance mine(place);
    ASSERT_EQ(mine.claim(request(QString())), Role::primary);
    ASSERT_TRUE(mine.serve({}));
    QSignalSpy requests(&mine, &SingleInstance::activationRequested);
    EXPECT_EQ(laterStart(place, QStringLiteral("Apps")), Role::forwarded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests.count() == 1; }, 10'000));
}

// Without a runtime folder, the folder in /tmp is the user's only when the user made it:
// one that another user made there first (theirs, open to all, or a link to theirs) is never
// used, and the window starts at once without the check.
TEST(SingleInstance, AnotherUsersFolderInTmpIsNeverUsed)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    struct Case {
        const char* name;
        mode_t mode;
        bool link;
    };
    const Case cases[] = {
        {"a private folder of theirs", 0700, false},
        {"a folder of theirs open to all", 0777, false},
        {"a link to a folder of theirs open to all", 0777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::TestEnvironment env;
        ::chmod(env.base().c_str(), 0711);
        ::chmod(env.systemRoot().c_str(), 0755);
        auto place = meetingPlace(env);
        place.runtimeFolder.clear();
        const std::string own = (place.sharedTemporary / place.fallbackFolderName()).native();
        const std::string theirs = (place.sharedTemporary / "theirs").native();
        OtherUser other([&] {
            if (!c.link)
                return std::string(::mkdir(own.c_str(), c.mode) == 0 ? "made" : "not made");
            return std::string(::mkdir(theirs.c_str(), c.mode) == 0 && ::symlink(theirs.c_str(), own.c_str()) == 0
                                   ? "made"
                                   : "not made");
        });
        ASSERT_EQ(other.report(), "made");
        SingleInstance mine(place);
        EXPECT_EQ(mine.claim(request(QString())), Role::alone);
        EXPECT_EQ(mine.meetingFolder(), fs::path());
        if (c.link)
            EXPECT_TRUE(fs::is_empty(theirs)) << "nothing left in their folder";
    }
}

// Should another user's process reach the socket all the same (the folder opened up after
// the start), it is neither obeyed nor told anything: the connection is closed as soon as it
// is accepted, so a process that sends nothing and only waits is not kept waiting, and one
// whose request comes late finds it closed.
TEST(SingleInstance, AnotherUsersRequestIsRefused)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to start a process of another user";
    for (const bool send : {true, false}) {
        SCOPED_TRACE(send ? "sends a request" : "sends nothing");
        ormelin::test::TestEnvironment env;
        const auto place = meetingPlace(env);
        SingleInstance first(place);
        ASSERT_EQ(first.claim(request(QString())), Role::primary);
        ASSERT_TRUE(first.serve({}));
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        const fs::path socket = env.runtimeDir() / place.name;
        for (const auto& opened : {env.base(), env.runtimeDir()})
            ::chmod(opened.c_str(), 0755);
        ::chmod(socket.c_str(), 0777);
        OtherUser intruder([&] { return connectAndAsk(socket.native(), send); });
        EXPECT_EQ(intruder.report(), "nothing") << "no answer: the connection is closed";
        EXPECT_EQ(requests.count(), 0);
    }
}

}  // namespace
}  // namespace ormelin::app
