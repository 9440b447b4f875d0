// How the Deep Clean screens take a category of many items: the real Deep Clean screen,
// offscreen, over a state holder whose scan lists ITEMS cache folders (default 100,000) as
// one group, as the cache scanner lists them when each holds more than its minimum. Nothing
// on disk is read or moved: the items are made up.
//
//   QT_QPA_PLATFORM=offscreen build/bench/deep_clean_review [ITEMS] [runs]
//
// Figures per run, each from the press (or the change) to the first frame drawn after it,
// with the longest block of the GUI thread (the longest gap between the ticks of a 1 ms
// timer) while it lasted, and the GUI thread's processor time (the slowest step's, where a
// figure is the slowest of several):
//   ready: the scan's ready results on the overview;
//   open: "Review" until the category's first rows are on screen;
//   expand: a tap on the group until its first items are on screen;
//   jump: the tree moved at once to a quarter, half, three quarters and the end of its
//          items: the slowest of those;
//   scroll: from each of those places (and the top), three rows a frame for 60 frames:
//          the slowest step;
//   toggle: a tap on one item's checkbox until its new mark is drawn;
//   none: "None" until every mark is cleared.
// Then the program's peak memory (resident set) after each of them.
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/root_view_model.h"
#include "app/ui_driver.h"
#include "app/window_advisor.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "gui_thread_timing.h"
#include "platform/environment.h"
#include "screens/cleanup/cleanup_screen_model.h"
#include "ui/kit/bundle_icon_provider.h"
#include "ui/kit/kit.h"

Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

namespace {

using ormelin::app::UiDriver;
using ormelin::cleanup::CleanupCategory;
using ormelin::cleanup::CleanupCoordinator;
using ormelin::cleanup::CleanupState;
using ormelin::cleanup::JunkNode;
using namespace ormelin::bench;  // the GUI thread's timing

// Lists `count` cache folders of a made-up home under one group, as the system junk scanner
// does: names without a ".", so no application is looked up for them.
class ManyCachesScanner : public ormelin::cleanup::JunkScanner {
public:
    explicit ManyCachesScanner(int count) : count_(count) {}
    CleanupCategory category() const override { return CleanupCategory::systemJunk; }
    std::vector<JunkNode> scan(const ormelin::cleanup::LocationCallback& progress, std::stop_token) override
    {
        const auto now = std::chrono::system_clock::now();
        std::vector<JunkNode> children;
        children.reserve(std::size_t(count_));
        char name[32];
        for (int i = 0; i < count_; ++i) {
            std::snprintf(name, sizeof name, "entry-%06d", i);
            const std::filesystem::path url = std::filesystem::path("/home/someone/.cache") / name;
            if (progress)
                progress(url);
            children.push_back(JunkNode{
                .url = url,
                .displayName = name,
                .kind = JunkNode::Kind::appCache,
                .sizeBytes = 1'052'672 + std::int64_t(count_ - i) * 4096,
                .mtime = now,
                .isSelected = true,
            });
        }
        std::vector<JunkNode> groups;
        groups.push_back(JunkNode{
            .url = "caches",
            .displayName = "User Cache Files",
            .kind = JunkNode::Kind::appCache,
            .mtime = now,
            .children = std::move(children),
            .isSelected = true,
        });
        return groups;
    }

private:
    int count_;
};

struct Step {
    Clock::duration time{};
    Clock::duration block{};
    double cpuMs = 0;   // processor time of the GUI thread
    double peakMB = 0;  // of the program, once the step is drawn

    // For a figure that is the slowest of several steps.
    void keepWorst(const Step& step)
    {
        time = std::max(time, step.time);
        block = std::max(block, step.block);
        cpuMs = std::max(cpuMs, step.cpuMs);
        peakMB = step.peakMB;
    }
};

// Runs `action`, then the event loop until a frame has been drawn after `condition` holds.
// A step that does not come within a minute ends the program.
template <typename Action, typename Condition>
Step measure(QQuickWindow* window, Action action, Condition condition)
{
    Heartbeat heartbeat;
    QEventLoop loop;
    bool drawn = false;
    bool armed = false;
    auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (armed) {
            drawn = true;
            loop.quit();
        }
    });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!armed && condition()) {
            armed = true;
            window->update();
        }
    });
    QTimer::singleShot(std::chrono::minutes(1), &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    const double startCpu = threadCpuMs();
    heartbeat.start();
    action();
    if (condition()) {
        armed = true;
        window->update();
    }
    poll.start();
    loop.exec();
    heartbeat.stop();
    const Step step{Clock::now() - start, heartbeat.longest(), threadCpuMs() - startCpu, peakMemoryMB()};
    QObject::disconnect(connection);
    if (!drawn) {
        std::fprintf(stderr, "a step did not finish\n");
        std::exit(1);
    }
    return step;
}

// The screen alone in a window; its state holder is handed to it once it is made.
constexpr const char* screenSource = R"(
import QtQuick
import Ormelin
Window {
    width: 1100; height: 760; visible: true
    CleanupView { anchors.fill: parent }
}
)";

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;

    auto environment = ormelin::platform::Environment::fromProcess();
    // Settings and the advisor's files stay out of the real home.
    QTemporaryDir work;
    environment.home = std::filesystem::path(work.path().toStdString()) / "home";
    environment.dataHome = environment.home / ".local/share";
    environment.configHome = environment.home / ".config";
    environment.cacheHome = environment.home / ".cache";
    environment.systemRoot = std::filesystem::path(work.path().toStdString()) / "root";
    ormelin::app::RootViewModel root(environment);  // the advisor and the notifications of the window

    std::printf("%-4s %-14s %-14s %-14s %-14s %-14s %-14s %-14s\n", "run", "ready ms/blk", "open ms/blk",
                "expand ms/blk", "jump ms/blk", "scroll ms/blk", "toggle ms/blk", "none ms/blk");
    for (int run = 1; run <= runs; ++run) {
        auto engine = std::make_shared<ormelin::cleanup::ScanEngine>(
            std::make_shared<ormelin::cleanup::ScannerRegistry>(
                std::vector<std::shared_ptr<ormelin::cleanup::JunkScanner>>{
                    std::make_shared<ManyCachesScanner>(items)}));
        CleanupCoordinator coordinator(engine, environment);

        ormelin::ui::setUpKit();
        QQmlApplicationEngine qml;
        qml.addImportPath(QStringLiteral("qrc:/"));
        ormelin::ui::addKitImageProviders(qml);
        ormelin::app::WindowAdvisor::provide(qml, root.agent());
        qml.loadData(screenSource);
        if (qml.rootObjects().isEmpty())
            return 1;
        auto* window = qobject_cast<QQuickWindow*>(qml.rootObjects().constFirst());
        auto* screenModel = window->findChild<ormelin::screens::cleanup::CleanupScreenModel*>();
        if (!screenModel)
            return 1;
        screenModel->setCoordinator(&coordinator);
        UiDriver driver(window);
        driver.spin(UiDriver::Timeout{500});

        auto* scan = driver.find("heroButton:Scan");
        if (!scan)
            return 1;
        const auto ready = measure(
            window, [&] { driver.press("heroButton:Scan"); },
            [&] { return coordinator.state().is<CleanupState::Ready>() && driver.find("reviewButton"); });
        const auto open = measure(
            window, [&] { driver.press("reviewButton"); },
            [&] { return driver.find("junkRow:User Cache Files") != nullptr; });
        const auto expand = measure(
            window, [&] { driver.press("junkRowLine:User Cache Files"); },
            [&] { return driver.find("junkRow:entry-000000") != nullptr; });

        auto* tree = qobject_cast<QQuickItem*>(driver.find("junkTree"));
        if (!tree)
            return 1;
        Step scroll, jump;
        const double rowHeight = driver.find("junkRow:entry-000000")->height();
        for (double at : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const double contentHeight = tree->property("contentHeight").toDouble() - tree->height();
            const double target = std::max(0.0, at * contentHeight - 60 * 3 * rowHeight);
            const auto landed = measure(
                window, [&] { tree->setProperty("contentY", target); }, [] { return true; });
            jump.keepWorst(landed);
            for (int i = 0; i < 60; ++i) {
                const double y = std::min(contentHeight, target + (i + 1) * 3 * rowHeight);
                const auto step = measure(
                    window, [&] { tree->setProperty("contentY", y); }, [] { return true; });
                scroll.keepWorst(step);
            }
        }
        tree->setProperty("contentY", 0.0);
        driver.spin(UiDriver::Timeout{100});

        const auto toggle = measure(
            window, [&] { driver.press("junkCheckbox:entry-000000"); },
            [&] { return coordinator.totalSelectedBytes() < coordinator.totalFoundBytes(); });
        const auto none = measure(
            window, [&] { driver.press("selectNoneButton"); }, [&] { return coordinator.totalSelectedBytes() == 0; });

        const auto cell = [](const Step& step) {
            return std::to_string(int(ms(step.time))) + "/" + std::to_string(int(ms(step.block)));
        };
        std::printf("%-4d %-14s %-14s %-14s %-14s %-14s %-14s %-14s\n", run, cell(ready).c_str(), cell(open).c_str(),
                    cell(expand).c_str(), cell(jump).c_str(), cell(scroll).c_str(), cell(toggle).c_str(),
                    cell(none).c_str());
        std::printf("%-4s %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f\n", "cpu", ready.cpuMs, open.cpuMs,
                    expand.cpuMs, jump.cpuMs, scroll.cpuMs, toggle.cpuMs, none.cpuMs);
        std::printf("%-4s %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f %-14.1f\n", "MB", ready.peakMB, open.peakMB,
                    expand.peakMB, jump.peakMB, scroll.peakMB, toggle.peakMB, none.peakMB);
        qml.clearComponentCache();
    }
    QThreadPool::globalInstance()->waitForDone();
    std::printf("items: %d; peak memory: %.1f MB\n", items, peakMemoryMB());
    return 0;
}
