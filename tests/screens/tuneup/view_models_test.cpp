// The Tune Up view models over a real coordinator reading a fixture machine: pages and the
// live timer, the overview's faces, the process table's order and quits, launch-agent and
// login-item toggles, maintenance rows.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QPromise>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include "platform/file_system.h"
#include "screens/tuneup/launch_agents_view_model.h"
#include "screens/tuneup/login_items_view_model.h"
#include "screens/tuneup/maintenance_tasks_view_model.h"
#include "screens/tuneup/performance_overview_view_model.h"
#include "screens/tuneup/performance_view_model.h"
#include "screens/tuneup/process_list_view_model.h"
#include "screens/tuneup/section_presentation.h"
#include "system/login_items_scanner.h"
#include "support/fake_program.h"
#include "support/systemd_fixture.h"
#include "tune_up_fixture.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <utility>

namespace ormelin::screens::tuneup {
namespace {

using namespace std::chrono_literals;
using system::PerformanceCoordinator;

// Each test gets a fresh coordinator that reads the fixture machine's environment. The machine
// member is built first, since the coordinator is made from it in SetUp.
class TuneUpViewModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The coordinator reads /proc and the agent folders through the fixture environment, not
        // through the real system.
        coordinator = std::make_unique<PerformanceCoordinator>(machine.env.environment());
        // With a 1 ms delay, the refresh that follows a memory relief lands almost at once, which
        // the free-RAM test waits for.
        coordinator->setReliefRefreshDelay(1ms);
        // Maintenance tasks return fixed text instead of running real commands. One test swaps in
        // a runner that waits on a promise.
        coordinator->setMaintenanceRunner([](system::MaintenanceTaskKind) -> QCoro::Task<QString> {
            co_return QStringLiteral("Volume verified.");
        });
    }
    // The coordinator is destroyed before waiting on Qt's global pool, so no pooled reading is
    // still running when the fixture's members go.
    void TearDown() override
    {
        coordinator.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    void inspect()
    {
        // Starts a full inspection, then waits up to ten seconds for it to end. A state that is
        // not ready fails, showing the coordinator's error message.
        coordinator->startScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isInspecting(); }, 10'000));
        ASSERT_TRUE(coordinator->state().isReady()) << coordinator->errorMessage().toStdString();
    }
    // One live refresh, waited for.
    void refreshLive()
    {
        // Records the history length first, so growth can be seen after a single tick.
        const auto before = coordinator->memoryHistory().size();
        // Runs the timer's tick by hand, without starting the timer.
        PerformanceCoordinator::liveRefreshTick(coordinator.get());
        // The wait also ends once the history holds 30 samples, the size at which it no longer
        // looks for growth.
        ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->memoryHistory().size() > before ||
                                                 coordinator->memoryHistory().size() == 30; }, 10'000));
    }

    test::TuneUpMachine machine;
    std::unique_ptr<PerformanceCoordinator> coordinator;
};

template <typename Role>
QVariant at(QAbstractItemModel* model, int row, Role role)
{
    // Reads column 0 only, since these list models have a single column. The role enum is cast to
    // int for the model call.
    return model->data(model->index(row, 0), int(role));
}

// The first row whose role has the value, or -1.
template <typename Role>
int rowWhere(QAbstractItemModel* model, Role role, const QVariant& value)
{
    // A linear scan from the top, so the first match wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (at(model, row, role) == value)
            return row;
    }
    return -1;
}

// --- the module root ---

TEST_F(TuneUpViewModels, PageAndBackButtonFollowTheSection)
{
    PerformanceViewModel root;
    root.setCoordinator(coordinator.get());
    // The spy counts page changes, to show that opening a section and going back each emit once.
    QSignalSpy pages(&root, &PerformanceViewModel::pageChanged);
    // A new root starts on the overview, with no back button.
    EXPECT_EQ(root.page(), PerformanceViewModel::Page::Overview);
    EXPECT_EQ(root.pageName(), "PerformanceOverviewView");
    EXPECT_FALSE(root.showsBackButton());

    // Opening a section changes the page name that the view loads, and shows the back button.
    root.openSection(PerformanceCoordinator::PerformanceSection::loginItems);
    EXPECT_EQ(root.pageName(), "LoginItemsView");
    EXPECT_TRUE(root.showsBackButton());
    root.goBack();
    EXPECT_EQ(root.pageName(), "PerformanceOverviewView");
    EXPECT_FALSE(root.showsBackButton());
    // Two changes: one to LoginItemsView and one back to the overview.
    EXPECT_EQ(pages.count(), 2);

    // The section lives in the coordinator: a new root shows it again.
    coordinator->setSelectedSection(PerformanceCoordinator::PerformanceSection::maintenance);
    // A second root reads the selected section from the coordinator when it is attached, so it
    // opens on Maintenance with no call of its own.
    PerformanceViewModel again;
    again.setCoordinator(coordinator.get());
    EXPECT_EQ(again.pageName(), "MaintenanceTasksView");
}

// Counts the active QTimer children of the coordinator, so a second live timer started by mistake
// would show up.
int timersOf(const PerformanceCoordinator& coordinator)
{
    int active = 0;
    for (auto* timer : coordinator.findChildren<QTimer*>())
        active += timer->isActive() ? 1 : 0;
    return active;
}

TEST_F(TuneUpViewModels, ShownStartsOneTwoSecondTimerAndHiddenStopsIt)
{
    {
        PerformanceViewModel root;
        root.setCoordinator(coordinator.get());
        // Showing the root starts the coordinator's memory timer.
        root.shown();
        // A QPointer goes null when the timer object is destroyed, which lets the test see the
        // timer released later.
        QPointer<QTimer> timer = coordinator->memoryTimer();
        ASSERT_TRUE(timer);
        // The live timer repeats every 2000 ms.
        EXPECT_EQ(timer->interval(), 2000);
        EXPECT_FALSE(timer->isSingleShot());
        EXPECT_TRUE(timer->isActive());

        // Showing the root twice, and showing a second root on the same coordinator, must not
        // start a second timer.
        root.shown();  // shown again without a hide
        PerformanceViewModel second;
        second.setCoordinator(coordinator.get());
        second.shown();
        EXPECT_EQ(coordinator->memoryTimer(), timer) << "still the one timer";
        EXPECT_EQ(timersOf(*coordinator), 1);

        // One hidden call, from either root, stops and clears the coordinator's single timer,
        // although the second root is still shown.
        root.hidden();
        EXPECT_FALSE(coordinator->memoryTimer());
        EXPECT_EQ(timersOf(*coordinator), 0);
        // Destruction may come later in the event loop, so the test waits for the pointer to empty
        // rather than checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !timer; }, 10'000)) << "released";
        // Hiding when no timer is left must be harmless.
        second.hidden();  // nothing left to stop
    }
    // A root that goes away while shown stops its timer too.
    {
        // The root is destroyed at the end of this block while still shown, and its destruction
        // stops the timer just as hidden does.
        PerformanceViewModel root;
        root.setCoordinator(coordinator.get());
        root.shown();
        EXPECT_TRUE(coordinator->memoryTimer());
    }
    EXPECT_FALSE(coordinator->memoryTimer());
}

TEST_F(TuneUpViewModels, TheTimerRefreshesOnlyWhileShownAndOnlyWithASnapshot)
{
    PerformanceViewModel root;
    root.setCoordinator(coordinator.get());
    // A 20 ms interval keeps the waits short; the interval in use would otherwise be 2000 ms.
    root.setLiveRefreshInterval(20ms);
    root.shown();
    // 120 ms is six 20 ms intervals, and not one of them may read anything, because there is no
    // snapshot yet.
    QTest::qWait(120);  // nothing is to happen: six intervals of the timer
    EXPECT_TRUE(coordinator->memoryHistory().empty()) << "no snapshot yet: nothing is read";

    inspect();
    // Once a snapshot exists, the timer's ticks add samples; three samples show it is refreshing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->memoryHistory().size() >= 3; }, 10'000));
    root.hidden();
    // Waits for readings already handed to the pool, then for their results to land, before
    // counting the samples.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);  // the refresh that was under way lands
    // From here on the count must stay fixed, since the root is hidden.
    const auto samples = coordinator->memoryHistory().size();
    // 150 ms covers seven 20 ms intervals, so one leftover tick would change the count.
    QTest::qWait(150);  // nothing more is to happen: several intervals of the timer
    EXPECT_EQ(coordinator->memoryHistory().size(), samples) << "hidden: no more refreshes";
}

// --- the overview ---

TEST_F(TuneUpViewModels, OverviewWithoutSnapshotShowsProgressThenTheSnapshotFace)
{
    PerformanceOverviewViewModel overview;
    overview.setCoordinator(coordinator.get());
    EXPECT_FALSE(overview.hasSnapshot());
    EXPECT_FALSE(overview.isInspecting());
    // -1 is the context value while there is no snapshot; afterwards it is the fraction of RAM
    // used.
    EXPECT_DOUBLE_EQ(overview.contextValue(), -1);
    EXPECT_EQ(overview.screenContext().value("title"), "Performance overview");
    EXPECT_TRUE(overview.statCells().isEmpty());

    // Each presentation change made while inspecting records the stage text and fraction. This
    // shows the progress a view would draw.
    std::vector<std::pair<QString, double>> progress;
    QObject::connect(&overview, &PerformanceOverviewViewModel::presentationChanged, [&] {
        if (overview.isInspecting())
            progress.emplace_back(overview.progressStage(), overview.progressFraction());
    });
    // The memory reading is held back until the second press, so that press finds the
    // inspection running (an inspection whose readings are all done at once ends within
    // the first press).
    QSemaphore release;
    // exchange turns the flag off on first use, so only the first memory reading blocks, and the
    // retry or later refreshes do not.
    std::atomic<bool> hold{true};
    // The hook runs with each reading's name. The semaphore blocks the thread doing the memory
    // reading until the test releases it.
    coordinator->setReadingHook([&](std::string_view reading) {
        if (reading == "memory" && hold.exchange(false))
            release.acquire();
    });
    overview.inspect();
    // Records whether the inspection is running while the reading is still held back.
    const bool running = overview.isInspecting();
    overview.inspect();  // a second press while one runs changes nothing
    // The release comes before the assert, so a failed assert cannot leave the reading thread
    // blocked. If it did, the pool wait in TearDown would never end.
    release.release();
    ASSERT_TRUE(running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview.hasSnapshot(); }, 10'000));
    // Clears the hook, so later readings in this test run freely.
    coordinator->setReadingHook({});
    ASSERT_FALSE(progress.empty()) << "the inspection's stage is shown while it runs";
    // Progress starts at "Starting…" and, with memory last held, ends at "Reading memory…" with a
    // fraction above zero.
    EXPECT_EQ(progress.front().first, "Starting…");
    EXPECT_EQ(progress.back().first, "Reading memory…");
    EXPECT_GT(progress.back().second, 0.0);

    // 10 GB used of 16 GB is 0.625, shown rounded to 63%.
    EXPECT_EQ(overview.percentTextValue(), "63%");  // 10 of 16 GB
    EXPECT_EQ(overview.usedOfTotalTextValue(), "10 GB of 16 GB");
    // The fixture's swap is 2048 kB total with 1024 kB free, so 1024 kB is used, shown as 1 MB.
    EXPECT_EQ(overview.swapTextValue(), "Swap 1 MB");
    EXPECT_DOUBLE_EQ(overview.ringFillValue(), 0.625);
    EXPECT_DOUBLE_EQ(overview.contextValue(), 0.625);
    EXPECT_EQ(overview.screenContext().value("title"), "Performance · 63% RAM used");
    EXPECT_EQ(overview.askTitle(), "Performance snapshot");

    ASSERT_EQ(overview.statCells().size(), 3);
    const auto ram = overview.statCells()[0];
    EXPECT_EQ(ram.label, "RAM");
    EXPECT_EQ(ram.value, "63%");
    // The RAM cell's history holds the single sample from the inspection.
    EXPECT_EQ(ram.history, QList<double>{0.625});
    // The fixture's /proc/stat lists cpu0 and cpu1, hence "2 cores".
    EXPECT_EQ(overview.statCells()[1].detail, "2 cores");

    // Four fixture processes are sorted by size (200,000, 120,000, 40,000 and 1,000 pages), so
    // "tiny" falls outside the preview.
    ASSERT_EQ(overview.previewRows().size(), 3) << "the first three only";
    EXPECT_EQ(overview.previewRows()[0].name, "Web Content");
    EXPECT_EQ(overview.previewRows()[2].name, "indexer");

    ASSERT_EQ(overview.sectionRows().size(), 4);
    // "Top: " is 5 characters, then 1 for the opening quote, 11 for "Web Content", 1 for the
    // closing quote and 1 for the space: 19 in all. Only this prefix is checked, leaving out the
    // size.
    EXPECT_EQ(overview.sectionRows()[0].subtitle.left(19), "Top: \u201CWeb Content\u201D ");
    EXPECT_EQ(overview.sectionRows()[1].subtitle, "1 item at login")
        << "the agent that runs at load; the program itself is listed, but off";
    // The four agents are sync, odd, helper and daemon. Only com.example.odd, whose program lies
    // in /opt, is suspicious.
    EXPECT_EQ(overview.sectionRows()[2].subtitle, "4 total · 1 suspicious");
    EXPECT_EQ(overview.sectionRows()[3].action, "Open");

    // Opening a row's section sets the coordinator's selected section, which the root page
    // follows.
    overview.openSection(overview.sectionRows()[2].section);
    EXPECT_EQ(coordinator->selectedSection(), PerformanceCoordinator::PerformanceSection::launchAgents);
}

TEST_F(TuneUpViewModels, AFailedInspectionShowsItsErrorAndInspectTriesAgain)
{
    // A /proc/stat the CPU reader cannot parse makes the whole inspection fail.
    machine.env.addProc({"stat", ormelin::test::Text{"cpu broken\n"}});  // the CPU cannot be read
    PerformanceOverviewViewModel overview;
    overview.setCoordinator(coordinator.get());
    overview.inspect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isInspecting(); }, 10'000));
    EXPECT_FALSE(overview.hasSnapshot());
    EXPECT_FALSE(overview.isInspecting());
    // The failure leaves no snapshot, and the overview shows a message instead.
    EXPECT_FALSE(overview.failureMessage().isEmpty());

    // With the counters readable again and 4 of 16 GB used, a second inspect succeeds and clears
    // the message. 4 of 16 is 25%.
    machine.env.addProc({"stat", ormelin::test::Text{"cpu 1 0 1 8\ncpu0 1 0 1 8\n"}});
    machine.setMemory(16ull << 20, 4ull << 20);
    overview.inspect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overview.hasSnapshot(); }, 10'000));
    EXPECT_TRUE(overview.failureMessage().isEmpty());
    EXPECT_EQ(overview.percentTextValue(), "25%");
}

TEST_F(TuneUpViewModels, TheAdvisorHearsOfMemoryChangesOnlyAndRowsStayPut)
{
    PerformanceOverviewViewModel overview;
    overview.setCoordinator(coordinator.get());
    inspect();
    // The spies start after the inspection, so only changes made by live refreshes are counted.
    QSignalSpy context(&overview, &PerformanceOverviewViewModel::contextValueChanged);
    QSignalSpy sections(&overview, &PerformanceOverviewViewModel::sectionRowsChanged);
    QSignalSpy cells(&overview, &PerformanceOverviewViewModel::statCellsChanged);

    // Only the CPU counters change, so the memory fraction stays at 0.625.
    machine.env.addProc({"stat", ormelin::test::Text{"cpu 300 0 300 1000\ncpu0 1 0 1 1\n"}});
    refreshLive();
    // The context signal fires only when the memory fraction changes, not on every refresh.
    EXPECT_EQ(context.count(), 0) << "only the CPU changed";
    EXPECT_EQ(cells.count() > 0, true) << "the strip follows every reading";

    // 12 of 16 GB makes the context value 0.75 and changes the title to 75%.
    machine.setMemory(16ull << 20, 12ull << 20);
    refreshLive();
    EXPECT_EQ(context.count(), 1);
    EXPECT_DOUBLE_EQ(overview.contextValue(), 0.75);
    EXPECT_EQ(overview.screenContext().value("title"), "Performance · 75% RAM used");
    // Live readings refresh the stat strip, but the section rows are built from the inspection and
    // stay as they were.
    EXPECT_EQ(sections.count(), 0) << "the rows do not change with live readings";
}

TEST_F(TuneUpViewModels, FreeUpRamReliefThenARefresh)
{
    PerformanceOverviewViewModel overview;
    overview.setCoordinator(coordinator.get());
    int reliefs = 0;
    overview.setMemoryRelief([&] { ++reliefs; });
    inspect();
    overview.freeUpRAM();
    overview.freeUpRAM();
    // Each press runs the relief, even while an earlier refresh may still be pending.
    EXPECT_EQ(reliefs, 2) << "once per press";
    // Two samples are the inspection's and the refresh that follows a relief after the 1 ms delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->memoryHistory().size() >= 2; }, 10'000));
}

// --- processes ---

TEST(ProcessSort, NameAsTextIdAndSizeAsNumbersEitherWay)
{
    // The names differ only in case, and the sizes include a tie at 70 bytes and one above 4 GiB,
    // which overflows a 32-bit count.
    const std::vector<system::ProcessInfoItem> processes{{.id = 100, .name = "beta", .rssBytes = 5},
                                                         {.id = 99, .name = "Alpha", .rssBytes = 5'000'000'000},
                                                         {.id = 1000, .name = "alpha", .rssBytes = 70},
                                                         {.id = 20, .name = "Zed", .rssBytes = 70}};
    using Key = ProcessOrder::Key;
    struct Case {
        Key key;
        Qt::SortOrder order;
        std::vector<int> pids;
    } cases[] = {
        {Key::Pid, Qt::AscendingOrder, {20, 99, 100, 1000}},         // 100 after 99: numbers
        {Key::Pid, Qt::DescendingOrder, {1000, 100, 99, 20}},
        {Key::Rss, Qt::DescendingOrder, {99, 1000, 20, 100}},        // ties by id, reversed too
        {Key::Rss, Qt::AscendingOrder, {100, 20, 1000, 99}},
        {Key::Name, Qt::AscendingOrder, {99, 1000, 100, 20}},        // Alpha, alpha, beta, Zed
        {Key::Name, Qt::DescendingOrder, {20, 100, 1000, 99}},
    };
    // One ProcessOrder serves every case, since each sortBy sets both key and direction.
    ProcessOrder order;
    for (const auto& c : cases) {
        // The trace number is the key times ten plus the direction, enough to tell the six cases
        // apart.
        SCOPED_TRACE(int(c.key) * 10 + int(c.order));
        order.sortBy(c.key, c.order);
        std::vector<int> pids;
        for (const auto& process : order.sorted(processes))
            pids.push_back(process.id);
        EXPECT_EQ(pids, c.pids);
    }
}

TEST_F(TuneUpViewModels, ProcessTableStartsByRssAndAHeaderClickSortsThenReverses)
{
    ProcessListViewModel table;
    // The tester checks every model signal and row count against Qt's rules, and aborts at the
    // first breach.
    QAbstractItemModelTester tester(table.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.setCoordinator(coordinator.get());
    // Before any snapshot, the table has no rows.
    EXPECT_EQ(table.rows()->rowCount(), 0) << "no snapshot: an empty table";
    inspect();
    ASSERT_EQ(table.rows()->rowCount(), 4);
    // The table starts sorted by resident size, largest first, so Web Content is on top.
    EXPECT_EQ(table.sortKey(), ProcessOrder::Key::Rss);
    EXPECT_FALSE(table.sortAscending());
    EXPECT_EQ(at(table.rows(), 0, ProcessRole::name), "Web Content");

    // A click on a new column sorts it ascending: 99, then 101.
    table.sortBy(ProcessOrder::Key::Pid);
    EXPECT_TRUE(table.sortAscending());
    EXPECT_EQ(at(table.rows(), 0, ProcessRole::pid), 99);
    EXPECT_EQ(at(table.rows(), 1, ProcessRole::pid), 101);
    // A second click on the same column reverses it, putting 103 on top.
    table.sortBy(ProcessOrder::Key::Pid);
    EXPECT_FALSE(table.sortAscending());
    EXPECT_EQ(at(table.rows(), 0, ProcessRole::pid), 103);
    // Switching back to Rss starts ascending again, so the smallest process, tiny, comes first.
    table.sortBy(ProcessOrder::Key::Rss);
    EXPECT_TRUE(table.sortAscending()) << "a new column starts ascending";
    EXPECT_EQ(at(table.rows(), 0, ProcessRole::name), "tiny");

    // A live refresh leaves the rows alone.
    QSignalSpy resets(table.rows(), &QAbstractItemModel::modelReset);
    // A live refresh must not reset the model, which would make a view lose its scroll position
    // and selection.
    refreshLive();
    EXPECT_EQ(resets.count(), 0);
}

// What a view of the process table is told, a line per signal, each row by its process id:
// "-103" removed, "+104@2" inserted at row 2, "102>0" moved to row 0, "102: rssText" the
// roles that changed; "reset" and "layout" for a table told to read everything again.
class TableSignals {
public:
    // Records every structural and data signal, naming rows by process id, so a test compares the
    // exact sequence a view would receive.
    explicit TableSignals(QAbstractItemModel* model) : model_(model)
    {
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { heard_ << "reset"; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [this] { heard_ << "layout"; });
        // Removals are heard before the rows go, while the removed row's pid can still be read.
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, [this](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                heard_ << "-" + pidAt(row);
        });
        // Insertions are heard after the rows exist, so the new pid is read at its final row.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                heard_ << "+" + pidAt(row) + "@" + QString::number(row);
        });
        // For a move down, Qt's destination counts the moved row too, so the row lands one above
        // it. For example, moving row 0 with destination 2 ends at row 1.
        QObject::connect(model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                             const int now = destination > first ? destination - 1 : destination;
                             heard_ << pidAt(now) + ">" + QString::number(now);
                         });
        // Role names are sorted, so the text does not depend on the order in which the model lists
        // changed roles. An empty role list means every role changed.
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                             QStringList names;
                             for (int role : roles)
                                 names << QString::fromLatin1(model_->roleNames().value(role));
                             names.sort();
                             for (int row = top.row(); row <= bottom.row(); ++row)
                                 heard_ << pidAt(row) + ": " + (roles.isEmpty() ? "every role" : names.join(' '));
                         });
    }
    // Returns what was heard since the last take and starts a new list.
    QStringList take() { return std::exchange(heard_, {}); }

private:
    // Reads the row's pid as text, so it can go straight into the recorded lines.
    QString pidAt(int row) const { return at(model_, row, ProcessRole::pid).toString(); }

    QAbstractItemModel* model_;
    QStringList heard_;
};

// The table is read again every two seconds: a process stays one row (it moves with the
// order), one that ends or starts is removed or inserted, and only the roles that changed
// are reported, so nothing that did not change is told to the view again.
TEST_F(TuneUpViewModels, AReadingOfTheProcessesReportsOnlyWhatChanged)
{
    ProcessListViewModel table;
    QAbstractItemModelTester tester(table.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.setCoordinator(coordinator.get());
    inspect();
    // The recorder is attached after the inspection, so the first fill of the table is not
    // counted.
    TableSignals heard(table.rows());
    auto pids = [&] {
        QStringList shown;
        for (int row = 0; row < table.rows()->rowCount(); ++row)
            shown << at(table.rows(), row, ProcessRole::pid).toString();
        return shown.join(' ');
    };
    // Sorted by size, largest first: 200,000, 120,000, 40,000 and 1,000 pages.
    ASSERT_EQ(pids(), "101 102 103 99");

    // Each step changes something, re-reads, and then gives the signals expected and the pid order
    // that should follow.
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList heard;
        const char* order;
    };
    const Step steps[] = {
        {"read again, nothing changed", [] {}, {}, "101 102 103 99"},
        {"a size moves within the figure shown", [&] { machine.addProcess(101, 200'001, "Web Content", 5001); }, {},
         "101 102 103 99"},
        // One row moves for two that cross: here Web Content steps down.
        {"mail-sync grows past Web Content", [&] { machine.addProcess(102, 500'000, "mail-sync", 5002); },
         {"101>1", "102: rssText"}, "102 101 103 99"},
        {"indexer ends, a process starts",
         [&] {
             // Removing the pid's folder makes the process vanish from the fixture /proc.
             std::filesystem::remove_all(machine.env.procRoot() / "103");
             // At 50,000 pages the new process sits between Web Content and tiny, at row 2.
             machine.addProcess(104, 50'000, "builder", 5005);
         },
         {"-103", "+104@2"}, "102 101 104 99"},
        {"an id taken over by a new process", [&] { machine.addProcess(99, 1'000, "newcomer", 9999); },
         {"-99", "+99@3"}, "102 101 104 99"},
        {"two sizes cross, one row moves", [&] { machine.addProcess(104, 300'000, "builder", 5005); },
         {"101>2", "104: rssText"}, "102 104 101 99"},
        // A new order moves the rows, as few as it can; nothing in them changes.
        {"sorted by name", [&] { table.sortBy(ProcessOrder::Key::Name); }, {"102>1", "101>3"}, "104 102 99 101"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Each change is made to the fixture before a single live refresh reads it back.
        step.change();
        refreshLive();
        EXPECT_EQ(heard.take().join(" | ").toStdString(), step.heard.join(" | ").toStdString());
        EXPECT_EQ(pids(), step.order);
    }
}

TEST_F(TuneUpViewModels, QuitAsksFirstAndCancelSendsNothing)
{
    ProcessListViewModel table;
    table.setCoordinator(coordinator.get());
    inspect();
    // Asking to quit opens a pending confirmation that names the process. Nothing is sent yet.
    table.requestQuit(101);
    ASSERT_TRUE(table.prompt()->pending());
    EXPECT_EQ(table.prompt()->title(), "Quit \u201CWeb Content\u201D?");
    EXPECT_EQ(table.prompt()->message(), "pid 101");
    table.prompt()->cancel();
    EXPECT_FALSE(table.prompt()->pending());
    // A pid that is not in the table opens no prompt.
    table.requestQuit(4242);
    EXPECT_FALSE(table.prompt()->pending()) << "not a row of the table";
    // Confirming with nothing pending must do nothing, and must not throw.
    table.prompt()->confirm();  // nothing pending: nothing happens
}

TEST_F(TuneUpViewModels, QuitEndsTheListedChildAndTheRowGoes)
{
    // A real child process waits to be signalled. Its guard kills and reaps it if the test ends
    // early.
    test::TestChild started;
    const pid_t child = started.pid();
    ASSERT_GT(child, 0);
    // At 900,000 pages the child's fixture entry heads the table, so the quit can be checked on
    // row 0.
    machine.addProcess(child, 900'000, "child", 777);  // the largest of the list
    ProcessListViewModel table;
    table.setCoordinator(coordinator.get());
    inspect();
    ASSERT_EQ(at(table.rows(), 0, ProcessRole::pid), int(child));

    table.requestQuit(child);
    // The process ends and leaves the fixture /proc, as it leaves the real one.
    table.prompt()->confirmAlternative();
    EXPECT_EQ(started.signalThatEnded(), SIGKILL);
    // The fixture /proc entry must be removed by hand, because the fixture does not follow the
    // real process.
    std::filesystem::remove_all(machine.env.procRoot() / std::to_string(child));
    coordinator->startScan();
    // The wait checks that the table is back to four rows and the rescan has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.rows()->rowCount() == 4 && !coordinator->isInspecting(); }, 10'000));
    EXPECT_NE(at(table.rows(), 0, ProcessRole::pid), int(child));
    EXPECT_TRUE(table.quitError().isEmpty());
}

// Fails like a kill() refused for lack of permission, returning -1 with errno EPERM. The quit
// reports this as "Not your process.".
int failingSender(pid_t, int)
{
    errno = EPERM;
    return -1;
}

TEST_F(TuneUpViewModels, AFailedQuitShowsItsMessage)
{
    // Quits go through this sender instead of the real signal call.
    coordinator->setSignalSender(&failingSender);
    ProcessListViewModel table;
    table.setCoordinator(coordinator.get());
    inspect();
    table.requestQuit(102);
    table.prompt()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table.quitError().isEmpty(); }, 10'000));
    EXPECT_EQ(table.quitError(), "Could not quit \u201Cmail-sync\u201D: Not your process.");
    // After a failed quit, every row stays listed.
    EXPECT_EQ(table.rows()->rowCount(), 4) << "the list stays";
    // Dismissing the error clears the text the view shows.
    table.dismissQuitError();
    EXPECT_TRUE(table.quitError().isEmpty());
}

TEST_F(TuneUpViewModels, AProcessThatIsNoLongerTheListedOneIsLeftAlone)
{
    test::TestChild started;
    const pid_t child = started.pid();
    ASSERT_GT(child, 0);
    // The fixture gives the child's pid a start time of 777.
    machine.addProcess(child, 900'000, "child", 777);
    ProcessListViewModel table;
    table.setCoordinator(coordinator.get());
    inspect();
    ASSERT_GE(rowWhere(table.rows(), ProcessRole::pid, int(child)), 0);
    // The listed process ended and its id now names another process, started later.
    machine.addProcess(child, 10, "newcomer", 999);
    // The quit is asked for after the fixture changed, so the check made at confirm time sees the
    // new start time, 999.
    table.requestQuit(child);
    table.prompt()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table.quitError().isEmpty(); }, 10'000));
    // The coordinator compares the listed process with the one now under that id. When they
    // differ, it sends nothing and reports the process as gone.
    EXPECT_EQ(table.quitError(), "Could not quit \u201Cchild\u201D: Process no longer running.");
    // Newcomer has only 10 pages, so after the re-read it is the table's last row.
    EXPECT_EQ(at(table.rows(), table.rows()->rowCount() - 1, ProcessRole::name), "newcomer") << "the list was re-read";
    // Had the quit's SIGTERM gone out, it would have ended the child before this SIGKILL.
    ::kill(child, SIGKILL);
    // The child ending by SIGKILL shows the earlier SIGTERM never reached it.
    EXPECT_EQ(started.signalThatEnded(), SIGKILL) << "no signal reached the process";
}

// --- launch agents ---

TEST_F(TuneUpViewModels, LaunchAgentRowsAndAFolderThatCannotBeWritten)
{
    LaunchAgentsViewModel agents;
    QAbstractItemModelTester tester(agents.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto lockedFolder = machine.globalAgents;
    // Every folder counts as writable except the global agents' folder, so only the helper's row
    // is locked.
    agents.setFolderCheck([&](const std::filesystem::path& plist) { return plist.parent_path() != lockedFolder; });
    agents.setCoordinator(coordinator.get());
    EXPECT_EQ(agents.rows()->rowCount(), 0);
    EXPECT_EQ(agents.suspiciousBadge(), "");
    inspect();

    // Four agents are listed: two in the user's folder, one global agent and one daemon.
    ASSERT_EQ(agents.rows()->rowCount(), 4);
    EXPECT_EQ(agents.suspiciousCount(), 1);
    EXPECT_EQ(agents.suspiciousBadge(), "1 suspicious");
    // The suspicious agent sorts first. It was disabled, its plist ending in .disabled, so its
    // button offers Enable.
    EXPECT_EQ(at(agents.rows(), 0, LaunchAgentRole::label), "com.example.odd") << "suspicious first";
    EXPECT_EQ(at(agents.rows(), 0, LaunchAgentRole::buttonTitle), "Enable");
    EXPECT_EQ(at(agents.rows(), 0, LaunchAgentRole::tooltip), "Restore filename and re-enable on next login.");
    // A screen reader hears "suspicious" first, as the dot says it to the eye.
    for (int row = 0; row < agents.rows()->rowCount(); ++row) {
        const QString description = at(agents.rows(), row, LaunchAgentRole::description).toString();
        SCOPED_TRACE(description.toStdString());
        EXPECT_EQ(description.startsWith("suspicious, "), row == 0);
        EXPECT_TRUE(description.contains(at(agents.rows(), row, LaunchAgentRole::scopeBadge).toString()));
        EXPECT_TRUE(description.endsWith(at(agents.rows(), row, LaunchAgentRole::plistPath).toString()));
    }
    EXPECT_TRUE(at(agents.rows(), 0, LaunchAgentRole::description).toString().startsWith("suspicious, user, disabled. "));

    // Found by label, since the rows' order puts suspicious items first.
    const int global = rowWhere(agents.rows(), LaunchAgentRole::label, "org.example.helper");
    ASSERT_GE(global, 0);
    // A locked folder disables the button.
    EXPECT_FALSE(at(agents.rows(), global, LaunchAgentRole::buttonEnabled).toBool());
    // Toggling a row whose button is disabled must leave its file where it is.
    agents.toggle(global);
    EXPECT_TRUE(platform::exists(machine.globalAgents / "org.example.helper.plist")) << "a disabled button does nothing";
}

TEST_F(TuneUpViewModels, ToggleRenamesThePlistAndAFailedToggleSaysWhy)
{
    LaunchAgentsViewModel agents;
    agents.setCoordinator(coordinator.get());
    inspect();
    const int sync = rowWhere(agents.rows(), LaunchAgentRole::label, "com.example.sync");
    ASSERT_GE(sync, 0);
    // For a property list, toggling renames the file at once, as the check right after the call
    // shows.
    agents.toggle(sync);
    EXPECT_TRUE(platform::exists(machine.agents / "com.example.sync.plist.disabled"));
    EXPECT_TRUE(agents.toggleError().isEmpty());
    // The row itself changes only after the agents are read again, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int row = rowWhere(agents.rows(), LaunchAgentRole::label, "com.example.sync");
        return row >= 0 && at(agents.rows(), row, LaunchAgentRole::isDisabled).toBool();
    }, 10'000));

    // The file went away behind the list's back: the toggle fails and says so.
    std::filesystem::remove(machine.daemons / "org.example.daemon.plist");
    agents.toggle(rowWhere(agents.rows(), LaunchAgentRole::label, "org.example.daemon"));
    // A missing file is reported before the call returns. The message quotes the label.
    EXPECT_EQ(agents.toggleError(), "Could not change \u201Corg.example.daemon\u201D: Launch agent plist not found.");
    agents.dismissToggleError();
    EXPECT_TRUE(agents.toggleError().isEmpty());
}

TEST_F(TuneUpViewModels, UnitsAreSwitchedBySystemctlAndAFailureShowsItsMessage)
{
    // Sets up systemd unit files in the fixture environment. These add rows such as syncd.service,
    // quiet.service and local-only.service.
    ormelin::test::SystemdMachine units(machine.env);
    const auto bin = machine.env.base() / "bin";
    // A fake systemctl goes into bin, and the coordinator's runner looks programs up only in bin.
    units.writeSystemctl(bin);
    coordinator->setSystemctl(platform::Systemctl(machine.env.environment(), platform::ChildProcessRunner({bin})));
    LaunchAgentsViewModel agents;
    QAbstractItemModelTester tester(agents.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    agents.setCoordinator(coordinator.get());
    inspect();

    const int syncd = rowWhere(agents.rows(), LaunchAgentRole::label, "syncd.service");
    ASSERT_GE(syncd, 0);
    // An enabled user unit offers Disable and names the systemctl command in its tooltip.
    EXPECT_EQ(at(agents.rows(), syncd, LaunchAgentRole::buttonTitle), "Disable");
    EXPECT_EQ(at(agents.rows(), syncd, LaunchAgentRole::tooltip), "Runs systemctl --user disable.");
    EXPECT_EQ(at(agents.rows(), syncd, LaunchAgentRole::stateBadge), "");
    // The toggle runs the fake systemctl, then re-reads the unit's links to update the row.
    agents.toggle(syncd);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const int row = rowWhere(agents.rows(), LaunchAgentRole::label, "syncd.service");
        return row >= 0 && at(agents.rows(), row, LaunchAgentRole::isDisabled).toBool();
    }, 10'000)) << "the row follows the links read back";
    // The fake records its arguments one per line. "--" ends the options, so the unit name can
    // never be taken as an option.
    EXPECT_EQ(ormelin::test::readText(bin / "systemctl.args"), "--user\ndisable\n--\nsyncd.service\n");
    EXPECT_TRUE(agents.toggleError().isEmpty());
    EXPECT_EQ(at(agents.rows(), rowWhere(agents.rows(), LaunchAgentRole::label, "syncd.service"),
                 LaunchAgentRole::stateBadge), "disabled");

    // A masked unit has no switch, and its badge says "masked".
    const int quiet = rowWhere(agents.rows(), LaunchAgentRole::label, "quiet.service");
    EXPECT_FALSE(at(agents.rows(), quiet, LaunchAgentRole::hasSwitch).toBool()) << "masked: no switch";
    EXPECT_EQ(at(agents.rows(), quiet, LaunchAgentRole::stateBadge), "masked");
    // No [Install] rules and no link: "static", as systemctl says.
    const int localOnly = rowWhere(agents.rows(), LaunchAgentRole::label, "local-only.service");
    ASSERT_GE(localOnly, 0);
    EXPECT_EQ(at(agents.rows(), localOnly, LaunchAgentRole::stateBadge), "static");

    // The fake is rewritten to fail with status 1 and this message, which the toggle's error then
    // quotes.
    units.writeSystemctl(bin, 1, "Failed to enable unit: Access denied");
    agents.toggle(rowWhere(agents.rows(), LaunchAgentRole::label, "tidy.timer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agents.toggleError().isEmpty(); }, 10'000));
    // systemctl's own words follow the quoted unit name unchanged.
    EXPECT_EQ(agents.toggleError(), "Could not change \u201Ctidy.timer\u201D: Failed to enable unit: Access denied");
}

// --- names as they are ---

// A name with a right-to-left override and a line break reaches every text of the module in
// its visible form, never as the characters that would reorder or cut it.
TEST_F(TuneUpViewModels, NamesReadFromOutsideCrossInTheirVisibleForm)
{
    // The name has a right-to-left override before it and a line break inside. The shown form
    // replaces them with ⟨U+202E⟩ and ⏎.
    const QString raw = QStringLiteral("\u202Egpj.exe\nnext");
    const QString shown = QStringLiteral("\u27E8U+202E\u27E9gpj.exe\u23CEnext");
    // At 900,000 pages this process is the heaviest, so it heads the preview and the overview's
    // top-process line.
    machine.addProcess(2001, 900'000, raw.toStdString(), 7001);  // the heaviest
    // The raw name goes into both the agent's label and its program path. The program lies under
    // /opt, which makes the agent suspicious too.
    system::test::writeAgent(machine.agents, "org.odd.plist", system::test::agent(raw, true, QStringLiteral("/opt/") + raw));
    PerformanceOverviewViewModel overview;
    ProcessListViewModel table;
    LaunchAgentsViewModel agents;
    LoginItemsViewModel logins;
    overview.setCoordinator(coordinator.get());
    table.setCoordinator(coordinator.get());
    agents.setCoordinator(coordinator.get());
    logins.setCoordinator(coordinator.get());
    inspect();

    ASSERT_FALSE(overview.previewRows().isEmpty());
    const int process = rowWhere(table.rows(), ProcessRole::pid, 2001);
    ASSERT_GE(process, 0);
    const int agent = rowWhere(agents.rows(), LaunchAgentRole::label, shown);
    ASSERT_GE(agent, 0) << "the agent's label is listed in its visible form";
    const int login = rowWhere(logins.rows(), LoginItemRole::name, shown);
    ASSERT_GE(login, 0) << "the agent that runs at load is a login item, named in its visible form";
    // Asking to quit fills the prompt title, so the quit question can be checked as well.
    table.requestQuit(2001);
    const std::pair<const char*, QString> texts[] = {
        {"overview preview", overview.previewRows().first().name},
        {"overview row subtitle", overview.sectionRows().first().subtitle},
        {"process row", at(table.rows(), process, ProcessRole::name).toString()},
        {"quit button", at(table.rows(), process, ProcessRole::quitName).toString()},
        {"quit question", table.prompt()->title()},
        {"agent program", at(agents.rows(), agent, LaunchAgentRole::programPath).toString()},
        {"agent button", at(agents.rows(), agent, LaunchAgentRole::toggleName).toString()},
    };
    // Every text must hold the visible form and neither raw character.
    for (const auto& [where, text] : texts) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(text.contains(shown)) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x202E)) || text.contains(QLatin1Char('\n'))) << text.toStdString();
    }
    // In a sentence, between quote marks.
    const QString quoted = QChar(0x201C) + shown + QChar(0x201D);
    // Only the sentences need quote marks: the overview subtitle, the quit button name, the quit
    // question and the agent button name.
    for (const auto& [where, text] : {texts[1], texts[3], texts[4], texts[6]}) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(text.contains(quoted)) << text.toStdString();
    }
}

// --- login items ---

TEST_F(TuneUpViewModels, LoginItemsGroupedWithSwitchesOnlyWhereTheyWork)
{
    LoginItemsViewModel logins;
    QAbstractItemModelTester tester(logins.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    logins.setCoordinator(coordinator.get());
    EXPECT_EQ(logins.rows()->rowCount(), 0);
    inspect();
    // Two login items: this application's own, and the one agent set to run at load.
    ASSERT_EQ(logins.rows()->rowCount(), 2);
    // Section titles are upper-cased for the list: "Apps" becomes "APPS".
    EXPECT_EQ(at(logins.rows(), 0, LoginItemRole::section), "APPS");
    EXPECT_TRUE(at(logins.rows(), 0, LoginItemRole::canToggle).toBool()) << "this application's own item";
    EXPECT_EQ(at(logins.rows(), 1, LoginItemRole::section), "USER SERVICES");
    EXPECT_EQ(at(logins.rows(), 1, LoginItemRole::name), "com.example.sync");
    EXPECT_TRUE(at(logins.rows(), 1, LoginItemRole::isEnabled).toBool());

    // Switching a user-service item off renames its plist, just as the agent toggle does.
    logins.toggle(1);
    EXPECT_TRUE(platform::exists(machine.agents / "com.example.sync.plist.disabled"));
    // The switch follows the items read again after the rename, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !at(logins.rows(), 1, LoginItemRole::isEnabled).toBool(); }, 10'000))
        << "the switch follows the items read again";
}

TEST_F(TuneUpViewModels, SwitchesTheCoordinatorWouldIgnoreAreOffLimits)
{
    // The current application's identifier marks the one app item whose switch may be turned.
    const auto own = system::LoginItemsScanner::applicationIdentifier(system::LoginItemsScanner::Application::current());
    using Kind = system::LoginItem::Kind;
    const std::vector<system::LoginItem> items = {
        {.id = own, .name = "Ormelin", .kind = Kind::app, .source = "/opt/Ormelin"},
        {.id = "com.other", .name = "Other", .kind = Kind::app, .source = "/Applications/Other.app"},
        {.id = "agent", .name = "agent", .kind = Kind::launchAgent, .source = machine.agents / "com.example.sync.plist"},
        {.id = "lost", .name = "lost agent", .kind = Kind::launchAgent},
        {.id = "helper", .name = "helper", .kind = Kind::helper},
        {.id = "daemon", .name = "daemon", .kind = Kind::daemon},
    };
    // Rows take their canToggle from the coordinator's own check, so the view offers only the
    // switches the coordinator would act on.
    const auto rows = loginItemRows(items, [&](const system::LoginItem& item) { return coordinator->canToggleLoginItem(item); });
    std::vector<std::pair<QString, bool>> seen;
    for (const auto& row : rows)
        seen.emplace_back(row.item.id, row.canToggle);
    // The own app and the agent with a plist source can be turned. Another app, an agent with no
    // source, a helper and a daemon cannot.
    EXPECT_EQ(seen, (std::vector<std::pair<QString, bool>>{
                        {own, true}, {"com.other", false}, {"agent", true}, {"lost", false}, {"helper", false},
                        {"daemon", false}}));
    // Every row that cannot be turned explains why, and every row that can has no tooltip.
    for (const auto& row : rows)
        EXPECT_EQ(loginItemSwitchTooltip(row.item, row.canToggle).isEmpty(), row.canToggle) << row.item.id.toStdString();
}

// --- maintenance ---

TEST_F(TuneUpViewModels, MaintenanceRowsFollowTheirStatus)
{
    // The promise is left unfinished, so the verify task stays running until the test supplies a
    // result.
    QPromise<QString> verifying;
    verifying.start();
    // This runner waits on the promise's future, replacing the fixture's instant runner.
    coordinator->setMaintenanceRunner([&verifying](system::MaintenanceTaskKind) -> QCoro::Task<QString> {
        auto result = verifying.future();
        co_return co_await result;
    });
    MaintenanceTasksViewModel tasks;
    QAbstractItemModelTester tester(tasks.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    tasks.setCoordinator(coordinator.get());
    // One row per task kind, in declaration order, all idle with no status line.
    ASSERT_EQ(tasks.rows()->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(at(tasks.rows(), row, MaintenanceRole::running).toBool());
        EXPECT_EQ(at(tasks.rows(), row, MaintenanceRole::statusLine), "");
    }
    // The kind role carries the enum's raw name.
    EXPECT_EQ(at(tasks.rows(), 0, MaintenanceRole::kind), "freeUpRAM");
    EXPECT_EQ(at(tasks.rows(), 4, MaintenanceRole::kind), "runPeriodicScripts");
    // Each run button says which task it runs, the word "Run" once.
    EXPECT_EQ(at(tasks.rows(), 0, MaintenanceRole::runName), "Run Free up RAM");
    EXPECT_EQ(at(tasks.rows(), 4, MaintenanceRole::runName), "Run periodic scripts");
    // The lock is not the only sign that a task asks for the password: it says so in words.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const bool locked = at(tasks.rows(), row, MaintenanceRole::locked).toBool();
        // The note text appears exactly on the locked rows.
        EXPECT_EQ(at(tasks.rows(), row, MaintenanceRole::lockNote), locked ? "Requires your admin password." : "");
    }

    // Row 3 is verifyDisk.
    tasks.run(3);
    // The row is marked running before run returns, while the promise is still open.
    EXPECT_TRUE(at(tasks.rows(), 3, MaintenanceRole::running).toBool()) << "running before run returns";
    // Adding the result and finishing the promise lets the awaiting runner return it.
    verifying.addResult(QStringLiteral("Volume verified."));
    verifying.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !at(tasks.rows(), 3, MaintenanceRole::running).toBool(); }, 10'000));
    // The runner's text becomes the success line as given.
    EXPECT_EQ(at(tasks.rows(), 3, MaintenanceRole::statusLine), "Volume verified.");
    // Only the task that ran gets a status line.
    EXPECT_EQ(at(tasks.rows(), 0, MaintenanceRole::statusLine), "") << "the others keep theirs";
}

}  // namespace
}  // namespace ormelin::screens::tuneup
