/*
 * Checks the root view model: which objects it owns, how a posted notification opens the
 * assistant's chat panel, how the selected module sets the window title and screen, and that every
 * symbol named in code is mapped. Each test builds its own root from a fresh test environment.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "advisor/ai_assistant_model.h"
#include "app/module.h"
#include "app/notification_center.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"
#include "ui/kit/symbol_map.h"

namespace ormelin::app {
namespace {

TEST(RootView, OwnsTheAdvisorAndTheSevenStateHolders)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    // ASSERT rather than EXPECT, since the last check below calls through this pointer.
    ASSERT_NE(root->agent(), nullptr);
    EXPECT_NE(root->cleanup(), nullptr);
    EXPECT_NE(root->performance(), nullptr);
    EXPECT_NE(root->quickBoost(), nullptr);
    EXPECT_NE(root->applications(), nullptr);
    EXPECT_NE(root->stash(), nullptr);
    EXPECT_NE(root->diskMap(), nullptr);
    EXPECT_FALSE(root->agent()->isPresented());

    // They stay the same objects across module switches.
    auto* cleanup = root->cleanup();
    // Leaving Deep Clean and returning to it must give back the same cleanup object, compared by
    // pointer.
    root->setSelection("Apps");
    root->setSelection("Deep Clean");
    EXPECT_EQ(root->cleanup(), cleanup);
}

TEST(RootView, AskAICommandOpensTheChatPanelWithTheScreensContext)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    auto* agent = root->agent();
    // The token is kept so this context can be withdrawn when the test ends.
    const int token = agent->publishScreenContext("Tune Up", "Memory 8 GB of 16 GB");

    // A notification with any other name leaves the panel closed.
    NotificationCenter::instance().post("SomethingElse");
    EXPECT_FALSE(agent->isPresented());
    NotificationCenter::instance().post(openAgentNotification);
    EXPECT_TRUE(agent->isPresented());
    EXPECT_EQ(agent->contextTitle(), "Tune Up");

    // Again while open: it stays open, with one chip.
    NotificationCenter::instance().post(openAgentNotification);
    EXPECT_TRUE(agent->isPresented());
    // A second open request while presented adds no second context chip, so one message remains.
    EXPECT_EQ(agent->messages().size(), 1);
    agent->withdrawScreenContext(token);
}

// The window says which module it shows, to the window list and to a screen reader.
TEST(RootView, TheWindowTitleNamesTheModuleShown)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    // The spy counts selectionChanged; three different selections in a row are expected to give
    // three signals.
    QSignalSpy changed(root.get(), &RootViewModel::selectionChanged);
    for (const auto& [selection, title] : {std::pair{"Deep Clean", "Deep Clean \u2014 Ormelin"},
                                           std::pair{"AI Assistant", "AI Assistant \u2014 Ormelin"},
                                           std::pair{"", "Ormelin"}}) {
        // Gives each failure the selection it came from.
        SCOPED_TRACE(selection);
        root->setSelection(QString::fromUtf8(selection));
        EXPECT_EQ(root->windowTitle(), QString::fromUtf8(title));
    }
    EXPECT_EQ(changed.count(), 3);
}

TEST(RootView, ScreensExistOnlyForBuiltModules)
{
    EXPECT_EQ(RootViewModel::screenForTitle("AI Assistant").toString(), "qrc:/Ormelin/AIAssistantView.qml");
    EXPECT_EQ(RootViewModel::screenForTitle("Deep Clean").toString(), "qrc:/Ormelin/CleanupView.qml");
    // An empty title has no screen.
    EXPECT_TRUE(RootViewModel::screenForTitle("").isEmpty());
    // Titles match exactly, so a lower-case title finds no screen.
    EXPECT_TRUE(RootViewModel::screenForTitle("ai assistant").isEmpty());
}

TEST(RootView, SymbolsNamedInCodeAreMapped)
{
    for (auto module : allModules) {
        SCOPED_TRACE(moduleTitle(module).toStdString());
        // Each module's symbol must be found in the symbol map.
        EXPECT_TRUE(ormelin::ui::hasSymbol(moduleSymbol(module)));
    }
    for (const auto& card : ormelin::advisor::AIAssistantModel::suggestionCards()) {
        SCOPED_TRACE(card.title.toStdString());
        // The assistant's suggestion cards are held to the same rule.
        EXPECT_TRUE(ormelin::ui::hasSymbol(card.symbol));
    }
}

}  // namespace
}  // namespace ormelin::app
