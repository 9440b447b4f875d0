// What leaves the disk when a Trash is emptied, through the window as a person empties it:
// the figure called freed is what du sees fall (a file still linked elsewhere frees nothing;
// du reads the Trash and the folders that matter, not the home, where the program keeps its
// own settings), and the card, what a screen reader hears and the Dashboard's record say
// the same words and figures. An entry that cannot be deleted is named with why.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/du_size.h"
#include "support/inode_flag.h"
#include "support/screen_harness.h"
#include "support/window_states.h"
#include "system/dashboard_recorder.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ormelin::test::MiB;
using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;

// A text as its words read: a figure's no-break space is a space.
QString words(QString text)
{
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

class TrashEmptiedWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        harness_.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    ScreenHarness& open(const QString& module, bool demo)
    {
        const WindowState state{.name = module, .module = module, .demo = demo};
        harness_ = std::make_unique<ScreenHarness>(ormelin::test::windowStateEnvironment(state, env));
        EXPECT_TRUE(harness_->loaded());
        auto* announcer = ui::Announcer::of(*qmlEngine(harness_->window()->contentItem()));
        QObject::connect(announcer, &ui::Announcer::announced, [this](const QString& text) { said << text; });
        const auto entered = ormelin::test::enterWindowState(*harness_, state);
        EXPECT_TRUE(entered) << entered.message();
        return *harness_;
    }
    UiDriver& ui() { return harness_->driver(); }
    fs::path home() const { return harness_->root().environment().home; }
    fs::path trash() const { return harness_->root().environment().dataHome / "Trash"; }
    fs::path trashFiles() const { return trash() / "files"; }
    QString textOf(const QString& name)
    {
        return ui().find(name) ? words(ui().find(name)->property("text").toString()) : QString();
    }
    // Empty All Trashes, confirmed once the Trash is measured; the card's status line.
    QString emptyAllTrashes()
    {
        const QString status = QStringLiteral("toolStatusText:emptyAllTrashes");
        EXPECT_TRUE(ui().press(QStringLiteral("toolRun:emptyAllTrashes")));
        EXPECT_TRUE(ui().waitFor(QStringLiteral("overviewConfirmDialog")));
        EXPECT_TRUE(ui().waitUntil([&] { return textOf(QStringLiteral("overviewConfirmMessage")).contains("deleted for good"); }));
        EXPECT_TRUE(ui().press(QStringLiteral("overviewConfirmProceed")));
        EXPECT_TRUE(ui().waitUntil(
            [&] {
                const auto& statuses = harness_->root().toolkit()->status();
                const auto found = statuses.find(system::ToolItem::emptyAllTrashes);
                return found != statuses.end() && found->second.kind != system::ToolStatus::Kind::running;
            },
            30s));
        EXPECT_TRUE(ui().waitSettled());
        return textOf(status);
    }
    // The first entry of Recent Activity, as the Dashboard shows it.
    QString recordedDetail()
    {
        harness_->show(QStringLiteral("Dashboard"));
        if (!ui().waitFor(QStringLiteral("activityRow:0")))
            return {};
        return textOf(QStringLiteral("activityDetail:0"));
    }
    std::int64_t weeksFreed() const { return system::DashboardRecorder(harness_->root().environment()).weekly().bytesFreed; }

    ormelin::test::TestEnvironment env;
    QStringList said;
    std::unique_ptr<ScreenHarness> harness_;
};

// A folder moved to the Trash holds one link of a file whose other link stays in the home:
// emptying the Trash frees what du sees go, not the file the other link keeps.
TEST_F(TrashEmptiedWindow, EmptyingOneLinkOfATwiceLinkedFileFreesOnlyWhatDuSeesGo)
{
    env.addHome({"Documents/shared.bin", 5 * MiB});
    env.addHome({"Documents/own.bin", 3 * MiB});
    fs::create_directories(env.home() / "Music2");
    fs::create_hard_link(env.home() / "Documents/shared.bin", env.home() / "Music2/shared.bin");
    auto& harness = open(QStringLiteral("Toolkit"), false);
    ASSERT_TRUE(platform::Trash(harness.root().environment()).move(home() / "Documents").ok());
    // The Trash and the folder of the other link, the file counted once across them.
    const std::vector<fs::path> places{trash(), home() / "Music2"};
    const auto before = ormelin::test::duSize(places);
    ASSERT_GT(before, 0) << "du could not be run";

    const QString line = emptyAllTrashes();
    const auto fall = before - ormelin::test::duSize(places);
    const auto status = harness.root().toolkit()->status().at(system::ToolItem::emptyAllTrashes);
    EXPECT_EQ(status.kind, system::ToolStatus::Kind::success);
    EXPECT_EQ(status.deletedBytes, fall);
    EXPECT_LT(status.deletedBytes, 5 * MiB) << "the file the other link keeps is not freed";
    EXPECT_TRUE(platform::exists(home() / "Music2/shared.bin"));
    EXPECT_TRUE(platform::listDirectory(trashFiles()).empty());

    // Shown, heard and recorded alike, with the freed figure first.
    const QString expected = words(ui::RemovalResult{.freedBytes = fall}.bytesText()) + " \u00B7 All trashes emptied.";
    EXPECT_EQ(line, expected);
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& text) { return words(text).contains(expected); }))
        << said.join(" | ").toStdString();
    EXPECT_EQ(recordedDetail(), expected);
    EXPECT_EQ(weeksFreed(), fall);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// An entry that cannot be deleted is said with its name and why, after what the emptying
// did free, on the card, to a screen reader and in the record.
TEST_F(TrashEmptiedWindow, AnEntryThatCannotBeDeletedIsNamedWithWhyAfterWhatWasFreed)
{
    auto& harness = open(QStringLiteral("Toolkit"), true);
    const auto stays = trashFiles() / "screenshot.png";
    ASSERT_TRUE(platform::exists(stays)) << "the demo Trash holds it";
    const ormelin::test::InodeFlag locked(stays, FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "cannot mark a file immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    const auto before = ormelin::test::duSize(trash());
    ASSERT_GT(before, 0) << "du could not be run";

    const QString line = emptyAllTrashes();
    const auto fall = before - ormelin::test::duSize(trash());
    const auto status = harness.root().toolkit()->status().at(system::ToolItem::emptyAllTrashes);
    EXPECT_EQ(status.kind, system::ToolStatus::Kind::failure);
    EXPECT_EQ(status.deletedBytes, fall);
    ASSERT_GT(fall, 0);
    EXPECT_TRUE(platform::exists(stays));
    EXPECT_EQ(platform::listDirectory(trashFiles()).size(), 1u);

    const QString expected = words(ui::RemovalResult{.freedBytes = fall}.bytesText()) +
                             " \u00B7 \u201Cscreenshot.png\u201D in Local Trash could not be deleted because it is "
                             "marked immutable: nobody can delete it, not even its owner or an administrator, until "
                             "that mark is removed (chattr -i).";
    EXPECT_EQ(line, expected);
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& text) { return words(text).contains(expected); }))
        << said.join(" | ").toStdString();
    EXPECT_EQ(recordedDetail(), expected);
    EXPECT_EQ(weeksFreed(), fall);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
