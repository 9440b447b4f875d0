#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/fake_program.h"
#include "platform/administrator_runner.h"
#include "platform/platform_error.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeFakeProgram;
using test::writeRecordingProgram;

class AdministratorRunnerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path base{dir.path().toStdString()};
    fs::path bin = base / "bin";
    AdministratorRunner runner{ChildProcessRunner({bin})};

    PlatformError failure(const std::string& line)
    {
        try {
            runner.run(line);
        } catch (const PlatformError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a failure";
        return PlatformError("", 0, "");
    }
};

TEST_F(AdministratorRunnerTest, RunsTheLineThroughPkexecAndSh)
{
    writeRecordingProgram(bin, "pkexec", 0, "done");
    EXPECT_EQ(runner.run("echo 1; echo 2"), "done");
    EXPECT_EQ(readText(bin / "pkexec.args"),
              "/bin/sh\n-c\n" + AdministratorRunner::shellScript("echo 1; echo 2") + "\n");
}

TEST_F(AdministratorRunnerTest, MapsPkexecOutcomes)
{
    struct Case {
        const char* name;
        int status;
        std::string output;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"dismissed prompt", 126, "", -128, "Cancelled."},
        {"dismissed prompt with output", 126, "Error executing command as another user", -128, "Cancelled."},
        {"not authorised", 127, "", 127, "Administrator rights could not be obtained."},
        {"command failed with output", 2, "sh: 1: resolvectl: not found\n", 2, "sh: 1: resolvectl: not found"},
        {"command failed silently", 1, "", 1, "The command exited with a non-zero status."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecordingProgram(bin, "pkexec", c.status, c.output);
        const auto error = failure("true");
        EXPECT_EQ(error.domain(), "AdministratorRunner");
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

TEST_F(AdministratorRunnerTest, ACommandThatExitsWithPkexecsOwnStatusesIsNoDismissedPrompt)
{
    // This fake grants the rights at once, so every status comes from the command itself.
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    struct Case {
        const char* line;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"exit 126", 126, "The command exited with a non-zero status."},
        {"exit 127", 127, "The command exited with a non-zero status."},
        {"echo 'cannot run it' >&2; exit 126", 126, "cannot run it"},
        {"echo started; exit 0", 0, "started\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.code == 0) {
            EXPECT_EQ(runner.run(c.line), c.message);  // the start line is not part of the output
            continue;
        }
        const auto error = failure(c.line);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

TEST_F(AdministratorRunnerTest, WithoutPkexecSaysWhatIsMissing)
{
    const auto error = failure("true");
    EXPECT_EQ(error.code(), -1);
    EXPECT_NE(std::string(error.what()).find("pkexec"), std::string::npos);
}

TEST_F(AdministratorRunnerTest, LineWithQuotesReachesTheShellIntact)
{
    // This fake grants the rights at once and runs what it was given as the current user.
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    const auto out = base / "out.txt";
    runner.run("printf '%s' \"say \\\"hi\\\" to 'them'\" > '" + out.native() + "'");
    EXPECT_EQ(readText(out), "say \"hi\" to 'them'");
}

TEST_F(AdministratorRunnerTest, ProgramArgumentsReachTheProgramAsTheyAreNeverAsShellText)
{
    // This fake grants the rights at once and runs what it was given as the current user.
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    writeRecordingProgram(bin, "tool", 0, "removed");
    const std::vector<std::string> arguments{"remove", "-y", "x; touch '" + (base / "pwned").native() + "'", "$(id)", "a b"};
    EXPECT_EQ(runner.run("tool", arguments), "removed");
    EXPECT_EQ(readText(bin / "tool.args"), "remove\n-y\n" + arguments[2] + "\n$(id)\na b\n");
    EXPECT_FALSE(fs::exists(base / "pwned"));

    // The prompt's own outcomes are told apart from the program's as for a command line.
    writeRecordingProgram(bin, "pkexec", 126);
    try {
        runner.run("tool", {"x"});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), AdministratorRunner::cancelledCode);
    }
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    try {
        runner.run("missing-tool", {});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), -1);
        EXPECT_NE(std::string(error.what()).find("missing-tool"), std::string::npos);
    }
}

TEST_F(AdministratorRunnerTest, AProgramsFailureKeepsItsMessageAndStatus)
{
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    writeFakeProgram(bin, "tool", "echo 'Failed to disable unit: Access denied' >&2; exit 1");
    try {
        runner.run("tool", {"disable"});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_STREQ(error.what(), "Failed to disable unit: Access denied");
    }
}

}  // namespace
}  // namespace ormelin::platform
