// The question before an uninstall of applications that are not moved to the Trash: asked
// at once, answerable once their plans are known, never answerable for a refused removal.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "apps/linux_apps_fixture.h"
#include "apps/record_key.h"
#include "screens/apps/app_removal_model.h"
#include "support/qt_print.h"
#include "support/wait.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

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
    EXPECT_EQ(p.removal.prompt()->note(), "Checking which packages the removal of \u201CEditor\u201D takes…");
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.removal.prompt()->confirmEnabled(); }, 10000));
    EXPECT_EQ(p.removal.prompt()->note(), "For \u201CEditor\u201D the package manager removes: editor, libother.");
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
    EXPECT_EQ(p.removal.prompt()->note(), "\u201CBase Tools\u201D will not be removed: base-tools is a package the system needs.\n"
                                          "For \u201CBase Tools\u201D the package manager would remove: base-tools.");
    EXPECT_FALSE(p.removal.prompt()->confirmEnabled());
    p.removal.confirm();  // withdrawn, not carried out
    EXPECT_FALSE(p.removal.prompt()->pending());
    EXPECT_FALSE(p.removal.busy());
    QTest::qWait(50);  // nothing is to happen: time for a prompt, were one started
    EXPECT_EQ(callCount(p.f.fakeBin, "pkexec"), 0);
}

// The answer confirms what the question showed: the removal hands exactly that set to the
// administrator helper, and a removal that takes more by then changes nothing.
TEST(AppRemoval, ConfirmingRemovesWhatTheQuestionShowed)
{
    struct Case {
        const char* name;
        std::string atRemoval;  // what apt-get says once the question is answered
        bool removed;
    };
    const Case cases[] = {
        {"unchanged", "editor: editor libother", true},
        {"it takes more now", "editor: editor libother libthird", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PromptFixture p;
        p.f.fakeAptGet("editor: editor libother");
        p.f.fakePkexec();
        p.removal.askUninstall(p.key("Editor"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.removal.prompt()->confirmEnabled(); }, 10000));
        EXPECT_EQ(p.removal.prompt()->note(), "For \u201CEditor\u201D the package manager removes: editor, libother.");
        const auto& apps = p.coordinator.apps();
        const auto editor = std::find_if(apps.begin(), apps.end(), [](const InstalledApp& a) { return a.name == "Editor"; });
        ASSERT_NE(editor, apps.end());
        // Both packages count, with the leftovers.
        EXPECT_EQ(p.removal.prompt()->confirmText(),
                  "Uninstall " + ui::formatByteCount((2000 + 100) * 1024 + editor->leftoverSizeBytes));
        p.f.fakeAptGet(c.atRemoval);
        p.removal.confirm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.removal.reportVisible(); }, 10000));
        EXPECT_EQ(p.removal.reportFailed(), !c.removed);
        EXPECT_EQ(callCount(p.f.fakeBin, "pkexec"), c.removed ? 1 : 0);
        if (c.removed) {
            EXPECT_EQ(ormelin::test::readText(p.f.fakeBin / "ormelin-admin-helper.args"),
                      "package-remove\neditor\nlibother\n");
            // The packages left the disk: freed; the leftovers are in the Trash.
            EXPECT_EQ(p.removal.reportFreedText(), ui::keptTogether(ui::formatByteCount(editor->leftoverSizeBytes)) +
                                                       " moved to the Trash \u00B7 " +
                                                       ui::keptTogether(ui::formatByteCount((2000 + 100) * 1024)) +
                                                       " freed");
        } else {
            // The app stays installed: it is listed under a heading of its own, not among
            // what could not be moved to the Trash (a package never goes there).
            ASSERT_EQ(p.removal.reportFailures().size(), 1);
            EXPECT_TRUE(p.removal.reportFailures().front().text.contains("not the packages confirmed"));
            EXPECT_EQ(p.removal.reportFailures().front().heading, "Could not be uninstalled:");
        }
    }
}

TEST(AppRemoval, APlanThatArrivesAfterTheQuestionWasWithdrawnChangesNothing)
{
    PromptFixture p;
    p.f.fakeAptGet("editor: editor");
    p.removal.askUninstall(p.key("Editor"));
    p.removal.cancel();
    p.removal.askUninstall(p.key("Obsidian"));  // a move to the Trash: answerable at once
    EXPECT_TRUE(p.removal.prompt()->confirmEnabled());
    // The Editor's plan is made (apt-get simulates its removal) and arrives meanwhile; it
    // is to change nothing, so past that there is nothing to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return callCount(p.f.fakeBin, "apt-get") >= 1; }, ormelin::test::waitMs));
    QTest::qWait(200);
    EXPECT_EQ(p.removal.prompt()->title(), "Uninstall \u201CObsidian\u201D?");
    EXPECT_EQ(p.removal.prompt()->note(), "");
    EXPECT_TRUE(p.removal.prompt()->confirmEnabled());
}

}  // namespace
}  // namespace ormelin::screens::apps
