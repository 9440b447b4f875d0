#include <gtest/gtest.h>

#include "support/fake_program.h"
#include "platform/command_translation.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::writeFakeProgram;

class CommandTranslationTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    CommandTranslation translation{env.environment(), ChildProcessRunner({bin})};

    std::string tool(const std::string& name) { return "'" + (bin / name).native() + "'"; }
    std::string linuxLine(const std::string& macLine)
    {
        const auto plan = translation.shellLine(macLine);
        if (const auto* missing = std::get_if<Unavailable>(&plan)) {
            ADD_FAILURE() << missing->message;
            return {};
        }
        return std::get<std::string>(plan);
    }
    std::string missingMessage(const std::string& macLine)
    {
        const auto plan = translation.shellLine(macLine);
        if (const auto* missing = std::get_if<Unavailable>(&plan))
            return missing->message;
        ADD_FAILURE() << "expected no equivalent, got " << std::get<std::string>(plan);
        return {};
    }
};

TEST_F(CommandTranslationTest, AdministratorLinesBecomeTheirLinuxEquivalents)
{
    for (const char* name : {"resolvectl", "updatedb", "run-parts", "sync"})
        writeFakeProgram(bin, name, "exit 0");
    for (const char* period : {"etc/cron.daily", "etc/cron.weekly", "etc/cron.monthly"})
        fs::create_directories(env.systemRoot() / period);
    const auto cron = [&](const char* period) { return "'" + (env.systemRoot() / "etc" / period).native() + "'"; };

    struct Case {
        std::string mac;
        std::string expected;
    };
    const Case cases[] = {
        {"dscacheutil -flushcache; killall -HUP mDNSResponder", tool("resolvectl") + " flush-caches"},
        {"/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP mDNSResponder", tool("resolvectl") + " flush-caches"},
        {"/usr/bin/mdutil -E / >/dev/null 2>&1; /usr/bin/mdutil -i on /", tool("updatedb")},
        {"/usr/bin/mdutil -E /", tool("updatedb")},
        {"/usr/sbin/periodic daily weekly monthly",
         tool("run-parts") + " --report " + cron("cron.daily") + " && " + tool("run-parts") + " --report " +
             cron("cron.weekly") + " && " + tool("run-parts") + " --report " + cron("cron.monthly")},
        {"/usr/sbin/purge",
         tool("sync") + " && echo 3 > '" + (env.procRoot() / "sys/vm/drop_caches").native() + "'"},
        {"echo unknown", "echo unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        EXPECT_EQ(linuxLine(c.mac), c.expected);
    }
}

TEST_F(CommandTranslationTest, PeriodicRunsOnlyTheScriptFoldersThatExist)
{
    writeFakeProgram(bin, "run-parts", "exit 0");
    fs::create_directories(env.systemRoot() / "etc/cron.weekly");
    EXPECT_EQ(linuxLine("/usr/sbin/periodic daily weekly monthly"),
              tool("run-parts") + " --report '" + (env.systemRoot() / "etc/cron.weekly").native() + "'");
}

TEST_F(CommandTranslationTest, MissingToolsAreNamed)
{
    struct Case {
        std::string mac;
        std::string named;
    };
    const Case cases[] = {
        {"dscacheutil -flushcache; killall -HUP mDNSResponder", "resolvectl"},
        {"/usr/bin/mdutil -E /", "updatedb"},
        {"/usr/sbin/periodic daily weekly monthly", "run-parts"},
        {"/usr/sbin/purge", "sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        EXPECT_NE(missingMessage(c.mac).find(c.named), std::string::npos);
    }
    writeFakeProgram(bin, "run-parts", "exit 0");
    EXPECT_NE(missingMessage("/usr/sbin/periodic daily weekly monthly").find("/etc/cron.daily"), std::string::npos);
}

TEST_F(CommandTranslationTest, PathsWithQuotesAreQuotedForTheShell)
{
    EXPECT_EQ(shellQuoted("plain"), "'plain'");
    EXPECT_EQ(shellQuoted("it's; rm -rf /"), "'it'\\''s; rm -rf /'");
    EXPECT_EQ(shellQuoted(""), "''");
}

TEST_F(CommandTranslationTest, ProgramsStartedDirectly)
{
    const auto osascript = translation.program("/usr/bin/osascript", {"-e", "tell application \"Finder\" to empty trash"});
    ASSERT_TRUE(std::holds_alternative<RunAppleScript>(osascript));
    EXPECT_EQ(std::get<RunAppleScript>(osascript).source, "tell application \"Finder\" to empty trash");

    const auto cache = translation.program("/usr/bin/qlmanage", {"-r", "cache"});
    ASSERT_TRUE(std::holds_alternative<MoveToTrash>(cache));
    EXPECT_EQ(std::get<MoveToTrash>(cache).item, env.home() / ".cache/thumbnails");

    EXPECT_TRUE(std::holds_alternative<NothingToDo>(translation.program("/usr/bin/qlmanage", {"-r"})));
    EXPECT_TRUE(std::holds_alternative<Unavailable>(translation.program("/usr/bin/qlmanage", {"-p", "x"})));
    EXPECT_TRUE(std::holds_alternative<Unavailable>(translation.program("/usr/bin/osascript", {"script.scpt"})));

    const auto diskutil = translation.program("/usr/sbin/diskutil", {"verifyVolume", "/"});
    ASSERT_TRUE(std::holds_alternative<Unavailable>(diskutil));
    EXPECT_NE(std::get<Unavailable>(diskutil).message.find("diskutil"), std::string::npos);

    const auto other = translation.program("/opt/tool", {"a"});
    ASSERT_TRUE(std::holds_alternative<RunProgram>(other));
    EXPECT_EQ(std::get<RunProgram>(other).program, "/opt/tool");
    EXPECT_EQ(std::get<RunProgram>(other).arguments, std::vector<std::string>{"a"});
}

TEST_F(CommandTranslationTest, ThumbnailCacheFollowsTheCacheHome)
{
    CommandTranslation custom(env.environment(), ChildProcessRunner({bin}), env.base() / "cache");
    EXPECT_EQ(custom.thumbnailCache(), env.base() / "cache/thumbnails");
}

}  // namespace
}  // namespace ormelin::platform
