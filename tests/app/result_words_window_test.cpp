// Through the window on a demo home, as a person does it: duplicates moved from Stash, Deep
// Clean's Clean All, and Quick Boost's care when the home Trash's files/ folder is immutable.
// No text shown, and nothing a screen reader is told, calls bytes that went to the Trash
// "freed" or "reclaimed"; a care that took nothing says nothing like "partly done"; and the
// Dashboard's record says what the screen said.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QRegularExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <map>

#include "cleanup/engine/trash_scanner.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "storage/stash_coordinator.h"
#include "support/du_size.h"
#include "support/fixture_tree.h"
#include "support/inode_flag.h"
#include "support/screen_harness.h"
#include "support/window_states.h"
#include "system/dashboard_recorder.h"
#include "system/quick_boost_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/removal_result.h"

namespace ormelin::app {
namespace {

using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;
using namespace std::chrono_literals;

// A text as its words read: the no-break space that keeps a figure with its unit is a space
// (the layout's concern, tested on its own).
QString shownWords(QString text)
{
    return text.replace(QChar(0x00A0), QLatin1Char(' '));
}

// Every text the window shows now: each shown item's text, in words.
QStringList shownTexts(QQuickItem* item)
{
    QStringList texts;
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return texts;
    const QVariant text = item->property("text");
    // A symbol's glyph is no text.
    if (text.typeId() == QMetaType::QString && !text.toString().isEmpty() && !item->property("symbol").isValid())
        texts << shownWords(text.toString());
    for (QQuickItem* child : item->childItems())
        texts << shownTexts(child);
    return texts;
}

// The texts that say something was freed or reclaimed, or is partly done ("Reclaim disk
// space", a promise, the Stash's "RECLAIM" figure of what a move would take and the words
// for nothing, "Nothing was moved or freed", are none).
QStringList falseWords(const QStringList& texts)
{
    static const QRegularExpression said(QStringLiteral("\\b(freed|reclaimed|partly)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString& text : texts)
        if (said.match(QString(text).remove(ui::RemovalResult::nothingText)).hasMatch())
            found << text;
    return found;
}

class ResultWordsWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        harness_.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    // The window on the demo home, or on the test's own home.
    ScreenHarness& open(const QString& module, const QStringList& steps = {}, bool demo = true)
    {
        const WindowState state{.name = module, .module = module, .demo = demo, .steps = steps};
        harness_ = std::make_unique<ScreenHarness>(ormelin::test::windowStateEnvironment(state, env));
        EXPECT_TRUE(harness_->loaded());
        auto* announcer = ui::Announcer::of(*qmlEngine(harness_->window()->contentItem()));
        QObject::connect(announcer, &ui::Announcer::announced, [this](const QString& text) { said << text; });
        const auto entered = ormelin::test::enterWindowState(*harness_, state);
        EXPECT_TRUE(entered) << entered.message();
        return *harness_;
    }
    UiDriver& ui() { return harness_->driver(); }
    QStringList shown() const { return shownTexts(harness_->window()->contentItem()); }
    QString textOf(const QString& name)
    {
        return ui().find(name) ? shownWords(ui().find(name)->property("text").toString()) : QString();
    }
    // The first entry of Recent Activity, as the Dashboard shows it.
    QString recordedDetail()
    {
        harness_->show(QStringLiteral("Dashboard"));
        if (!ui().waitFor(QStringLiteral("activityRow:0")))
            return {};
        return textOf(QStringLiteral("activityDetail:0"));
    }

    ormelin::test::TestEnvironment env;
    QStringList said;  // every announcement
    std::unique_ptr<ScreenHarness> harness_;
};

TEST_F(ResultWordsWindow, StashDuplicatesMoved)
{
    auto& harness = open(QStringLiteral("Stash"), {QStringLiteral("press:stashFeatured:Find duplicate files"),
                                                   QStringLiteral("wait:stashRescan"),
                                                   QStringLiteral("press:stashSmartSelect")});
    ASSERT_TRUE(ui().press(QStringLiteral("stashMove")));
    ASSERT_TRUE(ui().press(QStringLiteral("stashConfirmMove")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("stashFreed"), 20s));
    ASSERT_TRUE(ui().waitSettled());
    auto* stash = harness.root().stash();
    const auto moved = stash->lastTrashOutcome();
    ASSERT_FALSE(moved.movedIDs.empty());
    const QString phrase = ui::formatByteCount(moved.freedBytes) + QStringLiteral(" moved to the Trash");
    const auto texts = shown();
    EXPECT_TRUE(texts.contains(phrase)) << texts.join(" | ").toStdString();
    EXPECT_EQ(falseWords(texts).join(" | ").toStdString(), "");
    EXPECT_EQ(falseWords(said).join(" | ").toStdString(), "");
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(phrase)) << said.last().toStdString();
    // A copy left alone is no duplicate: every group listed has two members or more.
    std::map<std::string, int> members;
    for (const auto& item : stash->items().at(storage::ClutterCategory::duplicates))
        ++members[item.groupKey.value_or(item.id)];
    for (const auto& [group, count] : members)
        EXPECT_GE(count, 2) << group;
    // The record says the same.
    EXPECT_EQ(recordedDetail(), QString::number(moved.movedIDs.size()) +
                                    (moved.movedIDs.size() == 1 ? " item \u00B7 " : " items \u00B7 ") + phrase);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(ResultWordsWindow, DeepCleanCleanAll)
{
    auto& harness = open(QStringLiteral("Deep Clean"),
                         {QStringLiteral("press:heroButton:Scan"), QStringLiteral("wait:heroCard:ready")});
    auto* deepClean = harness.root().cleanup();
    deepClean->setCleanedPause(1500ms);
    ASSERT_TRUE(ui().press(QStringLiteral("heroButton:Clean All")));
    ASSERT_TRUE(ui().press(QStringLiteral("cleanConfirmProceed")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:cleaned"), 30s)) << ui().lastError().toStdString();
    const auto report = deepClean->state().as<cleanup::CleanupState::Cleaned>()->report;
    ASSERT_GT(report.trashedCount(), 0);
    ASSERT_TRUE(ui().waitSettled());
    const QString phrase = ui::formatByteCount(report.trashedBytes()) + QStringLiteral(" moved to the Trash");
    const auto texts = shown();
    EXPECT_EQ(textOf(QStringLiteral("heroCount")) + " moved to the Trash", phrase);
    EXPECT_TRUE(texts.contains(QStringLiteral("moved to the Trash"))) << texts.join(" | ").toStdString();
    EXPECT_EQ(falseWords(texts).join(" | ").toStdString(), "");
    EXPECT_EQ(falseWords(said).join(" | ").toStdString(), "");
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(phrase)) << said.last().toStdString();

    // Back to the results: the Trash Bins show the Trash with what Clean All moved into it.
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:ready"), 30s));
    const auto* results = deepClean->results();
    ASSERT_TRUE(results && results->contains(cleanup::CleanupCategory::trashBins));
    const platform::Trash trash(harness.root().environment());
    std::int64_t inTheTrash = 0;
    for (const auto& folder : trash.trashFolders())
        inTheTrash += trash.contents(folder.path).sizeBytes();
    std::int64_t shownTrash = 0;
    for (const auto& node : results->at(cleanup::CleanupCategory::trashBins))
        shownTrash += node.totalBytes();
    EXPECT_EQ(shownTrash, inTheTrash);

    EXPECT_EQ(recordedDetail(), QString::number(report.itemCount) + " items \u00B7 " + phrase);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A cache folder that Deep Clean moves is shown, reported and recorded at what du counts for
// it in the Trash: its folders' own blocks, its hidden files and package contents, a link's
// own block, and a file with two links inside once.
TEST_F(ResultWordsWindow, DeepCleanSizesAMovedCacheFolderAsDuCountsItInTheTrash)
{
    using ormelin::test::KiB;
    using ormelin::test::MiB;
    const std::string folder = "Library/Caches/com.example.shapes";
    env.addHome({folder + "/data.bin", 3 * MiB / 2});
    env.addHome({folder + "/.hidden/blob", 2 * MiB});
    env.addHome({folder + "/Tool.app/Contents/MacOS/tool", 512 * KiB});
    env.addHome({folder + "/sub/deeper/empty", ormelin::test::Folder{}});
    env.addHome({folder + "/far", ormelin::test::Symlink{std::string(300, 'x')}});
    const auto linked = env.addHome({folder + "/linked.bin", 256 * KiB});
    std::filesystem::create_hard_link(linked, env.home() / folder / "sub/linked again.bin");
    const auto cache = env.home() / folder;
    const auto before = ormelin::test::duSize(cache);
    ASSERT_GT(before, 0) << "du could not be run";

    auto& harness = open(QStringLiteral("Deep Clean"),
                         {QStringLiteral("press:heroButton:Scan"), QStringLiteral("wait:heroCard:ready")}, false);
    auto* deepClean = harness.root().cleanup();
    ASSERT_TRUE(ui().waitSettled());
    // Shown: the folder's row, and the hero's figure of all that was found (nothing else was).
    std::optional<std::int64_t> listed;
    ASSERT_TRUE(deepClean->results()->contains(cleanup::CleanupCategory::systemJunk));
    for (const auto& group : deepClean->results()->at(cleanup::CleanupCategory::systemJunk))
        group.forEachLeaf([&](const cleanup::JunkNode& leaf) {
            if (leaf.url == cache)
                listed = leaf.sizeBytes;
        });
    ASSERT_TRUE(listed) << "the cache folder is not offered";
    EXPECT_EQ(*listed, before);
    EXPECT_EQ(textOf(QStringLiteral("heroCount")), ui::formatByteCount(before));

    deepClean->setCleanedPause(1500ms);
    ASSERT_TRUE(ui().press(QStringLiteral("heroButton:Clean All")));
    ASSERT_TRUE(ui().press(QStringLiteral("cleanConfirmProceed")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:cleaned"), 30s)) << ui().lastError().toStdString();
    const auto report = deepClean->state().as<cleanup::CleanupState::Cleaned>()->report;
    ASSERT_TRUE(ui().waitSettled());
    const auto trashed = harness.root().environment().dataHome / "Trash/files/com.example.shapes";
    ASSERT_TRUE(platform::exists(trashed));
    const auto inTheTrash = ormelin::test::duSize(trashed);
    EXPECT_EQ(inTheTrash, before);
    EXPECT_EQ(report.itemCount, 1);
    EXPECT_EQ(report.trashedBytes(), inTheTrash) << "reported";
    const QString phrase = ui::formatByteCount(inTheTrash) + QStringLiteral(" moved to the Trash");
    EXPECT_EQ(textOf(QStringLiteral("heroCount")) + " moved to the Trash", phrase) << "shown";
    EXPECT_EQ(recordedDetail(), QStringLiteral("1 item \u00B7 ") + phrase) << "recorded";
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(ResultWordsWindow, QuickBoostCareWithTheTrashImmutable)
{
    auto& harness = open(QStringLiteral("Quick Boost"), {QStringLiteral("press:quickBoostPrimaryButton"),
                                                         QStringLiteral("wait:quickBoostHero:ready")});
    const ormelin::test::InodeFlag locked(harness.root().environment().dataHome / "Trash/files", FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "cannot mark a folder immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    ASSERT_TRUE(ui().press(QStringLiteral("quickBoostPrimaryButton")));
    ASSERT_TRUE(ui().press(QStringLiteral("overviewConfirmProceed")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("quickBoostHero:cared"), 60s)) << ui().lastError().toStdString();
    ASSERT_TRUE(ui().waitSettled());
    const auto cared = harness.root().quickBoost()->state();
    EXPECT_EQ(cared.fixedItems, 0);
    EXPECT_FALSE(cared.left.empty());
    const auto texts = shown();
    EXPECT_EQ(textOf(QStringLiteral("quickBoostEyebrow")).toLower(), "nothing cleaned");
    EXPECT_EQ(textOf(QStringLiteral("quickBoostHeadline")), "Nothing was moved or freed");
    EXPECT_EQ(falseWords(texts).join(" | ").toStdString(), "");
    EXPECT_EQ(falseWords(said).join(" | ").toStdString(), "");

    // The Trash's entries were to be deleted, the junk to be moved: each is counted and
    // said as what it was, and each with its reason.
    qsizetype toMove = 0, toDelete = 0;
    for (const auto& item : cared.left) {
        SCOPED_TRACE(item.name);
        const auto reason = QString::fromStdString(item.reason);
        if (item.toDelete) {
            ++toDelete;
            EXPECT_TRUE(reason.contains(" could not be deleted because its folder \u201Cfiles\u201D is marked immutable"))
                << item.reason;
        } else {
            ++toMove;
            EXPECT_TRUE(reason.contains(" could not be moved to the Trash because ")) << item.reason;
        }
    }
    ASSERT_GT(toDelete, 0) << "the demo Trash holds entries";
    ASSERT_GT(toMove, 0) << "the demo home holds junk to move";
    const auto counted = [](qsizetype count, const char* what) {
        return QString::number(count) + (count == 1 ? QStringLiteral(" item could not be ")
                                                    : QStringLiteral(" items could not be ")) + what;
    };
    const QString left = counted(toMove, "moved") + " and " + counted(toDelete, "deleted");
    EXPECT_EQ(textOf(QStringLiteral("quickBoostLeftItemsTitle")), left);
    EXPECT_TRUE(textOf(QStringLiteral("quickBoostSubtitle")).startsWith(left + ". "))
        << textOf(QStringLiteral("quickBoostSubtitle")).toStdString();
    // What is shown is heard: the card's word first, then its lines and the first reasons.
    const auto outcome = std::find_if(said.begin(), said.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Nothing cleaned."));
    });
    ASSERT_NE(outcome, said.end()) << said.join(" | ").toStdString();
    const QString heard = *outcome;
    EXPECT_TRUE(heard.startsWith(QStringLiteral("Nothing cleaned. Nothing was moved or freed. ") + left))
        << heard.toStdString();
    EXPECT_TRUE(heard.contains(QString::fromStdString(cared.left.front().reason))) << heard.toStdString();
    // Nothing taken, nothing recorded.
    harness.show(QStringLiteral("Dashboard"));
    EXPECT_TRUE(ui().waitFor(QStringLiteral("activityEmpty")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The same care with what other programs keep in the Trash folder beside files/ (a file
// manager's "directorysizes", another Trash client's "expunged/" folder): those go, so the
// care freed bytes and says so, as what is heard and the record do, in the same figures, and
// nothing says that nothing was done.
TEST_F(ResultWordsWindow, QuickBoostCareThatFreedOnlyWhatOtherProgramsKeepInTheTrash)
{
    auto& harness = open(QStringLiteral("Quick Boost"));
    const auto trash = harness.root().environment().dataHome / "Trash";
    ormelin::test::writeFixtureEntry(trash, {"directorysizes", ormelin::test::Text{"4096 1700000000 Old%20Project\n"}});
    ormelin::test::writeFixtureEntry(trash, {"expunged/1234/leftover", 4 * ormelin::test::KiB});
    ASSERT_TRUE(ui().press(QStringLiteral("quickBoostPrimaryButton")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("quickBoostHero:ready"), 60s)) << ui().lastError().toStdString();
    const ormelin::test::InodeFlag locked(trash / "files", FS_IMMUTABLE_FL);
    if (!locked.set())
        GTEST_SKIP() << "cannot mark a folder immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    // du of the Trash alone: the program keeps its settings in the home.
    const auto before = ormelin::test::duSize(trash);
    ASSERT_GT(before, 0) << "du could not be run";
    ASSERT_TRUE(ui().press(QStringLiteral("quickBoostPrimaryButton")));
    ASSERT_TRUE(ui().press(QStringLiteral("overviewConfirmProceed")));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("quickBoostHero:cared"), 60s)) << ui().lastError().toStdString();
    ASSERT_TRUE(ui().waitSettled());
    const auto cared = harness.root().quickBoost()->state();
    EXPECT_EQ(cared.fixedItems, 0);
    EXPECT_FALSE(cared.left.empty());
    ASSERT_GT(cared.deletedBytes, 0);
    EXPECT_FALSE(platform::exists(trash / "expunged"));
    EXPECT_FALSE(platform::exists(trash / "directorysizes"));
    // What the care freed is what left the disk; what it moved stays on it in the Trash.
    EXPECT_EQ(cared.deletedBytes, before - ormelin::test::duSize(trash));

    const QString freed = ui::formatByteCount(cared.deletedBytes) + QStringLiteral(" freed");
    EXPECT_EQ(textOf(QStringLiteral("quickBoostEyebrow")).toLower(), "partly done");
    EXPECT_EQ(textOf(QStringLiteral("quickBoostHeadline")), freed);
    const auto texts = shown();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(ui::RemovalResult::nothingText)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("nothing cleaned"), Qt::CaseInsensitive)) << text.toStdString();
    }
    const auto outcome = std::find_if(said.begin(), said.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Partly done."));
    });
    ASSERT_NE(outcome, said.end()) << said.join(" | ").toStdString();
    EXPECT_TRUE(shownWords(*outcome).startsWith(QStringLiteral("Partly done. ") + freed + QStringLiteral(". ")))
        << outcome->toStdString();
    EXPECT_FALSE(outcome->contains(ui::RemovalResult::nothingText)) << outcome->toStdString();
    // The record says the same figure, and the week counts it.
    EXPECT_EQ(recordedDetail(), freed);
    EXPECT_EQ(system::DashboardRecorder(harness.root().environment()).weekly().bytesFreed, cared.deletedBytes);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::app
