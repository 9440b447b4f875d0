// What Tune Up sends a screen reader while its overview or its process table is shown: both
// are read again every two seconds, and a reading must send only what changed of what a
// screen reader reads (in the table, the figures move and the order changes and that must
// send nothing), or its queue overflows and it drops what the program says. Events are
// counted as the accessibility bridge sends them on (support/accessibility_events.h).
#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <set>

#include "support/accessibility_events.h"
#include "support/keyboard.h"
#include "support/screen_harness.h"
#include "ui/kit/announcer.h"
#include "tune_up_fixture.h"

namespace ormelin::screens::tuneup {
namespace {

using ormelin::test::ScreenHarness;

// Whether the object, as it is now, is gone or lies in one of the rows named (a row's
// tooltip by the control it belongs to).
bool ofRows(const QPointer<QObject>& object, const QStringList& rows)
{
    if (!object)
        return true;
    for (const QObject* at = object.data(); at;) {
        if (rows.contains(at->objectName()))
            return true;
        const auto* item = qobject_cast<const QQuickItem*>(at);
        at = item && item->parentItem() ? item->parentItem() : at->parent();
    }
    return false;
}

// One reading of the machine, as the screen's timer asks for it, waited for until its
// results are shown.
void readAgain(ScreenHarness& harness)
{
    auto& driver = harness.driver();
    auto& coordinator = *harness.root().performance();
    const auto readings = coordinator.memoryHistory().size();
    system::PerformanceCoordinator::liveRefreshTick(&coordinator);
    ASSERT_TRUE(driver.waitUntil([&] {
        return coordinator.memoryHistory().size() > readings || coordinator.memoryHistory().size() == 30;
    }));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    driver.spin(app::UiDriver::Timeout{100});
}

class ProcessTableEvents : public ::testing::Test {
protected:
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
    test::TuneUpMachine machine;
};

TEST_F(ProcessTableEvents, AReadingSendsNothingOfWhatDidNotChange)
{
    // A fuller table, as a machine has it.
    for (int pid = 200; pid < 215; ++pid)
        machine.addProcess(pid, 10'000 + std::uint64_t(pid), "worker-" + std::to_string(pid), 6000 + std::uint64_t(pid));
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    ASSERT_TRUE(test::openProcessTable(harness, keys, "processRow:214"));
    keys.press(Qt::Key_Down);
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();

    ormelin::test::AccessibilityEventLog log;
    ASSERT_TRUE(log.works());
    auto& heard = log.heard;

    int round = 0;
    std::set<int> ended;
    const auto everyFigureMoves = [&] {
        ++round;
        machine.addProcess(101, 200'000 + 7'000 * std::uint64_t(round), "Web Content", 5001);
        machine.addProcess(102, 120'000 + 61'000 * std::uint64_t(round), "mail-sync", 5002);  // climbs
        machine.addProcess(103, 40'000 + 3'000 * std::uint64_t(round), "indexer", 5003);
        for (int pid = 200; pid < 215; ++pid) {
            if (!ended.contains(pid))
                machine.addProcess(pid, 10'000 + std::uint64_t(pid) + 1'000 * std::uint64_t(round * (pid % 3)),
                                   "worker-" + std::to_string(pid), 6000 + std::uint64_t(pid));
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        // The rows of the processes that came, which may be heard (as may those of the
        // processes that went, whose objects are gone by the end of the step).
        QStringList came;
    };
    const Step steps[] = {
        {"read again, nothing changed", [] {}, {}},
        {"every figure moves, the order with them", everyFigureMoves, {}},
        {"again", everyFigureMoves, {}},
        {"a process ends, another starts, the figures move",
         [&] {
             everyFigureMoves();
             ended.insert(203);
             std::filesystem::remove_all(machine.env.procRoot() / "203");
             machine.addProcess(300, 15'000, "newcomer", 7000);
         },
         {"processRow:300"}},
        {"and again, with nothing new", everyFigureMoves, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        heard.clear();
        step.change();
        readAgain(harness);
        std::vector<ormelin::test::SentEvent> others;
        for (const auto& event : heard) {
            if (!ofRows(event.object, step.came))
                others.push_back(event);
        }
        // Before, each reading renamed rows, their labels and their Quit buttons: dozens.
        EXPECT_LE(others.size(), 3u) << heard.size() << " events in all:\n"
                                     << ormelin::test::describeEvents(heard).toStdString();
        std::cout << step.what << ": " << heard.size() << " events, " << others.size()
                  << " outside the rows that came or went\n" << ormelin::test::describeEvents(others).toStdString() << "\n";
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The overview, with the keyboard on its "See all" and a reading every two seconds: what did
// not change sends nothing, and what did is heard once, by the control that shows it; no
// card is made again.
TEST_F(ProcessTableEvents, TheOverviewSendsOnlyWhatChanged)
{
    ScreenHarness harness(machine.env.environment());
    ASSERT_TRUE(harness.loaded());
    auto& driver = harness.driver();
    ormelin::test::Keyboard keys(harness);
    ASSERT_TRUE(test::inspectTuneUp(harness));
    ASSERT_TRUE(driver.waitFor("tuneUpPreviewRow:101"));
    harness.screen()->forceActiveFocus();
    ASSERT_TRUE(keys.tabInto("tuneUpSeeAllProcesses"));
    ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
    // The inspection's end is said once the window is quiet: heard before the readings.
    const auto places = harness.window()->findChildren<ui::AnnouncementSlot*>();
    ASSERT_TRUE(driver.waitUntil([&] {
        return std::any_of(places.begin(), places.end(), [](const auto* slot) { return !slot->text().isEmpty(); });
    }));

    ormelin::test::AccessibilityEventLog log;
    ASSERT_TRUE(log.works());
    int round = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        // The events the change may send: a name changed on each row or text that shows
        // something that changed (the memory ring and its words, the RAM cell; the three rows
        // and the Top processes line, which names the heaviest with its size).
        std::size_t most;
    };
    const Step steps[] = {
        {"read again, nothing changed", [] {}, 0},
        {"the three heaviest grow, in the same order",
         [&] {
             ++round;
             machine.addProcess(101, 200'000 + 9'000 * std::uint64_t(round), "Web Content", 5001);
             machine.addProcess(102, 120'000 + 9'000 * std::uint64_t(round), "mail-sync", 5002);
             machine.addProcess(103, 40'000 + 9'000 * std::uint64_t(round), "indexer", 5003);
         },
         4},
        {"memory used grows", [&] { machine.setMemory(16ull << 20, 11ull << 20); }, 4},
        {"read again, nothing changed", [] {}, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        log.heard.clear();
        step.change();
        readAgain(harness);
        // The Disk cell shows the real home volume, which other programs fill and empty.
        std::vector<ormelin::test::SentEvent> heard;
        std::copy_if(log.heard.begin(), log.heard.end(), std::back_inserter(heard),
                     [](const ormelin::test::SentEvent& event) { return !event.where.endsWith(QStringLiteral("tuneUpStatCell:Disk")); });
        // Before, each reading made the three cells and the three rows again: 19 to 38.
        EXPECT_LE(heard.size(), step.most) << ormelin::test::describeEvents(heard).toStdString();
        std::cout << step.what << ": " << heard.size() << " events\n" << ormelin::test::describeEvents(heard).toStdString() << "\n";
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace ormelin::screens::tuneup
