/*
 * Exercises the service that runs the advisor's command-line tool as a child process for each
 * question. It checks the argument list and environment the service builds and its error texts.
 * With shell scripts as the tool, it checks how output streams back as chunks and how each request
 * ends. Scripts write what they saw to files in a temporary directory, and several block on a gate
 * file or loop forever so that cancelling and destruction can be checked against a live process
 * id. The ask helper holds the contract the tests rely on: completion comes asynchronously,
 * exactly once, and no chunk follows it.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QTest>

#include "advisor/claude_agent_service.h"
#include "fake_tool.h"
#include "support/child_process.h"
#include "support/test_environment.h"
#include "support/wait.h"

namespace ormelin::advisor {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::FakeTools;
using test::serviceOptions;
using ormelin::test::processGone;
using ormelin::test::waitMs;

class ClaudeAgentServiceTest : public ::testing::Test {
protected:
    // A service whose tool is the script with this body.
    std::unique_ptr<ClaudeAgentService> serviceWithTool(const std::string& body)
    {
        tool_ = tools_.script("bin/claude", body);
        return std::make_unique<ClaudeAgentService>(serviceOptions(tool_, environment_.home()));
    }

    // The default system prompt is a non-empty string, so the --append-system-prompt pair is
    // present unless a test passes nullopt.
    void ask(ClaudeAgentService& service, Answer& answer, const QString& prompt = "question",
             const std::optional<QString>& systemPrompt = QString("system"))
    {
        service.send(prompt, systemPrompt, answer.chunkHandler(), answer.completionHandler());
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.completed; }, waitMs));
        // One extra turn of the event loop gives any stray chunk or second completion the chance
        // to arrive before the counts are checked.
        QTest::qWait(0);  // nothing may follow the completion
        EXPECT_EQ(answer.completions, 1);
        EXPECT_EQ(answer.chunksAfterCompletion, 0);
    }

    // A missing pid file reads as "0", which the callers reject with ASSERT_GT.
    pid_t recordedPid(const char* file) const { return std::stoi(tools_.read(file).value_or("0")); }

    ormelin::test::TestEnvironment environment_;
    FakeTools tools_;
    std::filesystem::path tool_;
};

TEST(ClaudeAgentServiceCommandLine, Arguments)
{
    using Args = std::vector<std::string>;
    // The prompt is always the last argument. A system prompt, when given, goes just before it as
    // --append-system-prompt and its value.
    EXPECT_EQ(ClaudeAgentService::toolArguments("hello", std::nullopt),
              (Args{"--print", "--output-format", "text", "hello"}));
    EXPECT_EQ(ClaudeAgentService::toolArguments("hello", QString("be brief")),
              (Args{"--print", "--output-format", "text", "--append-system-prompt", "be brief", "hello"}));
    // A present but empty system prompt still adds the flag with an empty value. Text is passed as
    // UTF-8, so é becomes two bytes.
    EXPECT_EQ(ClaudeAgentService::toolArguments("é", QString()),
              (Args{"--print", "--output-format", "text", "--append-system-prompt", "", "\xc3\xa9"}));
}

TEST(ClaudeAgentServiceCommandLine, Environment)
{
    // Fixed directories placed in front of any inherited PATH, the first of them under the given
    // home.
    const std::string prefix = "/Users/me/.local/bin:/opt/homebrew/bin:/usr/local/bin";
    // Other variables keep their order and raw bytes, and any inherited HOME is replaced. HOME and
    // then PATH are appended last. Only the first PATH entry is used and later ones are dropped,
    // an empty PATH leaves a trailing colon, and PATHX is not mistaken for PATH.
    const struct {
        const char* name;
        std::vector<std::string> inherited;
        std::vector<std::string> expected;
    } cases[] = {
        {"inherited PATH follows",
         {"LANG=C", "PATH=/usr/bin:/bin", "HOME=/elsewhere"},
         {"LANG=C", "HOME=/Users/me", "PATH=" + prefix + ":/usr/bin:/bin"}},
        {"no PATH", {"LANG=C"}, {"LANG=C", "HOME=/Users/me", "PATH=" + prefix}},
        {"empty PATH", {"PATH="}, {"HOME=/Users/me", "PATH=" + prefix + ":"}},
        {"first of two PATHs", {"PATH=/a", "PATH=/b"}, {"HOME=/Users/me", "PATH=" + prefix + ":/a"}},
        {"bytes kept", {"NAME=\xff\xfe", "PATHX=1"}, {"NAME=\xff\xfe", "PATHX=1", "HOME=/Users/me", "PATH=" + prefix}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClaudeAgentService::toolEnvironment(c.inherited, "/Users/me"), c.expected);
    }
}

TEST(ClaudeAgentServiceErrors, Descriptions)
{
    EXPECT_EQ(AgentError::launchFailed("Permission denied").description(),
              "Failed to launch claude: Permission denied");
    // The tool's standard error is appended verbatim after ". ", even when it is empty.
    EXPECT_EQ(AgentError::nonZeroExit(2, "boom").description(), "claude exited with code 2. boom");
    EXPECT_EQ(AgentError::nonZeroExit(1, "").description(), "claude exited with code 1. ");
    // "%1" and "%" in the tool's text pass through untouched, not read as placeholders.
    EXPECT_EQ(AgentError::nonZeroExit(3, "100% %1 done\n").description(), "claude exited with code 3. 100% %1 done\n");
    EXPECT_EQ(AgentError::binaryNotFound().description(),
              "Couldn't find the `claude` CLI on this computer. Install it from https://claude.ai/code and make sure "
              "it's on $PATH.");
    // Signals are named as well as numbered.
    EXPECT_EQ(AgentError::terminatedBySignal(9, "").description(), "claude was killed by signal 9 (SIGKILL). ");
}

TEST_F(ClaudeAgentServiceTest, PassesTheArgumentsUnchanged)
{
    auto service = serviceWithTool(tools_.recordArguments("args"));
    // A leading "--", quotes, $, backticks and line breaks must reach the tool as one literal,
    // unexpanded argument.
    const QString prompt = "-- \"quoted\" 'single' $HOME `x`\nsecond line\n\n";
    {
        Answer answer;
        ask(*service, answer, prompt, QString("system\nprompt"));
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(tools_.arguments("args"),
                  (std::vector<std::string>{"--print", "--output-format", "text", "--append-system-prompt",
                                            "system\nprompt", prompt.toStdString()}));
    }
    {
        Answer answer;
        ask(*service, answer, prompt, std::nullopt);
        // Without a system prompt the flag pair is left out altogether.
        EXPECT_EQ(tools_.arguments("args"),
                  (std::vector<std::string>{"--print", "--output-format", "text", prompt.toStdString()}));
    }
}

TEST_F(ClaudeAgentServiceTest, ToolGetsHomeAndPathAndNoInput)
{
    // Each variable and the whole of standard input are copied to files for checking after the
    // run.
    auto service = serviceWithTool("printf '%s' \"$HOME\" > '" + tools_.path("home").native() + "'\n" +
                                   "printf '%s' \"$PATH\" > '" + tools_.path("path").native() + "'\n" +
                                   "printf '%s' \"$LANG\" > '" + tools_.path("lang").native() + "'\n" +
                                   "cat > '" + tools_.path("stdin").native() + "'");
    Answer answer;
    ask(*service, answer);
    EXPECT_FALSE(answer.error);
    const std::string home = environment_.home().native();
    EXPECT_EQ(tools_.read("home"), home);
    // The inherited PATH follows the fixed home-based prefix.
    EXPECT_EQ(tools_.read("path"), home + "/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin");
    EXPECT_EQ(tools_.read("lang"), "C.UTF-8");
    EXPECT_EQ(tools_.read("stdin"), "");  // the null device: nothing to read, no waiting
}

TEST_F(ClaudeAgentServiceTest, Outcomes)
{
    // Text printed before a failure is still delivered. On a non-zero exit or a signal, the error
    // carries standard error, and standard error that is not valid UTF-8 is left out entirely.
    const struct {
        const char* name;
        std::string body;
        QString text;
        std::optional<QString> error;
    } cases[] = {
        {"answer", "printf 'Safe to clean.'", "Safe to clean.", std::nullopt},
        {"silent success", "exit 0", "", std::nullopt},
        {"standard error and status", "printf 'partial'\necho boom >&2\nexit 2", "partial",
         "claude exited with code 2. boom\n"},
        {"standard error not UTF-8", "printf '\\377\\376' >&2\nexit 7", "", "claude exited with code 7. "},
        {"killed", "printf 'half'\necho oops >&2\nkill -9 $$", "half", "claude was killed by signal 9 (SIGKILL). oops\n"},
        {"bad interpreter", "#", "", "Failed to launch claude: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ClaudeAgentService> service;
        // This case cannot be a body. The script's interpreter line names a file that does not
        // exist, so starting it fails with "No such file or directory" and its body is unused.
        if (std::string(c.name) == "bad interpreter") {
            tool_ = tools_.path("bin/badinterp");
            std::ofstream(tool_) << "#!/nonexistent/interpreter\n";
            ::chmod(tool_.c_str(), 0755);
            service = std::make_unique<ClaudeAgentService>(serviceOptions(tool_, environment_.home()));
        } else {
            service = serviceWithTool(c.body);
        }
        Answer answer;
        ask(*service, answer);
        EXPECT_EQ(answer.text(), c.text);
        // An answer with no text must have delivered no chunks, not even empty ones.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(answer.chunks.isEmpty());
        }
        EXPECT_EQ(answer.error.has_value(), c.error.has_value());
        if (answer.error && c.error) {
            EXPECT_EQ(answer.error->description(), *c.error);
        }
    }
}

TEST_F(ClaudeAgentServiceTest, OutputInManySmallPiecesWithCharactersSplitAcrossWrites)
{
    // Every "é" leaves the tool in two writes of one byte each.
    auto service = serviceWithTool("i=0\nwhile [ $i -lt 300 ]; do printf '%d\\303' $i; printf '\\251 '; i=$((i+1)); done");
    Answer answer;
    ask(*service, answer);
    EXPECT_FALSE(answer.error);
    QString expected;
    for (int i = 0; i < 300; ++i)
        expected += QString::number(i) + "é ";
    EXPECT_EQ(answer.text(), expected);
}

TEST_F(ClaudeAgentServiceTest, ACharacterSplitBetweenTwoReadsIsKept)
{
    // The pause makes sure the two halves arrive in separate reads.
    auto service = serviceWithTool("printf 'caf\\303'\nsleep 0.2\nprintf '\\251 \\342\\202'\nsleep 0.2\nprintf '\\254!'");
    Answer answer;
    ask(*service, answer);
    EXPECT_FALSE(answer.error);
    // At least two chunks shows the split really happened, and the exact text shows the partial
    // bytes were held back, not replaced.
    EXPECT_GE(answer.chunks.size(), 2);
    EXPECT_EQ(answer.text(), "café €!");
}

TEST_F(ClaudeAgentServiceTest, OutputWrittenJustBeforeExitArrivesBeforeTheCompletion)
{
    // A large burst comes just before a failing exit. All 300,003 bytes must be delivered before
    // the completion reports the exit code.
    auto service = serviceWithTool("head -c 300000 /dev/zero | tr '\\0' 'x'\nprintf 'end'\nexit 3");
    Answer answer;
    ask(*service, answer);
    EXPECT_EQ(answer.text(), QString(300'000, u'x') + "end");
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->kind(), AgentError::Kind::nonZeroExit);
}

TEST_F(ClaudeAgentServiceTest, MissingToolCompletesWithoutStartingAnything)
{
    // No tool path is given, so the request ends in binaryNotFound without starting any process.
    ClaudeAgentService service(serviceOptions(std::nullopt, environment_.home()));
    Answer answer;
    service.send("question", QString("system"), answer.chunkHandler(), answer.completionHandler());
    EXPECT_FALSE(answer.completed);  // never from inside send()
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.completed; }, waitMs));
    // The failed lookup is remembered, and toolPath stays empty.
    EXPECT_TRUE(service.toolLookupDone());
    EXPECT_FALSE(service.toolPath());
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->kind(), AgentError::Kind::binaryNotFound);
    EXPECT_TRUE(answer.chunks.isEmpty());

    // Once the lookup is known, later answers fail the same way.
    Answer again;
    ask(service, again);
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->kind(), AgentError::Kind::binaryNotFound);
}

TEST_F(ClaudeAgentServiceTest, CancelEndsAToolThatNeverExits)
{
    // One script dies on SIGTERM and the other ignores it. Cancel must end both, so it cannot rely
    // on SIGTERM alone.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"ends on SIGTERM", "echo $$ > '" + tools_.path("pid").native() + "'\nprintf 'thinking'\nwhile :; do sleep 1; done"},
        {"ignores SIGTERM", "trap '' TERM\necho $$ > '" + tools_.path("pid").native() +
                                "'\nprintf 'thinking'\nwhile :; do sleep 0.05; done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = serviceWithTool(c.body);
        Answer answer;
        const auto id = service->send("question", QString("system"), answer.chunkHandler(), answer.completionHandler());
        // Waiting for the first output ensures the script has written its pid and is running
        // before it is cancelled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.text() == "thinking"; }, waitMs));
        const pid_t pid = recordedPid("pid");
        ASSERT_GT(pid, 0);
        service->cancel(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.completed; }, waitMs));
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->kind(), AgentError::Kind::cancelled);
        EXPECT_TRUE(processGone(pid));
        // Once a request is cancelled, its id no longer counts as running.
        EXPECT_FALSE(service->isRunning(id));
    }
}

TEST_F(ClaudeAgentServiceTest, CancelWhileTheToolIsStillBeingLookedFor)
{
    FakeTools tools;
    const auto gate = tools.path("gate");
    const auto shell = tools.script("shell", "while [ ! -e '" + gate.native() + "' ]; do sleep 0.01; done\necho nothing");
    auto options = serviceOptions(std::nullopt, environment_.home());
    // With no candidate paths, the lookup has to ask the login shell, which blocks on the gate, so
    // the lookup is still pending when cancel is called.
    options.locator = std::make_shared<ClaudeLocator>(
        ClaudeLocator::Options{.candidates = {}, .loginShell = shell, .shellTimeout = 10s});
    ClaudeAgentService service(options);
    Answer answer;
    const auto id = service.send("question", QString("system"), answer.chunkHandler(), answer.completionHandler());
    EXPECT_FALSE(service.toolLookupDone());
    service.cancel(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.completed; }, waitMs));
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->kind(), AgentError::Kind::cancelled);
    // Releasing the shell lets the lookup finish after the cancel. It must not start the tool or
    // complete the request a second time.
    std::ofstream(gate).put('\n');
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.toolLookupDone(); }, waitMs));
    EXPECT_EQ(answer.completions, 1);
}

TEST_F(ClaudeAgentServiceTest, DestroyingTheServiceEndsItsTools)
{
    // The script ignores SIGTERM, yet it must be gone as soon as reset returns.
    auto service = serviceWithTool("trap '' TERM\necho $$ > '" + tools_.path("pid").native() +
                                   "'\nprintf 'thinking'\nwhile :; do sleep 0.05; done");
    Answer answer;
    service->send("question", QString("system"), answer.chunkHandler(), answer.completionHandler());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.text() == "thinking"; }, waitMs));
    const pid_t pid = recordedPid("pid");
    service.reset();
    EXPECT_TRUE(processGone(pid));
    QTest::qWait(0);  // nothing is to happen: a turn of the event loop for a late handler
    EXPECT_FALSE(answer.completed);  // handlers never run after the service is gone
}

TEST_F(ClaudeAgentServiceTest, TwoAnswersRunSideBySide)
{
    // $6 is the prompt, after --print, --output-format, text, --append-system-prompt and the
    // system prompt, so each script echoes back its own question.
    auto service = serviceWithTool("printf '%s' \"$6\"");
    Answer first, second;
    service->send("one", QString("s"), first.chunkHandler(), first.completionHandler());
    service->send("two", QString("s"), second.chunkHandler(), second.completionHandler());
    // Both requests are sent before either completes, so two tools run at once and each answer
    // must reach only its own handlers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.completed && second.completed; }, waitMs));
    EXPECT_EQ(first.text(), "one");
    EXPECT_EQ(second.text(), "two");
}

}  // namespace
}  // namespace ormelin::advisor
