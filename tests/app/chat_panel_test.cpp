// The chat panel's controls in the real window: starter questions send at once, the close
// button keeps the conversation, "Clear chat" brings the starters back, "Dismiss" hides the
// error banner.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/application.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"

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
        root_ = ormelin::app::test::makeRoot(env_.environment());
        // A screen that hands the advisor no context (Quick Boost, the first one, does), so
        // the panel opens on its starter questions.
        root_->setSelection("AI Assistant");
        engine_ = ormelin::app::loadMainWindow(root_.get());
        ASSERT_TRUE(engine_);
        window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
        ASSERT_TRUE(window_);
        agent()->present();
    }

    ormelin::advisor::AgentController* agent() const { return root_->agent(); }
    QQuickItem* find(const char* name, const QVariant& value)
    {
        QQuickItem* hit = nullptr;
        (void)QTest::qWaitFor([&] { return (hit = findItem(window_->contentItem(), name, value)) != nullptr; }, 3000);
        return hit;
    }
    static void press(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }

    ormelin::test::TestEnvironment env_;
    std::unique_ptr<ormelin::app::RootViewModel> root_;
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
    auto* dismiss = find("text", QStringLiteral("Dismiss"));
    ASSERT_TRUE(dismiss);
    press(qobject_cast<QQuickItem*>(dismiss->parentItem()));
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

}  // namespace
