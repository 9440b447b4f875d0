/*
 * Runs AgentController with a shell script as its tool, written by the fixture for each test, and
 * checks the transcript, the composer, the error and notice state, and the arguments the script
 * recorded. Every test calls start or startAnswering first, because controller_ is null until
 * then. A model tester in fatal mode checks the message model throughout. Scripts that wait for a
 * gate file keep a reply in progress until the test opens the gate, so the test can inspect the
 * state in the middle of a reply.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "advisor/agent_controller.h"
#include "advisor/agent_prompt.h"
#include "fake_tool.h"
#include "support/test_environment.h"
#include "support/wait.h"

namespace ormelin::advisor {
namespace {

using namespace std::chrono_literals;
using test::FakeTools;
using test::serviceOptions;
using Role = AgentMessage::Role;
using ormelin::test::waitMs;

// The parts of a message the tests compare. The id is left out because each message gets a new
// one.
struct Shown {
    Role role;
    QString text;
    bool isStreaming = false;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Lets gtest print a Shown in failure messages as role, quoted text and a streaming marker.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << roleName(shown.role).toStdString() << ": \"" << shown.text.toStdString() << "\""
         << (shown.isStreaming ? " (streaming)" : "");
}

// A snapshot of the messages in model order, reduced to role, text and streaming flag.
std::vector<Shown> shown(const AgentController& controller)
{
    std::vector<Shown> result;
    for (const auto& message : controller.messages())
        result.push_back({message.role, message.text, message.isStreaming});
    return result;
}

class AgentControllerTest : public ::testing::Test {
protected:
    // A controller whose tool is the script with this body; std::nullopt: no tool at all.
    void start(const std::optional<std::string>& body)
    {
        // Without a body the tool stays empty, so the service is given no tool path at all.
        std::optional<std::filesystem::path> tool;
        if (body)
            tool = tools_.script("bin/claude", *body);
        // Each call replaces the controller and attaches a new model tester to the new message
        // model.
        controller_ = std::make_unique<AgentController>(
            std::make_unique<ClaudeAgentService>(serviceOptions(tool, environment_.home())));
        modelTester_ = std::make_unique<QAbstractItemModelTester>(
            controller_->messageModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // A tool that stores its arguments and answers with the text.
    void startAnswering(const std::string& answer)
    {
        // The script records its arguments to "args", then prints the answer. The answer goes
        // between single quotes in the script, so it must not contain one.
        start(tools_.recordArguments("args") + "\nprintf '%s' '" + answer + "'");
    }

    void ask(const QString& question)
    {
        controller_->setInput(question);
        controller_->send();
        // qWaitFor runs the event loop while it waits, so the tool's output and exit are handled
        // before this returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    }

    std::string gate() const { return tools_.path("gate").native(); }
    // Writing the file releases any script looping in waitForGate.
    void openGate() const { std::ofstream(gate()).put('\n'); }
    std::string waitForGate() const
    {
        // A shell loop that checks for the gate file every 10 ms. It holds back everything in the
        // script after it.
        return "while [ ! -e '" + gate() + "' ]; do sleep 0.01; done";
    }

    ormelin::test::TestEnvironment environment_;
    FakeTools tools_;
    std::unique_ptr<AgentController> controller_;
    std::unique_ptr<QAbstractItemModelTester> modelTester_;
};

TEST_F(AgentControllerTest, StartsClosedAndEmpty)
{
    startAnswering("hi");
    const auto& c = *controller_;
    EXPECT_FALSE(c.isPresented());
    EXPECT_FALSE(c.context());
    EXPECT_TRUE(c.messages().isEmpty());
    EXPECT_EQ(c.input(), "");
    EXPECT_FALSE(c.isThinking());
    EXPECT_FALSE(c.lastError());
    EXPECT_FALSE(c.screenContext());
    // The subtitle shown while there is no context.
    EXPECT_EQ(c.headerSubtitle(), "Powered by Claude on this computer");
    EXPECT_FALSE(c.toolMissing());
    // The lookup runs asynchronously, so the test waits for toolLookupDone; when a tool is found,
    // toolMissing stays false.
    controller_->lookUpTool();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->service().toolLookupDone(); }, waitMs));
    EXPECT_FALSE(c.toolMissing());
}

TEST_F(AgentControllerTest, PresentOpensWithTheScreenContextAndOneChip)
{
    startAnswering("hi");
    const AgentContext caches{.title = "Caches", .systemBrief = "2 GB of caches"};
    controller_->setScreenContext(caches);
    controller_->present();
    // A second present with the same context does not add a second chip.
    controller_->present();
    EXPECT_TRUE(controller_->isPresented());
    EXPECT_EQ(controller_->context(), caches);
    EXPECT_EQ(controller_->headerSubtitle(), "Caches");
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::system, "Caches"}}));

    // A screen without context: no context, the earlier chip stays.
    controller_->setPresented(false);
    controller_->setScreenContext(std::nullopt);
    controller_->present();
    EXPECT_TRUE(controller_->isPresented());
    EXPECT_FALSE(controller_->context());
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::system, "Caches"}}));

    // Another screen adds its own chip.
    controller_->setScreenContext(AgentContext{.title = "Memory", .systemBrief = "8 GB used"});
    controller_->present();
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::system, "Caches"}, {Role::system, "Memory"}}));
}

TEST_F(AgentControllerTest, AskPutsThePromptInTheComposerWithoutSending)
{
    startAnswering("hi");
    const AgentContext logs{.title = "Logs", .systemBrief = "old logs"};
    controller_->setInput("typed before");
    // The prompt replaces the typed text and opens the panel, but nothing is sent.
    controller_->ask(logs, QString("Is this safe to delete?"));
    EXPECT_TRUE(controller_->isPresented());
    EXPECT_EQ(controller_->context(), logs);
    EXPECT_EQ(controller_->input(), "Is this safe to delete?");
    EXPECT_FALSE(controller_->isThinking());
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::system, "Logs"}}));

    // With no prompt the composer is emptied, and the same context adds no second chip.
    controller_->ask(logs, std::nullopt);
    EXPECT_EQ(controller_->input(), "");
    EXPECT_EQ(controller_->messages().size(), 1);

    // From QML: undefined and null prompts empty the composer too.
    controller_->askAbout("Logs", "old logs", QVariant("Why?"));
    EXPECT_EQ(controller_->input(), "Why?");
    controller_->askAbout("Logs", "old logs", QVariant());
    EXPECT_EQ(controller_->input(), "");
    controller_->askAbout("Logs", "old logs", QVariant::fromValue(nullptr));
    EXPECT_EQ(controller_->input(), "");
    // A missing "args" file proves the tool never ran.
    QTest::qWait(0);  // nothing is to happen: a turn of the event loop for a question to go out
    EXPECT_FALSE(tools_.read("args"));
}

TEST_F(AgentControllerTest, BlankComposerSendsNothing)
{
    startAnswering("hi");
    // Blanks made of spaces, tabs and newlines are all refused, and the composer keeps them
    // unchanged.
    for (const QString blank : {"", "   ", " \n\t\n "}) {
        SCOPED_TRACE(blank.toStdString());
        controller_->setInput(blank);
        controller_->send();
        EXPECT_EQ(controller_->input(), blank);
        EXPECT_TRUE(controller_->messages().isEmpty());
        EXPECT_FALSE(controller_->isThinking());
    }
}

TEST_F(AgentControllerTest, ComposerHasTextIgnoresBlanksAndTabsOnly)
{
    startAnswering("hi");
    const struct {
        QString input;
        bool hasText;
    } cases[] = {{"", false}, {" \t ", false}, {"\n", true}, {" a ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        controller_->setInput(c.input);
        EXPECT_EQ(controller_->composerHasText(), c.hasText);
    }
}

TEST_F(AgentControllerTest, SendStreamsTheReplyIntoThePlaceholder)
{
    // The gate holds back all output, so the placeholder can be inspected before the first chunk.
    start(waitForGate() + "\nprintf 'Safe '\nsleep 0.05\nprintf 'to clean.'");
    QSignalSpy thinking(controller_.get(), &AgentController::isThinkingChanged);
    QSignalSpy awaiting(controller_.get(), &AgentController::awaitingFirstChunkChanged);
    controller_->setLastError(QString("old failure"));
    // Sending trims the question to "word" and clears the stale error straight away.
    controller_->setInput("  word \n");
    controller_->send();

    EXPECT_EQ(controller_->input(), "");
    EXPECT_FALSE(controller_->lastError());
    EXPECT_TRUE(controller_->isThinking());
    EXPECT_TRUE(controller_->awaitingFirstChunk());
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::user, "word"}, {Role::assistant, "", true}}));
    const auto& placeholder = controller_->messages().last();
    // Row 1 is the empty streaming placeholder; its displayText is a single cursor character
    // rather than an empty string.
    EXPECT_EQ(controller_->messageModel()->data(controller_->messageModel()->index(1),
                                                static_cast<int>(AgentMessageModel::Role::displayText)),
              QString(QChar(0x258D)));
    EXPECT_FALSE(placeholder.id.isNull());
    EXPECT_NE(placeholder.id, controller_->messages().first().id);

    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->awaitingFirstChunk(); }, waitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::user, "word"}, {Role::assistant, "Safe to clean."}}));
    EXPECT_FALSE(controller_->lastError());
    // Each flag changes twice: once on at send and once off when the reply ends.
    EXPECT_EQ(thinking.count(), 2);
    EXPECT_EQ(awaiting.count(), 2);
}

TEST_F(AgentControllerTest, TheToolGetsTheTranscriptAndTheSystemPrompt)
{
    startAnswering("Yes.");
    const AgentContext context{.title = "Caches", .systemBrief = "User caches: 2.1 GB."};
    controller_->ask(context, QString("Is it safe?"));
    controller_->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    // The system prompt is the instructions followed by the context brief under a fixed heading.
    // The last argument is the transcript, which ends with an open "Assistant:" turn.
    const std::string instructionsWithContext = advisorInstructions().toStdString() +
                                                "\n\nCurrent item the user is asking about:\nUser caches: 2.1 GB.";
    EXPECT_EQ(tools_.arguments("args"),
              (std::vector<std::string>{"--print", "--output-format", "text", "--append-system-prompt",
                                        instructionsWithContext, "User: Is it safe?\n\nAssistant:"}));

    // The follow-up transcript includes the earlier answer. The system chip never appears in the
    // transcript.
    ask("Why?");
    EXPECT_EQ(tools_.arguments("args"),
              (std::vector<std::string>{"--print", "--output-format", "text", "--append-system-prompt",
                                        instructionsWithContext,
                                        "User: Is it safe?\n\nAssistant: Yes.\n\nUser: Why?\n\nAssistant:"}));
    EXPECT_EQ(shown(*controller_),
              (std::vector<Shown>{{Role::system, "Caches"},
                                  {Role::user, "Is it safe?"},
                                  {Role::assistant, "Yes."},
                                  {Role::user, "Why?"},
                                  {Role::assistant, "Yes."}}));

    // Without a context the instructions go alone.
    controller_->clear();
    ask("Hello");
    EXPECT_EQ(tools_.arguments("args").at(4), advisorInstructions().toStdString());
    EXPECT_EQ(tools_.arguments("args").at(5), "User: Hello\n\nAssistant:");
}

TEST_F(AgentControllerTest, NoSecondQuestionWhileAReplyRuns)
{
    start(tools_.recordArguments("args") + "\n" + waitForGate() + "\nprintf 'done'");
    controller_->setInput("first");
    controller_->send();
    controller_->setInput("second");
    // A second send during a reply is ignored, and the composer keeps "second".
    controller_->send();
    EXPECT_EQ(controller_->input(), "second");
    EXPECT_EQ(controller_->messages().size(), 2);

    // The panel still opens and the composer is still replaced while the reply runs.
    controller_->ask(AgentContext{.title = "Logs", .systemBrief = "b"}, QString("third"));
    EXPECT_EQ(controller_->input(), "third");
    EXPECT_TRUE(controller_->isThinking());

    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    // The chip is added after the placeholder that was already present.
    EXPECT_EQ(shown(*controller_),
              (std::vector<Shown>{{Role::user, "first"}, {Role::assistant, "done"}, {Role::system, "Logs"}}));
    // Only the first question ever reached the tool.
    EXPECT_EQ(tools_.arguments("args").back(), "User: first\n\nAssistant:");
}

TEST_F(AgentControllerTest, ClearDuringAReplyEndsTheTool)
{
    // The script ignores SIGTERM, so this checks that the tool ends even when it ignores that
    // signal.
    start("trap '' TERM\necho $$ > '" + tools_.path("pid").native() +
          "'\nprintf 'thinking'\nwhile :; do sleep 0.05; printf '.'; done");
    controller_->ask(AgentContext{.title = "Caches", .systemBrief = "b"}, QString("Go"));
    controller_->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->messages().last().text.startsWith("thinking"); }, waitMs));
    // A missing pid file reads as 0, so the test fails at ASSERT_GT instead of throwing from stoi.
    const pid_t pid = std::stoi(tools_.read("pid").value_or("0"));
    ASSERT_GT(pid, 0);

    controller_->setInput("draft");
    controller_->clear();
    EXPECT_TRUE(controller_->messages().isEmpty());
    EXPECT_EQ(controller_->input(), "");
    EXPECT_FALSE(controller_->context());
    EXPECT_FALSE(controller_->lastError());
    EXPECT_TRUE(controller_->isPresented());
    // isThinking stays true until the process has actually exited, not just until clear is called.
    EXPECT_TRUE(controller_->isThinking());  // until the tool has really ended

    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    // kill with signal 0 only checks that the process exists; -1 means it is gone.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_TRUE(controller_->messages().isEmpty());  // later chunks were dropped
    EXPECT_FALSE(controller_->lastError());          // the user ended it: no failure to show
}

TEST_F(AgentControllerTest, FailedReplies)
{
    const struct {
        const char* name;
        std::optional<std::string> tool;
        std::vector<Shown> messages;
        QString error;
        // When empty, the expected display is the trimmed error.
        QString shown = {};  // as the window shows it, where that differs
    } cases[] = {
        {"partial answer then failure",
         "printf 'partial'\necho boom >&2\nexit 2",
         {{Role::user, "Q"}, {Role::assistant, "partial"}},
         "claude exited with code 2. boom\n"},
        // What the tool says is outside text: shown as the text it is.
        {"a failure in lines and a reordering", "printf 'first\\n\\342\\200\\256second\\n' >&2\nexit 3",
         {{Role::user, "Q"}}, "claude exited with code 3. first\n\u202Esecond\n",
         "claude exited with code 3. first\u23CE\u27E8U+202E\u27E9second"},
        {"no answer then failure", "exit 1", {{Role::user, "Q"}}, "claude exited with code 1. "},
        {"killed", "kill -KILL $$", {{Role::user, "Q"}}, "claude was killed by signal 9 (SIGKILL). "},
        {"no tool", std::nullopt, {{Role::user, "Q"}},
         "Couldn't find the `claude` CLI on this computer. Install it from https://claude.ai/code and make sure it's "
         "on $PATH."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.tool);
        ask("Q");
        EXPECT_EQ(shown(*controller_), c.messages);
        EXPECT_EQ(controller_->lastError(), c.error);
        EXPECT_EQ(controller_->lastErrorText(), c.shown.isEmpty() ? c.error.trimmed() : c.shown);
        EXPECT_TRUE(controller_->hasError());
    }
}

// The search starts when asked (the window asks after its first frame), when the panel
// opens, or with the first question, and never while the controller is being made: it may
// start a login shell, which would compete with the window's start.
TEST_F(AgentControllerTest, AMissingToolIsReportedOnceTheSearchIsAskedFor)
{
    // Four ways to start the lookup; each must report the missing tool exactly once.
    const struct {
        const char* name;
        std::function<void(AgentController&)> trigger;
    } cases[] = {
        {"asked", [](AgentController& c) { c.lookUpTool(); }},
        {"panel opened", [](AgentController& c) { c.present(); }},
        {"asked about an item", [](AgentController& c) { c.askAbout("Caches", "2 GB of caches"); }},
        {"question sent", [](AgentController& c) {
             c.setInput("Q");
             c.send();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(std::nullopt);
        QSignalSpy missing(controller_.get(), &AgentController::toolMissingChanged);
        // Nothing is to happen yet: a search started by the constructor, among candidates that
        // are all missing, would have ended by now.
        QTest::qWait(100);
        EXPECT_FALSE(controller_->service().toolLookupDone());
        EXPECT_FALSE(controller_->toolMissing());
        c.trigger(*controller_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->toolMissing(); }, waitMs));
        EXPECT_EQ(missing.count(), 1);
        // Waiting until idle lets the turn started by "question sent" end before the next case
        // replaces the controller.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    }
}

// A screen reader hears the install notice as the panel opens without the AI tool, whether
// the search ended before (the window asks after its first frame) or ends while it is open;
// never while the panel is closed, never when the tool is there.
TEST_F(AgentControllerTest, ThePanelSaysTheToolIsMissingAsItOpens)
{
    const QString notice = "Install Claude Code (claude CLI) to enable this advisor.";
    const struct {
        const char* name;
        bool toolThere;
        bool searchFirst;
    } cases[] = {
        {"known missing before the panel opens", false, true},
        {"found missing while the panel is open", false, false},
        {"the tool is there", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.toolThere ? std::optional<std::string>("printf 'hi'") : std::nullopt);
        QSignalSpy said(controller_.get(), &AgentController::panelNotice);
        if (c.searchFirst) {
            controller_->lookUpTool();
            ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->toolMissing(); }, waitMs));
            EXPECT_EQ(said.count(), 0);  // the panel is closed
        }
        controller_->present();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->service().toolLookupDone(); }, waitMs));
        // Delivers any pending events before the notices are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(said.count(), c.toolThere ? 0 : 1);
        if (c.toolThere)
            continue;
        EXPECT_EQ(said.first().at(0).toString(), notice);
        // Once each time it opens.
        controller_->setPresented(false);
        controller_->present();
        EXPECT_EQ(said.count(), 2);
    }
}

TEST_F(AgentControllerTest, AnEmptySuccessfulReplyLeavesTheQuestionAlone)
{
    // A successful exit with no output removes the placeholder and shows no error.
    start("exit 0");
    ask("Anything?");
    EXPECT_EQ(shown(*controller_), (std::vector<Shown>{{Role::user, "Anything?"}}));
    EXPECT_FALSE(controller_->lastError());
}

TEST_F(AgentControllerTest, TheErrorGoesWithTheNextQuestionOrWhenDismissed)
{
    // Fails when the newest question is "fail".
    start("case \"$6\" in *'fail\n\nAssistant:') exit 4;; esac\nprintf 'fine'");
    ask("fail");
    EXPECT_EQ(controller_->lastError(), QString("claude exited with code 4. "));
    controller_->dismissError();
    EXPECT_FALSE(controller_->lastError());

    ask("fail");
    EXPECT_TRUE(controller_->lastError());
    controller_->setInput("fine please");
    // The error is cleared when the next question is sent, before any reply arrives.
    controller_->send();
    EXPECT_FALSE(controller_->lastError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
    EXPECT_FALSE(controller_->lastError());
    EXPECT_EQ(controller_->messages().last().text, "fine");
}

TEST_F(AgentControllerTest, LongConversationsNeverOverflowTheCommandLine)
{
    // The script writes the byte length of the transcript argument to "size".
    start("printf '%s' \"$6\" | wc -c > '" + tools_.path("size").native() + "'\nprintf 'ok'");
    const QString long1 = QString(60'000, u'a');
    const QString long2 = QString(60'000, u'b');
    ask(long1);
    ask(long2);
    ask("last");
    EXPECT_FALSE(controller_->lastError());
    EXPECT_EQ(controller_->messages().last().text, "ok");
    const int size = std::stoi(tools_.read("size").value_or("0"));
    // The latest transcript still holds more than one long question, yet stays within
    // maxArgumentBytes.
    EXPECT_GT(size, 60'000);
    EXPECT_LE(size, maxArgumentBytes);

    // A question far beyond one argument's limit is still asked.
    ask(QString(300'000, u'ü'));
    EXPECT_FALSE(controller_->lastError());
    EXPECT_EQ(controller_->messages().last().text, "ok");
    EXPECT_LE(std::stoi(tools_.read("size").value_or("0")), maxArgumentBytes);
}

TEST_F(AgentControllerTest, ScreenContextIsWithdrawnOnlyByTheScreenThatPublishedIt)
{
    startAnswering("hi");
    // publishScreenContext returns a token, and only the current owner's token can withdraw the
    // context.
    const int deepClean = controller_->publishScreenContext("Deep Clean", "brief A");
    EXPECT_EQ(controller_->screenContext(), (AgentContext{"Deep Clean", "brief A"}));

    // The next screen came up before the leaving one went away: the leaving one's token
    // no longer owns the context, so it stays.
    const int tuneUp = controller_->publishScreenContext("Tune Up", "brief B");
    EXPECT_NE(tuneUp, deepClean);
    controller_->withdrawScreenContext(deepClean);
    EXPECT_EQ(controller_->screenContext(), (AgentContext{"Tune Up", "brief B"}));

    // Two screens with the same title: the leaving one still leaves the other's context.
    const int first = controller_->publishScreenContext("Overview", "first");
    const int second = controller_->publishScreenContext("Overview", "second");
    controller_->withdrawScreenContext(first);
    EXPECT_EQ(controller_->screenContext(), (AgentContext{"Overview", "second"}));

    // A republished context (its value changed) belongs to the newest token only.
    const int republished = controller_->publishScreenContext("Overview", "second");
    controller_->withdrawScreenContext(second);
    EXPECT_TRUE(controller_->screenContext());
    controller_->withdrawScreenContext(republished);
    EXPECT_FALSE(controller_->screenContext());
    // Withdrawing with a spent token again changes nothing.
    controller_->withdrawScreenContext(republished);
    EXPECT_FALSE(controller_->screenContext());

    // A context set other than by a screen hook is not withdrawn by a token, nor by 0.
    controller_->setScreenContext(AgentContext{"Memory", "8 GB"});
    controller_->withdrawScreenContext(republished);
    // 0 is never a token, so withdrawing with it changes nothing either.
    controller_->withdrawScreenContext(0);
    EXPECT_TRUE(controller_->screenContext());
}

TEST_F(AgentControllerTest, StarterQuestionIsSentAtOnceUnlessAReplyRuns)
{
    const QStringList starters = AgentController::starterQuestions();
    EXPECT_EQ(starters, (QStringList{"Is this safe to delete?", "Which items here should I keep?",
                                     "Why is my computer slow?", "Explain what this cache does."}));
    // The 0.5 s sleep keeps the reply running while the second starter is tried.
    start("echo started > '" + tools_.path("started").native() + "'\nsleep 0.5\nprintf 'Memory.'");
    // A starter question is sent at once when no reply is running, leaving the composer empty.
    controller_->askStarter("Why is my computer slow?");
    EXPECT_TRUE(controller_->input().isEmpty());
    ASSERT_GE(controller_->messages().size(), 2);
    EXPECT_EQ(controller_->messages().at(0).text, "Why is my computer slow?");
    EXPECT_TRUE(controller_->isThinking());

    // While the reply runs, another starter stays in the composer and is not sent.
    controller_->askStarter("Is this safe to delete?");
    EXPECT_EQ(controller_->input(), "Is this safe to delete?");
    EXPECT_EQ(controller_->messages().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->isThinking(); }, waitMs));
}

TEST_F(AgentControllerTest, ClosingTheApplicationEndsARunningTool)
{
    // The script ignores SIGTERM and loops until it is ended.
    start("trap '' TERM\necho $$ > '" + tools_.path("pid").native() + "'\nwhile :; do sleep 0.05; done");
    controller_->setInput("Q");
    controller_->send();
    // The test waits for a non-empty pid file, since the file can exist before echo has written to
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools_.read("pid").has_value() && !tools_.read("pid")->empty(); },
                                waitMs));
    const pid_t pid = std::stoi(*tools_.read("pid"));
    // The tester is reset first so that it does not outlive the model it watches.
    modelTester_.reset();
    controller_.reset();
    EXPECT_EQ(::kill(pid, 0), -1);
}

TEST_F(AgentControllerTest, MessageModelRoles)
{
    startAnswering("hi");
    controller_->ask(AgentContext{.title = "Caches", .systemBrief = "b"}, QString("Q"));
    // The first ask adds the chip; this ask sends, which makes three rows: system, user,
    // assistant.
    ask("Q");
    auto* model = controller_->messageModel();
    ASSERT_EQ(model->rowCount(), 3);
    const auto names = model->roleNames();
    auto value = [&](int row, AgentMessageModel::Role role) { return model->data(model->index(row), static_cast<int>(role)); };
    EXPECT_EQ(names.value(static_cast<int>(AgentMessageModel::Role::role)), "role");
    EXPECT_EQ(value(0, AgentMessageModel::Role::role), "system");
    EXPECT_EQ(value(1, AgentMessageModel::Role::role), "user");
    EXPECT_EQ(value(2, AgentMessageModel::Role::role), "assistant");
    EXPECT_EQ(value(2, AgentMessageModel::Role::text), "hi");
    EXPECT_EQ(value(2, AgentMessageModel::Role::displayText), "hi");
    EXPECT_EQ(value(2, AgentMessageModel::Role::isStreaming), false);
    // The id role is the message's UUID without braces.
    EXPECT_EQ(value(2, AgentMessageModel::Role::id), controller_->messages().at(2).id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(model->lastText(), "hi");
    EXPECT_EQ(model->count(), 3);
}

TEST_F(AgentControllerTest, PropertiesAsQmlReadsThem)
{
    startAnswering("hi");
    controller_->askAbout("Caches", "brief", QVariant("Q"));
    const QObject& object = *controller_;
    EXPECT_EQ(object.property("messages").value<AgentMessageModel*>(), controller_->messageModel());
    EXPECT_EQ(object.property("isPresented"), true);
    // hasContext and contextTitle are derived from the context set by askAbout.
    EXPECT_EQ(object.property("hasContext"), true);
    EXPECT_EQ(object.property("contextTitle"), "Caches");
    EXPECT_EQ(object.property("headerSubtitle"), "Caches");
    EXPECT_EQ(object.property("input"), "Q");
    EXPECT_EQ(object.property("composerHasText"), true);
    EXPECT_EQ(object.property("isThinking"), false);
    EXPECT_EQ(object.property("hasError"), false);
    EXPECT_EQ(object.property("lastError"), "");

    // The panel writes these three.
    controller_->setProperty("input", "typed");
    controller_->setProperty("isPresented", false);
    EXPECT_EQ(controller_->input(), "typed");
    EXPECT_FALSE(controller_->isPresented());
    controller_->setLastError(QString("failed"));
    // Calling dismissError by name through the meta-object shows that QML can call it.
    EXPECT_TRUE(QMetaObject::invokeMethod(controller_.get(), "dismissError"));
    EXPECT_FALSE(controller_->lastError());
}

}  // namespace
}  // namespace ormelin::advisor
