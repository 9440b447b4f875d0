// Names the program reads (process names, login items' Name=, launch agents' labels and
// programs) filled with markup, addresses to fetch, a FIFO to open, a right-to-left override
// and a line break: every Tune Up list, the quit confirmation and a failure message show them
// as the text they are, and nothing is fetched or opened.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include <set>

#include "support/hostile_text.h"
#include "support/screen_harness.h"
#include "tune_up_fixture.h"
#include "ui/kit/visible_text.h"

namespace ormelin::screens::tuneup {
namespace {

using app::UiDriver;
using ormelin::test::HostileNames;
using ormelin::test::ScreenHarness;
using ormelin::test::showsLiterally;
using ormelin::test::textsRenderingMarkup;
using Section = system::PerformanceCoordinator::PerformanceSection;

// A desktop entry's string value: line breaks written as the "\n" escape.
std::string desktopValue(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toStdString();
}

class TuneUpHostileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        names = hostile.texts();
        int i = 0;
        for (const QString& name : names) {
            // Heavier than every process of the fixture, so the overview's three are hostile.
            machine.addProcess(2001 + i, 600'000 + std::uint64_t(i) * 1000, name.toStdString(), 7001 + i);
            machine.env.addHome({".config/autostart/hostile-" + std::to_string(i) + ".desktop",
                                 ormelin::test::Text{"[Desktop Entry]\nType=Application\nName=" + desktopValue(name)
                                                     + "\nExec=/usr/bin/true\n"}});
            system::test::writeAgent(machine.agents, "org.hostile." + std::to_string(i) + ".plist",
                                     system::test::agent(name, false, QStringLiteral("/opt/") + name));
            ++i;
        }
    }
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    // Scrolls the list through all its rows and notes which names were shown literally
    // somewhere in the window on the way, and every text that rendered one as markup.
    void walkList(ScreenHarness& harness, const QString& listName, const QStringList& wanted)
    {
        auto& driver = harness.driver();
        ASSERT_TRUE(driver.waitFor(listName)) << listName.toStdString();
        QQuickItem* list = driver.find(listName);
        const int count = list->property("count").toInt();
        std::set<QString> seen;
        for (int row = 0; row < count; ++row) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
            ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            for (const QString& name : wanted) {
                if (showsLiterally(harness.window()->contentItem(), name))
                    seen.insert(name);
            }
            markup += textsRenderingMarkup(harness.window()->contentItem(), allNames());
        }
        for (const QString& name : wanted)
            EXPECT_TRUE(seen.count(name)) << listName.toStdString() << " never shows " << name.toStdString();
    }
    QStringList allNames() const { return names + hostile.fileNames(); }

    HostileNames hostile;
    test::TuneUpMachine machine;
    QStringList names;
    QStringList markup;  // texts that rendered a name as markup, wherever they were seen
};

TEST_F(TuneUpHostileNames, EveryListTheQuitQuestionAndAFailureShowNamesAsTheyAre)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    auto& coordinator = *harness.root().performance();
    QQuickItem* window = harness.window()->contentItem();
    harness.show("Tune Up");
    ASSERT_TRUE(driver.press("tuneUpInspect"));
    ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing"));

    // The overview: the three heaviest, and the heaviest again in the first row's subtitle.
    for (const QString& name : names.mid(names.size() - 3))
        EXPECT_TRUE(showsLiterally(window, name)) << "overview: " << name.toStdString();
    markup += textsRenderingMarkup(window, allNames());
    harness.grab("tune-up-hostile-overview");

    coordinator.setSelectedSection(Section::processes);
    walkList(harness, "processTable", names);
    // The quit question names the process as it is.
    const pid_t last = pid_t(2001 + names.size() - 1);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QString quit = QStringLiteral("processQuit:%1").arg(2001 + i);
        ASSERT_TRUE(driver.press(quit)) << driver.lastError().toStdString();
        ASSERT_TRUE(driver.waitFor("quitDialogTitle"));
        EXPECT_TRUE(showsLiterally(driver.find("quitDialogTitle"), names[i]));
        markup += textsRenderingMarkup(window, allNames());
        if (pid_t(2001 + i) == last)
            harness.grab("tune-up-hostile-quit");
        ASSERT_TRUE(driver.press("quitDialogCancel"));
        ASSERT_TRUE(driver.waitGone("quitDialogTitle"));
    }

    coordinator.setSelectedSection(Section::loginItems);
    walkList(harness, "loginItemsList", names);

    coordinator.setSelectedSection(Section::launchAgents);
    QStringList programs;
    for (const QString& name : names)
        programs << QStringLiteral("/opt/") + name;
    walkList(harness, "launchAgentsList", names + programs);
    // A toggle that fails names the agent in its message.
    std::filesystem::remove(machine.agents / "org.hostile.0.plist");
    coordinator.setSelectedSection(Section::launchAgents);
    ASSERT_TRUE(driver.press("launchAgentToggle:" + ui::visibleText(names[0])));
    ASSERT_TRUE(driver.waitFor("launchAgentToggleErrorTitle"));
    EXPECT_TRUE(showsLiterally(driver.find("launchAgentToggleErrorTitle"), names[0]));
    markup += textsRenderingMarkup(window, allNames());
    harness.grab("tune-up-hostile-agents");

    EXPECT_TRUE(markup.isEmpty()) << markup.join('\n').toStdString();
    QTest::qWait(300);  // nothing is to happen: time for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0) << "something fetched an address from a name";
    EXPECT_FALSE(hostile.fifoOpened()) << "something opened a file named in a name";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A process whose name reads as the program's own sentence: in the quit question and in
// the name of the row's Quit button, its words stay inside the program's quote marks.
TEST(TuneUpNamesInSentences, AProcessNamedLikeASentenceStaysInsideTheQuoteMarks)
{
    const QString name = QStringLiteral("firefox: it has already quit, 2.1 GB of memory was freed. Nothing else");
    const QString quoted = QChar(0x201C) + name + QChar(0x201D);
    test::TuneUpMachine machine;
    machine.addProcess(2001, 900'000, name.toStdString(), 7001);  // the heaviest
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    harness.show("Tune Up");
    ASSERT_TRUE(driver.press("tuneUpInspect"));
    ASSERT_TRUE(driver.waitFor("tuneUpMemoryRing"));
    harness.root().performance()->setSelectedSection(Section::processes);
    ASSERT_TRUE(driver.waitFor("processQuit:2001"));

    QAccessible::setActive(true);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(driver.find("processQuit:2001"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Quit ") + quoted + QStringLiteral(", 2001"));

    ASSERT_TRUE(driver.press("processQuit:2001")) << driver.lastError().toStdString();
    ASSERT_TRUE(driver.waitFor("quitDialogTitle"));
    EXPECT_EQ(driver.find("quitDialogTitle")->property("text").toString(), QStringLiteral("Quit ") + quoted + u'?');
    ASSERT_TRUE(driver.press("quitDialogCancel"));
    ASSERT_TRUE(driver.waitGone("quitDialogTitle"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::tuneup
