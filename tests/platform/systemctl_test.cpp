/*
 * Tests Systemctl::setEnabled, which turns a systemd unit on or off by running systemctl through a
 * ChildProcessRunner that searches the test bin folder. The fixture's outcome helper turns a
 * thrown PlatformError into its code and message, or 0 and an empty string when nothing is thrown,
 * so each check compares one pair. User units run systemctl with --user, system units under a test
 * system root use --root, and system units under the real root "/" go through pkexec and the
 * administrator helper. Names that are not unit names are refused with code -1 before any program
 * runs.
 */
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "platform/systemctl.h"
#include "support/fake_program.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::callCount;
using test::readText;
using test::writeFakeProgram;
using test::writeRecordingProgram;

class SystemctlTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    fs::path bin = env.base() / "bin";

    // The machine's own system root, so system units go through the administrator runner.
    Environment realRoot() const
    {
        // Only systemRoot changes from the test environment, so home and the other paths stay in
        // the test folder while the runner choice switches.
        auto environment = env.environment();
        environment.systemRoot = "/";
        return environment;
    }

    // Runs the switch and gives the failure's code and message (0 and "" when it worked).
    std::pair<int, std::string> outcome(const Systemctl& systemctl, SystemdManager manager, const std::string& unit,
                                        bool enabled)
    {
        // setEnabled reports failure only by throwing PlatformError; any other exception escapes
        // and fails the test.
        try {
            systemctl.setEnabled(manager, unit, enabled);
        } catch (const PlatformError& error) {
            return {error.code(), error.what()};
        }
        return {0, ""};
    }
};

TEST_F(SystemctlTest, HowEachManagerIsAsked)
{
    // pkexec grants the rights at once and runs what it was given as the current user; the
    // administrator helper runs its fixed systemctl command line.
    writeFakeProgram(bin, "pkexec", "echo call >> '" + (bin / "pkexec.calls").native() + "'\n" + std::string(test::grantingPkexecBody));
    // Lets the administrator path end in the same fake systemctl as the direct path.
    test::writeDispatchingAdministratorHelper(bin);
    // systemctl.args holds just the latest call's arguments, one per line, so each case reads only
    // its own.
    writeRecordingProgram(bin, "systemctl");
    struct Case {
        const char* name;
        Environment environment;
        SystemdManager manager;
        bool enabled;
        std::string arguments;
        int prompts;
    };
    // "--" always comes before the unit name, so systemctl cannot take it as an option; only the
    // real-root system case prompts, once.
    const Case cases[] = {
        {"user unit off", env.environment(), SystemdManager::user, false, "--user\ndisable\n--\nsyncd.service\n", 0},
        {"user unit on", env.environment(), SystemdManager::user, true, "--user\nenable\n--\nsyncd.service\n", 0},
        {"system unit, administrator", realRoot(), SystemdManager::system, false, "disable\n--\nsyncd.service\n", 1},
        {"system unit under another root", env.environment(), SystemdManager::system, true,
         "--root=" + env.systemRoot().native() + "\nenable\n--\nsyncd.service\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // pkexec.calls grows across cases, so prompts are counted as the difference from before
        // each case.
        const int promptsBefore = callCount(bin, "pkexec");
        EXPECT_EQ(outcome(Systemctl(c.environment, ChildProcessRunner({bin})), c.manager, "syncd.service", c.enabled),
                  (std::pair<int, std::string>{0, ""}));
        EXPECT_EQ(readText(bin / "systemctl.args"), c.arguments);
        EXPECT_EQ(callCount(bin, "pkexec") - promptsBefore, c.prompts);
    }
    // Four cases give four systemctl runs, the administrator one included.
    EXPECT_EQ(callCount(bin, "systemctl"), 4);
}

// The message is systemctl's stderr when it printed something, and otherwise a sentence naming the
// verb and status; a dismissed prompt (pkexec status 126) becomes code -128 with Cancelled.
TEST_F(SystemctlTest, FailuresSayWhatSystemctlSaid)
{
    writeFakeProgram(bin, "systemctl", "echo 'Failed to disable unit: Unit file x.service does not exist.' >&2; exit 1");
    EXPECT_EQ(outcome(Systemctl(env.environment(), ChildProcessRunner({bin})), SystemdManager::user, "x.service", false),
              (std::pair<int, std::string>{1, "Failed to disable unit: Unit file x.service does not exist."}));
    writeFakeProgram(bin, "systemctl", "exit 4");
    EXPECT_EQ(outcome(Systemctl(env.environment(), ChildProcessRunner({bin})), SystemdManager::user, "x.service", true),
              (std::pair<int, std::string>{4, "systemctl enable exited with status 4."}));

    // Through the administrator runner: its own failure and a dismissed prompt.
    writeFakeProgram(bin, "pkexec", test::grantingPkexecBody);
    test::writeDispatchingAdministratorHelper(bin);
    writeFakeProgram(bin, "systemctl", "echo 'Access denied' >&2; exit 1");
    EXPECT_EQ(outcome(Systemctl(realRoot(), ChildProcessRunner({bin})), SystemdManager::system, "x.service", false),
              (std::pair<int, std::string>{1, "Access denied"}));
    writeFakeProgram(bin, "pkexec", "exit 126");
    EXPECT_EQ(outcome(Systemctl(realRoot(), ChildProcessRunner({bin})), SystemdManager::system, "x.service", false),
              (std::pair<int, std::string>{-128, "Cancelled."}));

    // With systemctl gone the code is -1 and the message names the missing program.
    fs::remove(bin / "systemctl");
    const auto missing = outcome(Systemctl(env.environment(), ChildProcessRunner({bin})), SystemdManager::user, "x.service", true);
    EXPECT_EQ(missing.first, -1);
    EXPECT_NE(missing.second.find("systemctl"), std::string::npos);
}

// Every bad name is tried with both managers under the real root; zero calls to systemctl and
// pkexec show each one was refused before anything ran.
TEST_F(SystemctlTest, ANameThatIsNoUnitNameNeverReachesACommandLine)
{
    writeFakeProgram(bin, "pkexec", "echo call >> '" + (bin / "pkexec.calls").native() + "'\n" + std::string(test::grantingPkexecBody));
    writeRecordingProgram(bin, "systemctl");
    // The names hold a shell separator, a command substitution, a path, another unit type, nothing
    // at all, and a newline.
    for (const std::string unit : {"x; reboot.service", "$(touch pwned).service", "../x.service", "x.socket", "",
                                   "a\nb.service"}) {
        SCOPED_TRACE(unit);
        for (auto manager : {SystemdManager::user, SystemdManager::system}) {
            const auto [code, message] = outcome(Systemctl(realRoot(), ChildProcessRunner({bin})), manager, unit, false);
            EXPECT_EQ(code, -1);
            EXPECT_NE(message.find("not a name of a systemd"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(callCount(bin, "systemctl"), 0);
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

}  // namespace
}  // namespace ormelin::platform
