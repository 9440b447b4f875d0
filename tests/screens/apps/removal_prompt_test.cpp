// The question before an uninstall of applications that are not moved to the Trash: asked
// at once, answerable once their plans are known, never answerable for a refused removal.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "apps/linux_apps_fixture.h"
#include "apps/record_key.h"
#include "screens/apps/removal_prompt.h"
#include "support/qt_print.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::test::LinuxAppsFixture;
using ormelin::test::callCount;

// Each test gets its own fake system: programs are looked up in the fixture's fake bin folder, the
// scan is waited on for up to ten seconds, and only then is the prompt given the coordinator.
struct PromptFixture {
    LinuxAppsFixture f;
    ApplicationsCoordinator coordinator{f.env.environment()};
    RemovalPrompt prompt;

    PromptFixture()
    {
        coordinator.setProgramSearchPath({f.fakeBin});
        coordinator.scan();
        (void)QTest::qWaitFor([&] { return coordinator.stateKind() == ApplicationsCoordinator::StateKind::ready; }, 10000);
        prompt.setCoordinator(&coordinator);
    }

    // Finds an app by its shown name and gives its recordKey, or an empty QString when no app has
    // that name.
    QString key(const QString& name) const
    {
        const auto& apps = coordinator.apps();
        auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.name == name; });
        return it == apps.end() ? QString() : ormelin::apps::recordKey(it->id);
    }
};

TEST(RemovalPrompt, APackagesQuestionIsAnswerableOnceItsSimulationHasSaidWhatGoes)
{
    PromptFixture p;
    // The fake apt-get's answer makes the package manager name editor and libother, the packages
    // that the note lists later.
    p.f.fakeAptGet("editor: editor libother");
    p.prompt.askUninstall(p.key("Editor"));
    ASSERT_TRUE(p.prompt.pending());
    // The question is asked at once, but it cannot be answered until the simulated removal's plan
    // has come back.
    EXPECT_FALSE(p.prompt.confirmable());
    EXPECT_EQ(p.prompt.note(), "Checking which packages the removal of Editor takes…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.prompt.confirmable(); }, 10000));
    EXPECT_EQ(p.prompt.note(), "For Editor the package manager removes: editor, libother.");
    p.prompt.cancel();
    EXPECT_FALSE(p.prompt.pending());
}

TEST(RemovalPrompt, ARefusedRemovalCannotBeConfirmed)
{
    PromptFixture p;
    p.f.fakeAptGet("base-tools: base-tools");
    // pkexec is faked so that callCount can show it is never run for a refused removal.
    p.f.fakePkexec();
    p.prompt.askUninstall(p.key("Base Tools"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.prompt.note().contains("will not be removed"); }, 10000));
    EXPECT_EQ(p.prompt.note(), "Base Tools will not be removed: base-tools is a package the system needs.");
    EXPECT_FALSE(p.prompt.confirmable());
    p.prompt.confirm();  // withdrawn, not carried out
    EXPECT_FALSE(p.prompt.pending());
    EXPECT_FALSE(p.prompt.busy());
    // The short wait gives any process that was started time to be counted.
    QTest::qWait(50);
    EXPECT_EQ(callCount(p.f.fakeBin, "pkexec"), 0);
}

TEST(RemovalPrompt, APlanThatArrivesAfterTheQuestionWasWithdrawnChangesNothing)
{
    PromptFixture p;
    p.f.fakeAptGet("editor: editor");
    p.prompt.askUninstall(p.key("Editor"));
    p.prompt.cancel();
    // Editor's simulation is still under way when this second question is asked.
    p.prompt.askUninstall(p.key("Obsidian"));  // a move to the Trash: answerable at once
    EXPECT_TRUE(p.prompt.confirmable());
    QTest::qWait(200);  // the Editor's plan arrives meanwhile
    // Title, note and answerability are still Obsidian's: the late plan for Editor is dropped.
    EXPECT_EQ(p.prompt.title(), "Uninstall Obsidian?");
    EXPECT_EQ(p.prompt.note(), "");
    EXPECT_TRUE(p.prompt.confirmable());
}

}  // namespace
}  // namespace ormelin::screens::apps
