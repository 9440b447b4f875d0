// The screens' advisor hooks as QML uses them: AgentScreenModifier publishes a screen's
// context when it comes up and when its value changes, and withdraws only its own.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <utility>

#include "app/application.h"
#include "app/window_advisor.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"

namespace ormelin::app {
namespace {

using ormelin::advisor::AgentContext;

// Each test gets a fresh environment and root, an engine whose components reach that root's agent,
// and the screen component already compiled. The members are destroyed in reverse order of
// declaration, so the component goes before its engine and the environment outlives the root made
// from it.
class ScreenHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        root_ = test::makeRoot(env_.environment());
        WindowAdvisor::provide(engine_, root_->agent());
        component_ = std::make_unique<QQmlComponent>(&engine_);
        // The screen binds the modifier's value to count only, while the builder reads both
        // screenTitle and count, so the two properties show apart what republishes and what does
        // not.
        component_->setData(R"(
            import QtQuick
            import Ormelin
            Item {
                id: screen
                property string screenTitle
                property int count: 0
                AgentScreenModifier {
                    value: screen.count
                    builder: function() { return { title: screen.screenTitle, systemBrief: screen.count + " items" } }
                }
            })",
                            QUrl(QStringLiteral("qrc:/test/Screen.qml")));
        // A failed assertion in SetUp ends the test before its body runs, with the QML errors in
        // the message.
        ASSERT_TRUE(component_->isReady()) << component_->errorString().toStdString();
    }

    std::unique_ptr<QObject> show(const QString& title)
    {
        // The title is set before the component completes, so the first context published already
        // carries it. The caller owns the screen, and destroying it is how a test makes a screen
        // leave.
        return std::unique_ptr<QObject>(component_->createWithInitialProperties({{"screenTitle", title}}));
    }
    // An empty optional means no screen context is published at all.
    std::optional<AgentContext> context() const { return root_->agent()->screenContext(); }

    ormelin::test::TestEnvironment env_;
    QQmlEngine engine_;
    std::unique_ptr<RootViewModel> root_;
    std::unique_ptr<QQmlComponent> component_;
};

TEST_F(ScreenHookTest, PublishesWhenShownAndWhenItsValueChanges)
{
    QSignalSpy published(root_->agent(), &ormelin::advisor::AgentController::screenContextChanged);
    auto screen = show("Deep Clean");
    ASSERT_TRUE(screen);
    // Coming up publishes once, with the builder's result for count 0.
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(context(), (AgentContext{"Deep Clean", "0 items"}));

    // Changing the value makes the builder run again and republish, so the brief becomes "3
    // items".
    screen->setProperty("count", 3);
    EXPECT_EQ(context(), (AgentContext{"Deep Clean", "3 items"}));

    // A title change without a value change is not published.
    screen->setProperty("screenTitle", "Review");
    EXPECT_EQ(context()->title, "Deep Clean");

    // Destroying the only screen withdraws its context, leaving none.
    screen.reset();
    EXPECT_FALSE(context());
}

TEST_F(ScreenHookTest, ALeavingScreenNeverWithdrawsTheNextScreensContext)
{
    auto deepClean = show("Deep Clean");
    auto tuneUp = show("Tune Up");  // the next screen comes up before the old one goes
    // The older screen leaves after the newer one published, and its context must not clear the
    // newer one's.
    deepClean.reset();
    EXPECT_EQ(context()->title, "Tune Up");

    // Even when both screens carry the same title.
    auto again = show("Tune Up");
    // Both screens now publish equal contexts, so what a leaving screen withdraws is told apart by
    // which screen published it, not by what the context holds.
    tuneUp.reset();
    ASSERT_TRUE(context());
    EXPECT_EQ(context()->title, "Tune Up");

    again.reset();
    // The last screen gone leaves nothing published.
    EXPECT_FALSE(context());
}

// The button's context title and brief are fixed in the component; each test adds other properties
// at creation.
class AskAIButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        root_ = test::makeRoot(env_.environment());
        WindowAdvisor::provide(engine_, root_->agent());
        component_ = std::make_unique<QQmlComponent>(&engine_);
        component_->setData("import Ormelin\nAskAIButton { contextTitle: \"Xcode\"; contextBrief: \"DerivedData 4 GB\" }",
                            QUrl(QStringLiteral("qrc:/test/Button.qml")));
        ASSERT_TRUE(component_->isReady()) << component_->errorString().toStdString();
    }

    std::unique_ptr<QObject> button(const QVariantMap& properties)
    {
        return std::unique_ptr<QObject>(component_->createWithInitialProperties(properties));
    }

    ormelin::test::TestEnvironment env_;
    QQmlEngine engine_;
    std::unique_ptr<RootViewModel> root_;
    std::unique_ptr<QQmlComponent> component_;
};

TEST_F(AskAIButtonTest, CompactAndFullSizes)
{
    auto compact = button({{"style", 0}});  // AskAIButton.Compact
    auto full = button({{"style", 1}});  // AskAIButton.Full
    EXPECT_EQ(compact->property("implicitHeight").toDouble(), 22);
    EXPECT_EQ(full->property("implicitHeight").toDouble(), 24);
    EXPECT_LT(compact->property("implicitWidth").toDouble(), full->property("implicitWidth").toDouble());
}

TEST_F(AskAIButtonTest, PressOpensThePanelAboutTheItemWithoutSending)
{
    auto* agent = root_->agent();
    // A draft already in the input shows that pressing replaces it with the suggested prompt.
    agent->setInput("an earlier draft");
    auto withPrompt = button({{"suggestedPrompt", "Is it safe to delete DerivedData?"}});
    // The clicked signal is invoked directly, without mouse events.
    QMetaObject::invokeMethod(withPrompt.get(), "clicked");
    EXPECT_TRUE(agent->isPresented());
    EXPECT_EQ(agent->contextTitle(), "Xcode");
    EXPECT_EQ(agent->input(), "Is it safe to delete DerivedData?");
    ASSERT_EQ(agent->messages().size(), 1);  // the context chip only: nothing was sent
    EXPECT_FALSE(agent->isThinking());

    auto withoutPrompt = button({});
    QMetaObject::invokeMethod(withoutPrompt.get(), "clicked");
    // A button without a prompt clears the earlier draft rather than keeping the previous prompt.
    EXPECT_TRUE(agent->input().isEmpty());
    EXPECT_EQ(agent->messages().size(), 1);  // the same chip is not added twice
}

// Each engine's components reach the advisor given to that engine: two windows (two tests)
// never talk to each other's, and an engine given none has none.
TEST(WindowAdvisor, EachEngineGivesItsComponentsItsOwnAdvisor)
{
    // Separate environments and roots give each engine its own agent to tell apart.
    ormelin::test::TestEnvironment firstEnv;
    ormelin::test::TestEnvironment secondEnv;
    auto firstRoot = test::makeRoot(firstEnv.environment());
    auto secondRoot = test::makeRoot(secondEnv.environment());
    QQmlEngine first;
    QQmlEngine second;
    // This engine is never given an advisor.
    QQmlEngine none;
    WindowAdvisor::provide(first, firstRoot->agent());
    WindowAdvisor::provide(second, secondRoot->agent());

    // The engine without an advisor is expected to read a null agent.
    const std::pair<QQmlEngine*, ormelin::advisor::AgentController*> cases[] = {
        {&first, firstRoot->agent()}, {&second, secondRoot->agent()}, {&none, nullptr}};
    for (const auto& [engine, expected] : cases) {
        // Each engine looks up imports on its own, so each needs the resource path.
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine);
        component.setData("import QtQml\nimport Ormelin\nQtObject { property AgentController agent: Advisor.agent }",
                          QUrl(QStringLiteral("qrc:/test/Reader.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The reader is destroyed at the end of each pass, before the component that created it.
        std::unique_ptr<QObject> reader(component.create());
        ASSERT_TRUE(reader);
        // Reading the property back as an AgentController pointer compares identity with the agent
        // given to that engine.
        EXPECT_EQ(reader->property("agent").value<ormelin::advisor::AgentController*>(), expected);
    }
}

}  // namespace
}  // namespace ormelin::app
