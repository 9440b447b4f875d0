/*
 * Tests ToolItem's raw values and titles, and ToolRunner running programs through SystemCommands
 * restricted to a private bin directory. Fake programs written as shell bodies supply the output
 * and exit status; failures come back as PlatformError with a domain, a code and a text. The
 * administrator-script cases run "/usr/bin/osascript -e ..." and check that the statement reaches
 * a fake administrator helper through a fake pkexec, or fails when the prompt is cancelled.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "support/fake_program.h"
#include "platform/platform_error.h"
#include "support/test_environment.h"
#include "system/tool_item.h"
#include "system/tool_runner.h"
#include "system/toolkit_coordinator.h"

namespace ormelin::system {
namespace {

namespace fs = std::filesystem;
using platform::PlatformError;
using ormelin::test::readText;
using ormelin::test::writeFakeProgram;
using ormelin::test::writeRecordingProgram;

TEST(ToolItem, RawValuesAndTitles)
{
    struct Case {
        ToolItem tool;
        const char* raw;
        const char* title;
    };
    // Rows must follow the order of allToolItems; the size check below stops the test before
    // indexing past the table.
    const Case cases[] = {
        {ToolItem::freeRAM, "freeRAM", "Free RAM"},
        {ToolItem::flushDNS, "flushDNS", "Flush DNS"},
        {ToolItem::reindexSpotlight, "reindexSpotlight", "Rebuild File Index"},
        {ToolItem::emptyAllTrashes, "emptyAllTrashes", "Empty All Trashes"},
        {ToolItem::clearQuickLookCache, "clearQuickLookCache", "Clear Thumbnail Cache"},
        {ToolItem::runMaintenance, "runMaintenance", "Run Maintenance"},
    };
    ASSERT_EQ(std::size(cases), allToolItems.size());
    for (std::size_t i = 0; i < allToolItems.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allToolItems[i], c.tool);
        EXPECT_EQ(rawValue(c.tool), c.raw);
        EXPECT_EQ(title(c.tool), c.title);
        EXPECT_EQ(toolItemFromRawValue(c.raw), c.tool);
    }
    // Parsing matches the raw value exactly, case included.
    EXPECT_EQ(toolItemFromRawValue("FreeRAM"), std::nullopt);
    EXPECT_EQ(toolItemFromRawValue(""), std::nullopt);
}

class ToolRunnerTest : public ::testing::Test {
protected:
    ormelin::test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    // Programs are looked up in bin, and the administrator helper is expected at
    // bin/ormelin-admin-helper.
    ToolRunner runner{platform::SystemCommands(env.environment(), {bin}, {}, bin / "ormelin-admin-helper")};

    // Returns the error that run throws; if nothing is thrown it records a failure and returns an
    // empty error, so the caller's checks fail instead of crashing.
    PlatformError failure(const std::string& executable, const std::vector<std::string>& arguments = {})
    {
        try {
            runner.run(executable, arguments);
        } catch (const PlatformError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a failure";
        return PlatformError("", 0, "");
    }
};

TEST_F(ToolRunnerTest, ExitStatusAndOutput)
{
    struct Case {
        const char* name;
        std::string body;
        bool fails;
        int code;
        std::string text;
    };
    // Output joins stdout and stderr. On failure the code is the exit status and the text is the
    // program's output, or "Command failed (n)" when it printed nothing.
    const Case cases[] = {
        {"success keeps the output", "printf 'done\\n'", false, 0, "done\n"},
        {"stderr is output too", "printf 'note' >&2", false, 0, "note"},
        {"failure shows its output", "printf 'purge: not permitted\\n' >&2; exit 1", true, 1,
         "purge: not permitted\n"},
        {"silent failure", "exit 1", true, 1, "Command failed (1)"},
        {"another status", "exit 42", true, 42, "Command failed (42)"},
    };
    const auto path = (bin / "tool").native();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFakeProgram(bin, "tool", c.body);
        if (!c.fails) {
            EXPECT_EQ(runner.run(path, {}).toStdString(), c.text);
            continue;
        }
        const auto error = failure(path);
        EXPECT_EQ(error.domain(), "ToolRunner");
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.text);
    }
}

TEST_F(ToolRunnerTest, MissingExecutableFailsWithTheLaunchError)
{
    // A program that cannot be started fails in ChildProcessRunner with errno ENOENT, not with an
    // exit status from ToolRunner.
    const auto error = failure((bin / "absent").native());
    EXPECT_EQ(error.domain(), "ChildProcessRunner");
    EXPECT_EQ(error.code(), ENOENT);
}

TEST_F(ToolRunnerTest, AdministratorScriptThroughOsascript)
{
    EXPECT_EQ(ToolkitCoordinator::administratorScript("/usr/sbin/purge"),
              R"(do shell script "/usr/sbin/purge" with administrator privileges)");
    // Double quotes inside the command are escaped with a backslash, so the AppleScript string
    // stays closed around the whole command.
    EXPECT_EQ(ToolkitCoordinator::administratorScript("printf '%s' 'say \"hi\"'"),
              R"(do shell script "printf '%s' 'say \"hi\"'" with administrator privileges)");

    // The statement reaches the administrator helper as its command's name.
    writeFakeProgram(bin, "pkexec", "exec \"$@\"");
    ormelin::test::writeFakeAdministratorHelper(bin);
    EXPECT_EQ(runner.run("/usr/bin/osascript", {"-e", ToolkitCoordinator::administratorScript("/usr/sbin/purge")}), "");
    // A script naming /usr/sbin/purge asks the helper for relieve-memory.
    EXPECT_EQ(readText(bin / "ormelin-admin-helper.args"), "relieve-memory\n");
}

TEST_F(ToolRunnerTest, CancelledPromptFailsWithOsascriptsOutput)
{
    // pkexec exits 126, as when the prompt is dismissed; the failure then carries osascript's
    // cancellation text with code 1.
    writeRecordingProgram(bin, "pkexec", 126);
    ormelin::test::writeFakeAdministratorHelper(bin);
    const auto error = failure("/usr/bin/osascript", {"-e", ToolkitCoordinator::administratorScript("/usr/sbin/purge")});
    EXPECT_EQ(error.domain(), "ToolRunner");
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(std::string(error.what()), "execution error: Cancelled. (-128)\n");
}

}  // namespace
}  // namespace ormelin::system
