/*
 * Checks how CommandTranslation maps macOS command lines to what runs here instead. A fixed set of
 * exact administrator lines becomes an AdministratorAction. A program with its arguments becomes a
 * variant saying whether to run a script or a program, move an item to the trash, do nothing, or
 * report the command as unavailable. The fixture builds the translation on a test environment, so
 * paths resolve under its home rather than the real one.
 */
#include <gtest/gtest.h>

#include "platform/command_translation.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;

class CommandTranslationTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    CommandTranslation translation{env.environment(), ChildProcessRunner({bin})};
};

TEST(CommandTranslation, AdministratorLinesBecomeAdministratorCommands)
{
    struct Case {
        std::string mac;
        std::optional<AdministratorAction> action;
    };
    // Matching is on the whole line: the bare and /usr/bin forms of a known line are both
    // accepted, but a trailing space or an appended command is enough to refuse.
    const Case cases[] = {
        {"dscacheutil -flushcache; killall -HUP mDNSResponder", AdministratorAction::flushDnsCache},
        {"/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP mDNSResponder", AdministratorAction::flushDnsCache},
        {"/usr/bin/mdutil -E / >/dev/null 2>&1; /usr/bin/mdutil -i on /", AdministratorAction::rebuildSearchIndex},
        {"/usr/bin/mdutil -E /", AdministratorAction::rebuildSearchIndex},
        {"/usr/sbin/periodic daily weekly monthly", AdministratorAction::runMaintenance},
        {"/usr/sbin/purge", AdministratorAction::relieveMemory},
        // Anything else never runs as root, however close it is.
        {"echo unknown", std::nullopt},
        {"/usr/sbin/purge; id", std::nullopt},
        {"/usr/sbin/purge ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        const auto request = CommandTranslation::administratorRequest(c.mac);
        ASSERT_EQ(request.has_value(), c.action.has_value());
        if (request) {
            EXPECT_EQ(request->action, *c.action);
            // A recognized line carries no arguments; the action alone says what runs.
            EXPECT_TRUE(request->arguments.empty());
        }
    }
}

TEST_F(CommandTranslationTest, ProgramsStartedDirectly)
{
    // Only the -e form yields a script source; a script file argument gives Unavailable.
    const auto osascript = translation.program("/usr/bin/osascript", {"-e", "tell application \"Finder\" to empty trash"});
    ASSERT_TRUE(std::holds_alternative<RunAppleScript>(osascript));
    EXPECT_EQ(std::get<RunAppleScript>(osascript).source, "tell application \"Finder\" to empty trash");

    const auto cache = translation.program("/usr/bin/qlmanage", {"-r", "cache"});
    ASSERT_TRUE(std::holds_alternative<MoveToTrash>(cache));
    // qlmanage -r cache becomes moving the thumbnail cache under the home's .cache to the trash.
    // -r alone needs nothing, and other flags are unavailable.
    EXPECT_EQ(std::get<MoveToTrash>(cache).item, env.home() / ".cache/thumbnails");

    EXPECT_TRUE(std::holds_alternative<NothingToDo>(translation.program("/usr/bin/qlmanage", {"-r"})));
    EXPECT_TRUE(std::holds_alternative<Unavailable>(translation.program("/usr/bin/qlmanage", {"-p", "x"})));
    EXPECT_TRUE(std::holds_alternative<Unavailable>(translation.program("/usr/bin/osascript", {"script.scpt"})));

    const auto diskutil = translation.program("/usr/sbin/diskutil", {"verifyVolume", "/"});
    ASSERT_TRUE(std::holds_alternative<Unavailable>(diskutil));
    // The Unavailable message names the program, so the user learns which command cannot run.
    EXPECT_NE(std::get<Unavailable>(diskutil).message.find("diskutil"), std::string::npos);

    const auto other = translation.program("/opt/tool", {"a"});
    ASSERT_TRUE(std::holds_alternative<RunProgram>(other));
    // A program that is not known passes through unchanged with its arguments.
    EXPECT_EQ(std::get<RunProgram>(other).program, "/opt/tool");
    EXPECT_EQ(std::get<RunProgram>(other).arguments, std::vector<std::string>{"a"});
}

TEST_F(CommandTranslationTest, ThumbnailCacheFollowsTheCacheHome)
{
    // The third argument sets the cache home, and the thumbnail folder is its thumbnails
    // subfolder, just as the default lies under the home's .cache.
    CommandTranslation custom(env.environment(), ChildProcessRunner({bin}), env.base() / "cache");
    EXPECT_EQ(custom.thumbnailCache(), env.base() / "cache/thumbnails");
}

}  // namespace
}  // namespace ormelin::platform
