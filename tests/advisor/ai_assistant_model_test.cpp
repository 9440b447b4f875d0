/*
 * Drives the assistant model against a real agent controller whose tool is a script that blocks
 * until a gate file appears, so a reply stays in progress until the test releases it. The tests
 * cover the four suggestion cards and sending a card's title or the typed prompt. They also check
 * that the send button and submit trim differently, how a card behaves while a reply runs, and
 * that the panel opens with the published screen context.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "advisor/ai_assistant_model.h"
#include "fake_tool.h"
#include "support/test_environment.h"
#include "support/wait.h"

namespace ormelin::advisor {
namespace {

using ormelin::test::waitMs;

class AIAssistantModelTest : public ::testing::Test {
protected:
    // The tool records its arguments, waits for the gate file and answers "ok".
    void SetUp() override
    {
        // The script polls for this file every 10 ms. Creating it lets the pending reply print
        // "ok" and exit.
        const std::string gate = tools_.path("gate").native();
        const auto tool = tools_.script("bin/claude", tools_.recordArguments("args") + "\nwhile [ ! -e '" + gate +
                                                          "' ]; do sleep 0.01; done\nprintf ok");
        // The fixture owns the controller, and the model only gets a raw pointer to it.
        agent_ = std::make_unique<AgentController>(
            std::make_unique<ClaudeAgentService>(test::serviceOptions(tool, environment_.home())));
        model_.setAgent(agent_.get());
    }
    // Releases any reply still waiting and waits until the agent is idle before the members are
    // destroyed.
    void TearDown() override { finishReply(); }

    void finishReply()
    {
        // The stream creates the file; the script only tests whether it exists.
        std::ofstream(tools_.path("gate")).put('\n');
        ASSERT_TRUE(QTest::qWaitFor([&] { return !agent_->isThinking(); }, waitMs));
    }
    // Empty when nothing was sent, so tests can compare directly without first checking the
    // message count.
    QString firstQuestion() const { return agent_->messages().isEmpty() ? QString() : agent_->messages().first().text; }

    ormelin::test::TestEnvironment environment_;
    test::FakeTools tools_;
    std::unique_ptr<AgentController> agent_;
    // Declared last, so it is destroyed first and never outlives the agent it points at.
    AIAssistantModel model_;
};

TEST_F(AIAssistantModelTest, CardsInOrderWithTheirSymbolsAndAccents)
{
    const auto& cards = AIAssistantModel::suggestionCards();
    ASSERT_EQ(cards.size(), 4u);
    const char* titles[] = {"What's taking up my disk?", "Why is my computer slow?", "Is my computer safe right now?",
                            "Tidy this app"};
    const char* symbols[] = {"sparkles", "speedometer", "shield.lefthalf.filled", "wand.and.stars"};
    const char* accents[] = {"blue", "orange", "green", "pink"};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].title, titles[i]);
        EXPECT_EQ(cards[i].symbol, symbols[i]);
        EXPECT_EQ(cards[i].accent, accents[i]);
    }
    // The model instance exposes the same four cards.
    EXPECT_EQ(model_.cards().size(), 4);
}

TEST_F(AIAssistantModelTest, CardOpensThePanelAndSendsItsTitle)
{
    model_.askCard(1);
    EXPECT_TRUE(agent_->isPresented());
    EXPECT_EQ(firstQuestion(), "Why is my computer slow?");
    // A card sends at once, and neither the home prompt nor the panel's input keeps its title.
    EXPECT_TRUE(model_.prompt().isEmpty());
    EXPECT_TRUE(agent_->input().isEmpty());
}

TEST_F(AIAssistantModelTest, ComposerSendsTheTrimmedQuestion)
{
    // Leading and trailing spaces, tabs and line feeds are all removed before sending.
    model_.setPrompt(" \n Where did my space go?\t\n");
    model_.submit();
    EXPECT_EQ(firstQuestion(), "Where did my space go?");
    EXPECT_TRUE(model_.prompt().isEmpty());
}

TEST_F(AIAssistantModelTest, SendButtonTrimsBlanksAndTabsOnly)
{
    struct Case {
        const char* prompt;
        bool canSend;
    };
    // canSend trims only spaces and tabs, so a lone line feed counts as text while input of blanks
    // and tabs does not.
    for (auto c : {Case{"", false}, Case{" \t ", false}, Case{"\n", true}, Case{" a ", true}}) {
        SCOPED_TRACE(c.prompt);
        model_.setPrompt(c.prompt);
        EXPECT_EQ(model_.canSend(), c.canSend);
    }
    // Line feeds alone light the button but send nothing and leave the panel closed.
    model_.setPrompt("\n\n");
    // submit also trims line feeds, finds nothing to send and leaves the prompt as typed.
    model_.submit();
    EXPECT_FALSE(agent_->isPresented());
    EXPECT_TRUE(agent_->messages().isEmpty());
    EXPECT_EQ(model_.prompt(), "\n\n");
}

TEST_F(AIAssistantModelTest, WhileTheAdvisorRepliesACardLeavesItsTitleInThePanelComposer)
{
    model_.askCard(0);
    // The gated tool keeps the first reply running, so the second card arrives mid-reply.
    ASSERT_TRUE(agent_->isThinking());
    model_.askCard(2);
    // Instead of starting a second question, the title waits in the panel's input.
    EXPECT_EQ(agent_->input(), "Is my computer safe right now?");
    EXPECT_TRUE(model_.prompt().isEmpty());
    EXPECT_EQ(agent_->messages().size(), 2);  // the first question and its reply only
}

TEST_F(AIAssistantModelTest, OpensWithTheScreenContext)
{
    // The returned token identifies this publication so it can be withdrawn at the end.
    const int token = agent_->publishScreenContext("Disk Map", "Folder sizes");
    model_.askCard(3);
    EXPECT_EQ(agent_->contextTitle(), "Disk Map");
    // The context becomes a system-role message at the top of the conversation.
    EXPECT_EQ(agent_->messages().first().role, AgentMessage::Role::system);
    agent_->withdrawScreenContext(token);
}

}  // namespace
}  // namespace ormelin::advisor
