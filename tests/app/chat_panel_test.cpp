// The chat panel's controls in the real window: starter questions send at once, the close
// button keeps the conversation, "Clear chat" brings the starters back, "Dismiss" hides the
// error banner.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "advisor/claude_agent_service.h"
#include "advisor/claude_locator.h"
#include "app/application.h"
#include "support/fake_program.h"
#include "support/hostile_text.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

// The first item below `item` whose property `name` holds `value`, or null.
QQuickItem* findItem(QQuickItem* item, const char* name, const QVariant& value)
{
    if (item->property(name) == value)
        return item;
    for (auto* child : item->childItems()) {
        if (auto* hit = findItem(child, name, value))
            return hit;
    }
    return nullptr;
}

class ChatPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test::makeRoot(env_.environment());
        // A screen that hands the advisor no context (Quick Boost, the first one, does), so
        // the panel opens on its starter questions.
        root_->setSelection("AI Assistant");
        engine_ = loadMainWindow(root_.get());
        ASSERT_TRUE(engine_);
        window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
        ASSERT_TRUE(window_);
        agent()->present();
    }

    ormelin::advisor::AgentController* agent() const { return root_->agent(); }
    QQuickItem* find(const char* name, const QVariant& value)
    {
        QQuickItem* hit = nullptr;
        (void)QTest::qWaitFor([&] { return (hit = findItem(window_->contentItem(), name, value)) != nullptr; }, 10'000);
        return hit;
    }
    static void press(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }

    ormelin::test::TestEnvironment env_;
    std::unique_ptr<RootViewModel> root_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(ChatPanelTest, StarterQuestionIsSentAtOnceAndTheErrorCanBeDismissed)
{
    auto* starter = find("modelData", QStringLiteral("Why is my computer slow?"));
    ASSERT_TRUE(starter);
    press(starter);
    ASSERT_FALSE(agent()->messages().isEmpty());
    EXPECT_EQ(agent()->messages().first().text, "Why is my computer slow?");
    EXPECT_TRUE(agent()->input().isEmpty());

    // No tool on this machine: the reply fails into the banner, which "Dismiss" removes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent()->hasError(); }, 10'000));
    auto* dismiss = find("objectName", QStringLiteral("agentChatErrorAction"));
    ASSERT_TRUE(dismiss);
    press(dismiss);
    EXPECT_FALSE(agent()->hasError());
}

TEST_F(ChatPanelTest, CloseKeepsTheConversationAndClearBringsBackTheStarters)
{
    agent()->askStarter("Is this safe to delete?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent()->isThinking(); }, 10'000));

    auto* clear = find("tip", QStringLiteral("Clear chat"));
    ASSERT_TRUE(clear);
    auto* close = find("tip", QStringLiteral("Close"));
    ASSERT_TRUE(close);
    press(close);
    EXPECT_FALSE(agent()->isPresented());
    EXPECT_FALSE(agent()->messages().isEmpty());

    agent()->present();
    clear = find("tip", QStringLiteral("Clear chat"));
    ASSERT_TRUE(clear);
    press(clear);
    EXPECT_TRUE(agent()->messages().isEmpty());
    EXPECT_TRUE(find("modelData", QStringLiteral("Why is my computer slow?")));
}

TEST_F(ChatPanelTest, AssistantScreenCardAsksThroughThePanel)
{
    agent()->setPresented(false);
    root_->setSelection("AI Assistant");
    auto* card = find("title", QStringLiteral("Why is my computer slow?"));
    ASSERT_TRUE(card);
    press(card);
    EXPECT_TRUE(agent()->isPresented());
    ASSERT_FALSE(agent()->messages().isEmpty());
    EXPECT_EQ(agent()->messages().first().text, "Why is my computer slow?");
    EXPECT_TRUE(agent()->input().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent()->isThinking(); }, 10'000));
}

// The window looks for the AI tool once its first frame is out, not while it is being made
// and not only when the panel opens: the panel opened later shows the install notice from
// its first frame instead of bringing it in after a while.
TEST(ChatPanelNotice, TheMissingToolIsKnownBeforeThePanelOpens)
{
    ormelin::test::TestEnvironment env;
    auto root = ormelin::app::test::makeRoot(env.environment());
    auto* agent = root->agent();
    auto engine = ormelin::app::loadMainWindow(root.get());
    ASSERT_TRUE(engine);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    ASSERT_TRUE(window);
    EXPECT_FALSE(agent->service().toolLookupDone());
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->toolMissing(); }, 10'000));
    EXPECT_FALSE(agent->isPresented());

    agent->present();
    QQuickItem* notice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (notice = findItem(window->contentItem(), "text", agent->texts().installTool)) != nullptr; }, 3000));
    EXPECT_TRUE(notice->isVisible());
}

// An answer is text: markup in it is shown as its characters, fetching and opening nothing.
TEST(ChatPanelAnswers, MarkupInAnAnswerIsShownAsItsCharacters)
{
    ormelin::test::TestEnvironment env;
    ormelin::test::HostileNames hostile;
    const QString answer = hostile.texts().mid(0, 3).join(QStringLiteral(" "));
    const auto bin = env.base() / "bin";
    const auto tool = ormelin::test::writeFakeProgram(bin, "claude", "printf '%s' '" + answer.toStdString() + "'");

    ormelin::advisor::ClaudeLocator::Options locator;
    locator.candidates = {tool};
    ormelin::advisor::ClaudeAgentService::Options options;
    options.locator = std::make_shared<ormelin::advisor::ClaudeLocator>(locator);
    options.home = env.environment().home;
    options.inheritedEnvironment = [] { return std::vector<std::string>{"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}; };
    auto root = std::make_unique<RootViewModel>(
        env.environment(), std::make_unique<ormelin::advisor::ClaudeAgentService>(std::move(options)));
    root->setSelection("AI Assistant");
    auto engine = loadMainWindow(root.get());
    ASSERT_TRUE(engine);
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
    ASSERT_TRUE(window);

    auto* agent = root->agent();
    agent->present();
    agent->setInput(QStringLiteral("What is this?"));
    agent->send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->isThinking(); }, 10'000));
    ASSERT_FALSE(agent->hasError()) << agent->lastErrorText().toStdString();
    ASSERT_EQ(agent->messages().last().text, answer);

    QQuickItem* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = findItem(window->contentItem(), "text", answer)) != nullptr; }, 10'000));
    EXPECT_EQ(shown->objectName(), "assistantAnswer");
    EXPECT_TRUE(ormelin::test::textsRenderingMarkup(window->contentItem(), hostile.texts()).isEmpty());
    QTest::qWait(200);  // nothing is to happen: time for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
}

}  // namespace
}  // namespace ormelin::app
