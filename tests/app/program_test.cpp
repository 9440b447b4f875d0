// The installed program as a person starts it: from a shell without a display, twice from
// the desktop's menu.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include "app/module.h"
#include "app/single_instance.h"
#include "support/fifo.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

struct Finished {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs the program to its end with exactly the given environment.
Finished runProgram(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORMELIN_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << arguments.join(' ').toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it must not abort";
    return Finished{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
}

TEST(Program, AnswersHelpVersionAndMistakesWithoutADisplay)
{
    // No DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or XDG_RUNTIME_DIR: a bare shell.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));

    const auto help = runProgram({QStringLiteral("--help")}, bare);
    EXPECT_EQ(help.exitCode, 0) << help.standardError.toStdString();
    EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--module <title>")));
    for (auto module : allModules)
        EXPECT_TRUE(help.standardOutput.contains(moduleTitle(module))) << moduleTitle(module).toStdString();

    const auto version = runProgram({QStringLiteral("--version")}, bare);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, QStringLiteral("Ormelin " ORMELIN_VERSION "\n"));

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
    const auto config = env.base() / "conf\normelin.app: forged line\x1b[2J";
    ormelin::test::makeFifo(config / "Ormelin/Ormelin.conf");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFile::decodeName(QByteArray::fromStdString(config.native())));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    const auto shot = QFile::decodeName(QByteArray::fromStdString((env.base() / "dashboard.png").native()));

    const auto run = runProgram({QStringLiteral("--screenshot"), shot, QStringLiteral("--module"), QStringLiteral("Dashboard")},
                                environment);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(QFile::exists(shot));
    const auto lines = run.standardError.split(QLatin1Char('\n'));
    const auto fifoLine = std::find_if(lines.begin(), lines.end(),
                                       [](const QString& line) { return line.contains(QStringLiteral("regular file")); });
    ASSERT_NE(fifoLine, lines.end()) << run.standardError.toStdString();
    EXPECT_TRUE(fifoLine->contains(QStringLiteral("conf\u23CEormelin.app: forged line\u27E8U+001B\u27E9[2J")))
        << fifoLine->toStdString();
    EXPECT_FALSE(run.standardError.contains(QChar(0x1B)));
    for (const auto& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("ormelin.app: forged"))) << line.toStdString();
}

TEST(Program, ASecondStartBringsTheFirstWindowForwardAndEnds)
{
    ormelin::test::TestEnvironment env;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(ORMELIN_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first listens once its window is up.
    const QString name = SingleInstance::serverName(env.environment());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
            probe.connectToServer(name);
            return probe.waitForConnected(100) || first.state() == QProcess::NotRunning;
        },
        60'000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ORMELIN_PROGRAM), {QStringLiteral("--module"), QStringLiteral("Disk Map")});
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    // One window remains: the first's, which heard the module it was asked for.
    QString heard;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            heard += QString::fromUtf8(first.readAllStandardError());
            return heard.contains(QStringLiteral("asked for the window (module \"Disk Map\")"));
        },
        10'000))
        << heard.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    EXPECT_TRUE(first.waitForFinished(30'000));
}

}  // namespace
}  // namespace ormelin::app
