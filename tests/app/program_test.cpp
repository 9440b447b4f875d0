// The installed program as a person starts it: from a shell without a display, twice from
// the desktop's menu, and once more from another display.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/module.h"
#include "app/single_instance.h"
#include "support/fifo.h"
#include "support/private_bus.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

// What one run left behind: its exit code and its whole standard output and standard error, each
// decoded as UTF-8.
struct Finished {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs the program to its end with exactly the given environment.
Finished runProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    // The given environment replaces the test's own, so a variable reaches the program only when
    // the caller put it there.
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORMELIN_PROGRAM), arguments);
    // These are expectations rather than assertions: a run that times out or crashes is reported,
    // and the function still returns whatever the program had written.
    EXPECT_TRUE(process.waitForFinished(60'000)) << arguments.join(' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it must not abort";
    return Finished{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
}

// The notification service of a desktop: remembers what it was asked to show.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList summaries;

public slots:
    // Matches the Notify method of the freedesktop notification interface. The returned id is the
    // call's count, so the first notification gets 1.
    uint Notify(const QString& application, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(application);
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(body);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        summaries.append(summary);
        return uint(summaries.size());
    }
};

// A shell of the test's home with nothing of a display: no DISPLAY, WAYLAND_DISPLAY,
// QT_QPA_PLATFORM or session bus. Its caches and runtime folder are the test's too.
QProcessEnvironment withoutDisplay()
{
    // Built from empty rather than by removing names from the test's environment, so only PATH and
    // the variables listed below can reach the program.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // Each of these is copied only when the test process has it; one it lacks stays out instead of
    // being set empty.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QML_DISK_CACHE_PATH", "ORMELIN_SYSTEM_ROOT"})
        if (qEnvironmentVariableIsSet(name))
            bare.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    return bare;
}

// True once the running program listens for later starts in the test's runtime folder.
bool listens(const QProcess& program, const ormelin::test::TestEnvironment& env)
{
    // The socket path the first start listens on: the rendezvous name, derived from the same
    // environment, inside the test's runtime folder.
    const auto socket = env.runtimeDir() / SingleInstance::rendezvousFor(env.environment()).name;
    // Probes on every poll for up to 60 seconds. The poll also ends when the program exits, and
    // the final state check turns that exit into false.
    return QTest::qWaitFor(
               [&] {
                   QLocalSocket probe;
                   probe.connectToServer(QString::fromStdString(socket.native()));
                   return probe.waitForConnected(100) || program.state() == QProcess::NotRunning;
               },
               60'000) &&
           program.state() == QProcess::Running;
}

TEST(Program, AnswersHelpVersionAndMistakesWithoutADisplay)
{
    // No DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or XDG_RUNTIME_DIR: a bare shell.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));

    // The help must name the --module option and every module's title, so a module added to
    // allModules must appear there too.
    const auto help = runProgram({QStringLiteral("--help")}, bare);
    EXPECT_EQ(help.exitCode, 0) << help.standardError.toStdString();
    EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--module <title>")));
    for (auto module : allModules)
        EXPECT_TRUE(help.standardOutput.contains(moduleTitle(module))) << moduleTitle(module).toStdString();

    const auto version = runProgram({QStringLiteral("--version")}, bare);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, QStringLiteral("Ormelin " ORMELIN_VERSION "\n"));

    // For a title no module has: exit status 2, the complaint quoted on standard error, and
    // nothing on standard output.
    const auto unknown = runProgram({QStringLiteral("--module"), QStringLiteral("Cleaner")}, bare);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.standardError.contains(QStringLiteral("no module \"Cleaner\""))) << unknown.standardError.toStdString();
    EXPECT_TRUE(unknown.standardOutput.isEmpty());
}

// A FIFO in the settings file's place does not keep the window from coming up, and the log
// line about it shows the path as the screens show names: the line break and the terminal
// escape in the folder's name are written as what they are.
TEST(Program, StartsWithAFifoForItsSettingsAndLogsItsPathVisibly)
{
    ormelin::test::TestEnvironment env;
    // The folder name holds a newline and an escape sequence. After the newline, the rest of the
    // name reads like a log line of its own.
    const auto config = env.base() / "conf\normelin.app: forged line\x1b[2J";
    // Opening a FIFO for reading waits for a writer, and nothing in this test writes to it.
    ormelin::test::makeFifo(config / "Ormelin/Ormelin.conf");
    auto environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window and its screenshot be made with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // decodeName turns the path's bytes into a QString the way Qt maps file names, keeping the
    // newline and the escape byte.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFile::decodeName(QByteArray::fromStdString(config.native())));
    // Removed so that logging rules set for the test run cannot silence the line looked for below.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    const auto shot = QFile::decodeName(QByteArray::fromStdString((env.base() / "dashboard.png").native()));

    const auto run = runProgram({QStringLiteral("--screenshot"), shot, QStringLiteral("--module"), QStringLiteral("Dashboard")},
                                environment);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(QFile::exists(shot));
    const auto lines = run.standardError.split(QLatin1Char('\n'));
    // The first standard-error line that mentions a regular file is taken as the line about the
    // FIFO.
    const auto fifoLine = std::find_if(lines.begin(), lines.end(),
                                       [](const QString& line) { return line.contains(QStringLiteral("regular file")); });
    ASSERT_NE(fifoLine, lines.end()) << run.standardError.toStdString();
    // The newline shows as U+23CE and the escape byte as its code point between angle brackets, so
    // the whole path stays on one line.
    EXPECT_TRUE(fifoLine->contains(QStringLiteral("conf\u23CEormelin.app: forged line\u27E8U+001B\u27E9[2J")))
        << fifoLine->toStdString();
    // No raw escape byte may appear anywhere, so a terminal showing the log is not cleared.
    EXPECT_FALSE(run.standardError.contains(QChar(0x1B)));
    // A line starting with the forged text would mean the newline was written raw and split the
    // path into a fake log line.
    for (const auto& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("ormelin.app: forged"))) << line.toStdString();
}

TEST(Program, WithoutADisplayAWindowSaysSoAndAScreenshotIsDrawnOffscreen)
{
    ormelin::test::TestEnvironment env;
    const auto window = runProgram({QStringLiteral("--module"), QStringLiteral("Disk Map")}, withoutDisplay());
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_EQ(window.standardError,
              QStringLiteral("ormelin: no display: set DISPLAY or WAYLAND_DISPLAY, or use --screenshot\n"))
        << "one clear line, no abort";

    const QString shot = QString::fromStdString((env.base() / "shot.png").native());
    const auto screenshot =
        runProgram({QStringLiteral("--screenshot"), shot, QStringLiteral("--module"), QStringLiteral("Toolkit")},
                   withoutDisplay());
    EXPECT_EQ(screenshot.exitCode, 0) << screenshot.standardError.toStdString();
    // QImage loads the written file; a null image means nothing readable was saved at that path.
    EXPECT_FALSE(QImage(shot).isNull()) << "drawn offscreen without being told";
}

TEST(Program, ASecondStartBringsTheFirstWindowForwardAndEnds)
{
    ormelin::test::TestEnvironment env;
    auto environment = QProcessEnvironment::systemEnvironment();
    // The first start draws offscreen, so it keeps its window without any display for the whole
    // test.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(ORMELIN_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // Waiting here makes sure the socket exists before the second start looks for it.
    ASSERT_TRUE(listens(first, env)) << first.readAllStandardError().toStdString();

    // The second start hands over before it looks for a display: it needs none.
    QProcess second;
    second.setProcessEnvironment(withoutDisplay());
    second.start(QStringLiteral(ORMELIN_PROGRAM), {QStringLiteral("--module"), QStringLiteral("Disk Map")});
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    // One window remains: the first's, which heard the module it was asked for.
    QString heard;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // readAllStandardError returns only what arrived since the last read, so each poll
            // appends to heard and the search covers everything logged so far.
            heard += QString::fromUtf8(first.readAllStandardError());
            return heard.contains(QStringLiteral("asked for the window (module \"Disk Map\")"));
        },
        10'000))
        << heard.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // Sends SIGTERM and then waits up to 30 seconds, so the program does not outlive the test.
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(30'000));
}

TEST(Program, ASecondStartFromAnotherDisplaySaysWhereTheWindowIs)
{
    ormelin::test::PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not available";
    FakeNotifications notifications;
    auto service = bus.connect(QStringLiteral("test-service"));
    // ExportAllSlots makes Notify callable over the private bus at the standard notifications
    // path.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                       QDBusConnection::ExportAllSlots));
    // Owning this well-known name routes the program's notification to the fake object.
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    // This test is the first start, its window on display :98; the program starts on :99.
    // It answers from the event loop, so the program is waited for without blocking it.
    ormelin::test::TestEnvironment env;
    const SessionDisplay here{.x11 = QStringLiteral(":98")};
    SingleInstance first(SingleInstance::rendezvousFor(env.environment()));
    // Claiming with display :98 is why the answer expected below names :98.
    ASSERT_EQ(first.claim({.display = here}), SingleInstance::Role::primary);
    ASSERT_TRUE(first.serve(here));
    auto environment = withoutDisplay();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    // The program reaches the fake notification service only through this address, since
    // withoutDisplay gives it no session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ORMELIN_PROGRAM), {QStringLiteral("--module"), QStringLiteral("Apps")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1) << "no window was shown where it was asked for";
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()),
              QStringLiteral("Ormelin is already open on display :98\n"));
    // Exactly one notification is expected, carrying the same words as the standard-error line.
    EXPECT_EQ(notifications.summaries, QStringList{QStringLiteral("Ormelin is already open on display :98")});
}

// The first start on a real X display: a start from that display brings it forward, one
// from another display is told which display it is on. (The later starts never open their
// display, so one X server is enough.)
TEST(Program, TheWindowOnAnXDisplayKnowsWhichDisplayItIsOn)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    QProcess server;
    // -displayfd 1 has Xvfb pick a free display number and write it to its standard output;
    // -nolisten tcp keeps it to local connections.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x800x24")});
    ASSERT_TRUE(server.waitForStarted());
    // Waits for that number or for Xvfb to quit. If it quits, there is no line, and the check
    // below fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; }, 30'000));
    const QString display = QLatin1Char(':') + QString::fromUtf8(server.readLine()).trimmed();
    ASSERT_NE(display, QStringLiteral(":"));

    ormelin::test::TestEnvironment env;
    auto environment = withoutDisplay();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(ORMELIN_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(listens(first, env)) << first.readAllStandardError().toStdString();
    QString heard;
    // Waits up to 60 seconds for the first start to log what, collecting its standard error across
    // polls. An exit ends the wait early, and only a logged what gives true.
    const auto hear = [&](const QString& what) {
        return QTest::qWaitFor(
            [&] {
                heard += QString::fromUtf8(first.readAllStandardError());
                return heard.contains(what) || first.state() == QProcess::NotRunning;
            },
            60'000) &&
               heard.contains(what);
    };

    struct Case {
        const char* name;
        QString startedOn;
        int exitCode;
        QString said;
    };
    // The same display with a screen number counts as its own. Putting 1 before the number makes
    // another display: for display :5, the later start runs on :15.
    const Case cases[] = {
        {"its own display", display + QStringLiteral(".0"), 0, QString()},
        {"another display", QStringLiteral(":1") + display.mid(1), 1,
         QStringLiteral("Ormelin is already open on display ") + display + QLatin1Char('\n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = withoutDisplay();
        from.insert(QStringLiteral("DISPLAY"), c.startedOn);
        QProcess later;
        later.setProcessEnvironment(from);
        later.start(QStringLiteral(ORMELIN_PROGRAM), {QStringLiteral("--module"), QStringLiteral("Apps")});
        ASSERT_TRUE(later.waitForFinished(30'000));
        // Built by hand because this run was started and awaited here rather than through
        // runProgram.
        const Finished second{later.exitCode(), QString::fromUtf8(later.readAllStandardOutput()),
                              QString::fromUtf8(later.readAllStandardError())};
        EXPECT_EQ(second.exitCode, c.exitCode) << second.standardError.toStdString();
        // From its own display nothing is written to standard error; from another, one line names
        // the first start's display.
        EXPECT_EQ(second.standardError, c.said);
    }
    // The first start's log must show the Apps request and the display it is on.
    EXPECT_TRUE(hear(QStringLiteral("asked for the window (module \"Apps\")"))) << heard.toStdString();
    EXPECT_TRUE(hear(QStringLiteral("which is on display ") + display)) << heard.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    EXPECT_TRUE(first.waitForFinished(30'000));
    server.terminate();
    server.waitForFinished(10'000);
}

}  // namespace
}  // namespace ormelin::app

#include "program_test.moc"
