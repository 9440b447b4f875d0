// The question before an uninstall of applications that are not moved to the Trash: asked
// at once, answerable once their plans are known, never answerable for a refused removal.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "apps/linux_apps_fixture.h"
#include "apps/record_key.h"
#include "screens/apps/app_removal_model.h"
#include "support/qt_print.h"

namespace ormelin::screens::apps {
namespace {

using ormelin::apps::test::LinuxAppsFixture;
using ormelin::test::callCount;

struct PromptFixture {
    LinuxAppsFixture f;
    ApplicationsCoordinator coordinator{f.env.environment()};
    AppRemovalModel removal;

    PromptFixture()
    {
        coordinator.setProgramSearchPath({f.fakeBin});
        coordinator.scan();
        (void)QTest::qWaitFor([&] { return coordinator.stateKind() == ApplicationsCoordinator::StateKind::ready; }, 10000);
        removal.setCoordinator(&coordinator);
    }

    QString key(const QString& name) const
    {
        const auto& apps = coordinator.apps();
        auto it = std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& a) { return a.name == name; });
        return it == apps.end() ? QString() : ormelin::apps::recordKey(it->id);
    }
};

TEST(AppRemoval, APackagesQuestionIsAnswerableOnceItsSimulationHasSaidWhatGoes)
{
    PromptFixture p;
    p.f.fakeAptGet("editor: editor libother");
    p.removal.askUninstall(p.key("Editor"));
    ASSERT_TRUE(p.removal.prompt()->pending());
    EXPECT_FALSE(p.removal.prompt()->confirmEnabled());
    EXPECT_EQ(p.removal.prompt()->note(), "Checking which packages the removal of Editor takes…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.removal.prompt()->confirmEnabled(); }, 10000));
    EXPECT_EQ(p.removal.prompt()->note(), "For Editor the package manager removes: editor, libother.");
    p.removal.cancel();
    EXPECT_FALSE(p.removal.prompt()->pending());
}

TEST(AppRemoval, ARefusedRemovalCannotBeConfirmed)
{
    PromptFixture p;
    p.f.fakeAptGet("base-tools: base-tools");
    p.f.fakePkexec();
    p.removal.askUninstall(p.key("Base Tools"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.removal.prompt()->note().contains("will not be removed"); }, 10000));
    EXPECT_EQ(p.removal.prompt()->note(), "Base Tools will not be removed: base-tools is a package the system needs.");
    EXPECT_FALSE(p.removal.prompt()->confirmEnabled());
    p.removal.confirm();  // withdrawn, not carried out
    EXPECT_FALSE(p.removal.prompt()->pending());
    EXPECT_FALSE(p.removal.busy());
    QTest::qWait(50);
    EXPECT_EQ(callCount(p.f.fakeBin, "pkexec"), 0);
}

TEST(AppRemoval, APlanThatArrivesAfterTheQuestionWasWithdrawnChangesNothing)
{
    PromptFixture p;
    p.f.fakeAptGet("editor: editor");
    p.removal.askUninstall(p.key("Editor"));
    p.removal.cancel();
    p.removal.askUninstall(p.key("Obsidian"));  // a move to the Trash: answerable at once
    EXPECT_TRUE(p.removal.prompt()->confirmEnabled());
    QTest::qWait(200);  // the Editor's plan arrives meanwhile
    EXPECT_EQ(p.removal.prompt()->title(), "Uninstall Obsidian?");
    EXPECT_EQ(p.removal.prompt()->note(), "");
    EXPECT_TRUE(p.removal.prompt()->confirmEnabled());
}

}  // namespace
}  // namespace ormelin::screens::apps
