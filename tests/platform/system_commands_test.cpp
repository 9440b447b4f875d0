#include <gtest/gtest.h>

#include "support/fake_program.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/system_commands.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::callCount;
using test::readText;
using test::writeFakeAdministratorHelper;
using test::writeFakeProgram;
using test::writeRecordingProgram;

const std::string emptyTrash = R"(tell application "Finder" to empty trash)";

class SystemCommandsTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    fs::path helper = bin / "ormelin-admin-helper";
    SystemCommands commands{env.environment(), {bin}, {}, helper};

    PlatformError appleScriptFailure(const std::string& source)
    {
        try {
            commands.executeAppleScript(source);
        } catch (const PlatformError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a failure";
        return PlatformError("", 0, "");
    }
};

TEST_F(SystemCommandsTest, AdministratorStatementRunsTheTranslatedCommandThroughPkexecAndTheHelper)
{
    writeRecordingProgram(bin, "pkexec");
    writeFakeAdministratorHelper(bin);
    writeFakeProgram(bin, "resolvectl", "exit 0");
    commands.executeAppleScript(
        R"(do shell script "dscacheutil -flushcache; killall -HUP mDNSResponder" with administrator privileges)");
    EXPECT_EQ(readText(bin / "pkexec.args"), helper.native() + "\nflush-dns\n");
}

TEST_F(SystemCommandsTest, AnUnknownAdministratorLineNeverRunsAsRoot)
{
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    writeFakeAdministratorHelper(bin);
    const auto out = env.base() / "out.txt";
    const auto error = appleScriptFailure("do shell script \"touch '" + out.native() + "'\" with administrator privileges");
    EXPECT_EQ(error.code(), -1);
    EXPECT_NE(std::string(error.what()).find("cannot be run with administrator rights"), std::string::npos);
    EXPECT_EQ(callCount(bin, "ormelin-admin-helper"), 0);
    EXPECT_FALSE(platform::exists(out));
}

TEST_F(SystemCommandsTest, AppleScriptFailures)
{
    struct Case {
        const char* name;
        int pkexecStatus;  // -1: no pkexec
        std::string source;
        int code;
        std::string inMessage;
    };
    const std::string flush = R"(do shell script "/usr/sbin/purge" with administrator privileges)";
    const Case cases[] = {
        {"dismissed prompt", 126, flush, -128, "Cancelled."},
        {"command failed", 4, flush, 4, "The command exited with a non-zero status."},
        {"no pkexec", -1, flush, -1, "pkexec"},
        {"unsupported statement", 0, R"(display dialog "x")", -2741, "not supported"},
        {"no equivalent tool", 0, R"(do shell script "/usr/bin/mdutil -E /" with administrator privileges)", -1,
         "updatedb"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caseBin = bin / std::to_string(index++);
        writeFakeAdministratorHelper(caseBin);
        if (c.pkexecStatus >= 0)
            writeRecordingProgram(caseBin, "pkexec", c.pkexecStatus);
        commands = SystemCommands(env.environment(), {caseBin}, {}, caseBin / "ormelin-admin-helper");
        const auto error = appleScriptFailure(c.source);
        EXPECT_EQ(error.domain(), "AppleScript");
        EXPECT_EQ(error.code(), c.code);
        EXPECT_NE(std::string(error.what()).find(c.inMessage), std::string::npos) << error.what();
    }
}

TEST_F(SystemCommandsTest, OsascriptAnswersLikeOsascript)
{
    writeRecordingProgram(bin, "pkexec", 126);
    writeFakeAdministratorHelper(bin);
    const auto cancelled = commands.runProgram(
        "/usr/bin/osascript", {"-e", R"(do shell script "/usr/sbin/purge" with administrator privileges)"});
    EXPECT_EQ(cancelled.exitStatus, 1);
    EXPECT_EQ(cancelled.output, "execution error: Cancelled. (-128)\n");

    writeRecordingProgram(bin, "pkexec", 0);
    const auto done = commands.runProgram(
        "/usr/bin/osascript", {"-e", R"(do shell script "/usr/sbin/purge" with administrator privileges)"});
    EXPECT_EQ(done.exitStatus, 0);
    EXPECT_EQ(done.output, "");
}

TEST_F(SystemCommandsTest, FinderEmptyTrashEmptiesTheTrashFoldersWithoutAPrompt)
{
    writeRecordingProgram(bin, "pkexec");
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/old.txt", test::Text{"x"}});
    env.addHome({".local/share/Trash/files/folder/inner.bin", 4 * test::KiB});
    env.addHome({".local/share/Trash/info/old.txt.trashinfo", test::Text{"[Trash Info]\n"}});
    const auto result = commands.runProgram("/usr/bin/osascript", {"-e", emptyTrash});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_TRUE(listDirectory(trash / "files").empty());
    EXPECT_TRUE(listDirectory(trash / "info").empty());
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

TEST_F(SystemCommandsTest, QuickLookCacheResetMovesThumbnailsToTheTrash)
{
    env.addHome({".cache/thumbnails/normal/a.png", test::Text{"png"}});
    const auto reset = commands.runProgram("/usr/bin/qlmanage", {"-r", "cache"});
    EXPECT_EQ(reset.exitStatus, 0) << reset.output;
    EXPECT_FALSE(platform::exists(env.home() / ".cache/thumbnails"));
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/thumbnails/normal/a.png"));

    // Nothing cached, and the server restart, succeed without doing anything.
    EXPECT_EQ(commands.runProgram("/usr/bin/qlmanage", {"-r", "cache"}).exitStatus, 0);
    EXPECT_EQ(commands.runProgram("/usr/bin/qlmanage", {"-r"}).exitStatus, 0);
}

TEST_F(SystemCommandsTest, ProgramWithoutEquivalentFailsClearly)
{
    try {
        commands.runProgram("/usr/sbin/diskutil", {"verifyVolume", "/"});
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("diskutil"), std::string::npos);
    }
}

TEST_F(SystemCommandsTest, OtherProgramsRunAsGiven)
{
    const auto tool = writeFakeProgram(bin, "tool", "printf \"$1\"; exit 5");
    const auto result = commands.runProgram(tool.native(), {"arg"});
    EXPECT_EQ(result.exitStatus, 5);
    EXPECT_EQ(result.output, "arg");
}

}  // namespace
}  // namespace ormelin::platform
