/*
 * Checks how ChildProcessRunner starts a program, either a name looked up in its own list of
 * folders or a path taken as given. Arguments pass straight to the program, and the result holds
 * the exit status and the merged stdout and stderr in the order they were written. Fake programs
 * are shell scripts written into a temporary bin folder. A program that cannot start throws
 * PlatformError carrying the errno and the path. isValidUtf8 is tested alongside.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include <QTemporaryDir>

#include "support/fake_program.h"
#include "platform/child_process_runner.h"
#include "platform/platform_error.h"
#include "platform/utf8.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::writeFakeProgram;

// bin lies inside the temporary dir and is the runner's only search folder; members are built in
// declaration order, so dir exists before bin is derived from it.
class ChildProcessRunnerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path bin = fs::path(dir.path().toStdString()) / "bin";
    ChildProcessRunner runner{{bin}};
};

TEST_F(ChildProcessRunnerTest, ReportsExitStatusAndMergedOutput)
{
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string output;
    };
    // A child killed by a signal reports 128 plus the signal number, as a shell does, so SIGKILL
    // (9) gives 137. Stdin is empty, so cat ends at once instead of waiting.
    const Case cases[] = {
        {"silent success", "exit 0", 0, ""},
        {"stdout", "printf 'one\\ntwo\\n'", 0, "one\ntwo\n"},
        {"stderr only", "printf 'bad thing' >&2; exit 3", 3, "bad thing"},
        {"both, in order", "printf 'a'; printf 'b' >&2; printf 'c'; exit 1", 1, "abc"},
        {"killed by a signal", "kill -9 $$", 128 + 9, ""},
        {"stdin is empty", "cat; printf done", 0, "done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is rewritten for each case, so each run picks up the new script.
        writeFakeProgram(bin, "tool", c.body);
        const auto result = runner.run("tool", {});
        EXPECT_EQ(result.exitStatus, c.status);
        EXPECT_EQ(result.output, c.output);
    }
}

TEST_F(ChildProcessRunnerTest, PassesArgumentsUnchangedWithoutAShell)
{
    writeFakeProgram(bin, "echoargs", "for a in \"$@\"; do printf '[%s]' \"$a\"; done");
    // Shell metacharacters, a variable and an empty string each arrive as a separate literal
    // argument, so nothing parsed them on the way.
    const auto result = runner.run("echoargs", {"-e", "say \"hi\"; rm -rf x", "$HOME", ""});
    EXPECT_EQ(result.output, "[-e][say \"hi\"; rm -rf x][$HOME][]");
}

TEST_F(ChildProcessRunnerTest, FindsNamesInSearchPathOrderAndTakesPathsAsGiven)
{
    const fs::path second = bin.parent_path() / "second";
    writeFakeProgram(second, "tool", "printf second");
    ChildProcessRunner twoFolders({bin, second});
    // Only second has tool yet, so the name falls through bin to it. Once bin has tool too, bin
    // wins because it comes first.
    EXPECT_EQ(twoFolders.run("tool", {}).output, "second");

    writeFakeProgram(bin, "tool", "printf first");
    EXPECT_EQ(twoFolders.run("tool", {}).output, "first");
    // A full path is used as given and not searched.
    EXPECT_EQ(twoFolders.run(second / "tool", {}).output, "second");
    EXPECT_EQ(twoFolders.find("tool"), bin / "tool");
    EXPECT_EQ(twoFolders.find("absent"), std::nullopt);
}

TEST_F(ChildProcessRunnerTest, MissingOrNonExecutableProgramFailsToStart)
{
    struct Case {
        const char* name;
        fs::path program;
        int code;
    };
    // bin must exist before plain is written. plain has no execute bit, so starting it fails with
    // EACCES, as does starting a folder.
    fs::create_directories(bin);
    {
        std::ofstream(bin / "plain") << "#!/bin/sh\n";
    }
    const Case cases[] = {
        {"unknown name", "no-such-tool", ENOENT},
        {"missing path", bin / "no-such-tool", ENOENT},
        {"not executable", bin / "plain", EACCES},
        {"a folder", bin, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            runner.run(c.program, {});
            ADD_FAILURE() << "expected a launch error";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.domain(), "ChildProcessRunner");
            EXPECT_EQ(error.code(), c.code);
            // The message names the program, so a log says which one could not start.
            EXPECT_NE(std::string(error.what()).find(c.program.native()), std::string::npos) << error.what();
        }
    }
}

TEST_F(ChildProcessRunnerTest, OutputThatIsNotUtf8GivesEmptyText)
{
    writeFakeProgram(bin, "bytes", "printf 'caf\\351'");
    const auto result = runner.run("bytes", {});
    // output keeps the raw bytes, while text() gives empty text for them rather than a partly
    // decoded string.
    EXPECT_EQ(result.output, "caf\xE9");
    EXPECT_EQ(result.text(), "");

    writeFakeProgram(bin, "utf8", "printf 'caf\\303\\251'");
    EXPECT_EQ(runner.run("utf8", {}).text(), "caf\xC3\xA9");
}

TEST(Utf8, ValidatesEncoding)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // Each case is a whole string, and the rejected ones each break the encoding rules in a
    // different way.
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x80\xA6", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},              // truncated
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\x80", false},              // stray continuation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    }
}

}  // namespace
}  // namespace ormelin::platform
