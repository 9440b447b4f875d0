/*
 * Tests parseAppleScript on the two statements it accepts, do shell script with an optional with
 * administrator privileges and Finder's empty trash, and on sources it must refuse. A shell script
 * statement carries its command line with the string's escapes undone and a flag for the
 * privileges clause. Anything else, such as trailing words, a concatenation or a bad or unfinished
 * escape, yields no statement.
 */
#include <gtest/gtest.h>

#include "platform/apple_script.h"

namespace ormelin::platform {
namespace {

TEST(AppleScript, ReadsShellScriptStatements)
{
    struct Case {
        std::string source;
        std::string commandLine;
        bool administrator;
    };
    // Escaped quotes, backslashes, \t and \n become their characters; blanks around the statement
    // are ignored, and an empty command line is valid.
    const Case cases[] = {
        {R"(do shell script "/usr/sbin/purge" with administrator privileges)", "/usr/sbin/purge", true},
        {R"(do shell script "echo \"a b\"" with administrator privileges)", R"(echo "a b")", true},
        {R"(do shell script "printf 'x\\y'")", R"(printf 'x\y')", false},
        {R"(do shell script "a\tb\nc")", "a\tb\nc", false},
        {R"(do shell script "" with administrator privileges)", "", true},
        {"  do shell script \"ls\" with administrator privileges\n", "ls", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const auto statement = parseAppleScript(c.source);
        ASSERT_TRUE(statement.has_value());
        const auto* shell = std::get_if<ShellScriptStatement>(&*statement);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->commandLine, c.commandLine);
        EXPECT_EQ(shell->withAdministratorPrivileges, c.administrator);
    }
}

TEST(AppleScript, ReadsFinderEmptyTrash)
{
    const auto statement = parseAppleScript(R"(tell application "Finder" to empty trash)");
    ASSERT_TRUE(statement.has_value());
    EXPECT_TRUE(std::holds_alternative<EmptyTrashStatement>(*statement));
}

TEST(AppleScript, RejectsAnythingElse)
{
    for (const char* source : {
             "",
             R"(display dialog "hi")",
             R"(do shell script "unterminated)",
             R"(do shell script "ends in a backslash\)",
             R"(do shell script "bad \q escape")",
             R"(do shell script "ls" with administrator privileges and more)",
             R"(do shell script "ls" & "rm")",
             R"(tell application "Finder" to empty trash and quit)",
         }) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(parseAppleScript(source).has_value());
    }
}

}  // namespace
}  // namespace ormelin::platform
