/*
 * Holds the window's root state: the selected module's title, plus one coordinator per module that
 * is built in the constructor and kept until destruction. The constructor hands Deep Clean and
 * Tune Up to Quick Boost and all seven action coordinators to the Dashboard recording. It also
 * wires their completion signals to the footer's refresh and to each other's storage views. The
 * index, window title and screen URL are all derived from the selection text and announced through
 * the single selectionChanged signal. The open-agent notification and the application becoming
 * active are passed on to the advisor and to the screens.
 */
#include "app/root_view_model.h"

#include "app/dashboard_recording.h"
#include "app/module.h"
#include "app/notification_center.h"
#include "cleanup/engine/running_app_registry.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "platform/system_commands.h"
#include "system/dashboard_recorder.h"
#include "system/system_probe.h"
#include "ui/kit/byte_count_formatter.h"

#include <algorithm>

#include <QGuiApplication>
#include <QQmlEngine>

namespace ormelin::app {

namespace {

// Only the home is set; the other options keep their default-constructed values.
std::unique_ptr<advisor::ClaudeAgentService> serviceFor(const platform::Environment& environment)
{
    advisor::ClaudeAgentService::Options options;
    options.home = environment.home;
    return std::make_unique<advisor::ClaudeAgentService>(std::move(options));
}

}  // namespace

// The environment reaches the other constructor as a copy, so serviceFor reads an intact value
// whatever order the arguments are evaluated in.
RootViewModel::RootViewModel(platform::Environment environment, QObject* parent)
    : RootViewModel(environment, serviceFor(environment), parent)
{
}

RootViewModel::RootViewModel(platform::Environment environment,
                             std::unique_ptr<advisor::ClaudeAgentService> agentService, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), selection_(moduleTitle(Module::quickBoost))
{
    agent_ = std::make_unique<advisor::AgentController>(std::move(agentService));

    // The running-app registry feeds the scanner registry, which feeds the scan engine, and the
    // engine goes to the Deep Clean coordinator.
    auto runningApps = std::make_shared<cleanup::RunningAppRegistry>(environment_);
    auto engine = std::make_shared<cleanup::ScanEngine>(
        std::make_shared<cleanup::ScannerRegistry>(environment_, std::move(runningApps)));
    cleanup_ = std::make_unique<cleanup::CleanupCoordinator>(std::move(engine), environment_);
    performance_ = std::make_unique<system::PerformanceCoordinator>(environment_);
    // Quick Boost keeps raw pointers to the Deep Clean and Tune Up coordinators and formats bytes
    // in the default style; the Toolkit below asks for the memory style.
    quickBoost_ = std::make_unique<system::QuickBoostCoordinator>(
        cleanup_.get(), performance_.get(), [](std::int64_t bytes) { return ui::formatByteCount(bytes); });
    applications_ = std::make_unique<apps::ApplicationsCoordinator>(environment_);
    stash_ = std::make_unique<storage::StashCoordinator>(environment_);
    diskMap_ = std::make_unique<storage::DiskMapCoordinator>(environment_);
    toolkit_ = std::make_unique<system::ToolkitCoordinator>(
        platform::SystemCommands(environment_, platform::ChildProcessRunner::systemSearchPath(), environment_.cacheHome),
        [](std::int64_t bytes) { return ui::formatByteCount(bytes, ui::ByteCountStyle::memory); });
    // The recording gets raw pointers to seven coordinators. Because recording_ is declared last,
    // it is destroyed first, before anything it points to.
    recording_ = std::make_unique<DashboardRecording>(
        DashboardRecording::Sources{.cleanup = cleanup_.get(),
                                    .performance = performance_.get(),
                                    .quickBoost = quickBoost_.get(),
                                    .applications = applications_.get(),
                                    .stash = stash_.get(),
                                    .diskMap = diskMap_.get(),
                                    .toolkit = toolkit_.get()},
        std::make_shared<system::DashboardRecorder>(environment_));
    // Forwarded signal to signal so that the dashboardRecordNotSaved property can notify QML.
    connect(recording_.get(), &DashboardRecording::recordNotSavedChanged, this,
            &RootViewModel::dashboardRecordNotSavedChanged);

    // At each refresh, the reader asks the storage probe for the used, total and available bytes
    // of its own copy of the environment.
    footer_ = std::make_unique<SidebarFooterModel>([env = environment_] {
        auto storage = system::SystemProbe::storage(env);
        return SidebarFooterModel::Reading{storage.used, storage.total, storage.available};
    });
    folderAccess_ = std::make_unique<FolderAccessProbe>(environment_);
    // Both calls connect to footer_, stash_ and diskMap_, so they must come after all three are
    // made.
    refreshFooterAfterActions();
    shareStorageMoves();
    // "Ask AI…" in any window opens the chat panel of every window.
    connect(&NotificationCenter::instance(), &NotificationCenter::posted, this, [this](const QString& name) {
        // Any other posted name is ignored.
        if (name == openAgentNotification)
            agent_->present();
    });
    // Without a QGuiApplication (for instance with only a QCoreApplication), nothing is connected;
    // applicationBecameActive can still be called directly.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationBecameActive();
        });
    }
}

RootViewModel::~RootViewModel() = default;

void RootViewModel::refreshFooterAfterActions()
{
    // What the disk holds changes when an action ends (a Trash emptied, a package removed, a
    // clean, a move to another volume's Trash): the sidebar reads it again then, not only
    // on its timer.
    auto* footer = footer_.get();
    // Deep Clean and Toolkit are connected through stateChanged and statusChanged, so the footer
    // rereads on each change those report, not only when an action ends.
    connect(cleanup_.get(), &cleanup::CleanupCoordinator::stateChanged, footer, &SidebarFooterModel::refresh);
    connect(quickBoost_.get(), &system::QuickBoostCoordinator::cleaned, footer, &SidebarFooterModel::refresh);
    connect(applications_.get(), &apps::ApplicationsCoordinator::uninstallFinished, footer, &SidebarFooterModel::refresh);
    connect(applications_.get(), &apps::ApplicationsCoordinator::orphansTrashed, footer, &SidebarFooterModel::refresh);
    connect(stash_.get(), &storage::StashCoordinator::trashFinished, footer, &SidebarFooterModel::refresh);
    connect(diskMap_.get(), &storage::DiskMapCoordinator::trashFinished, footer, &SidebarFooterModel::refresh);
    connect(toolkit_.get(), &system::ToolkitCoordinator::statusChanged, footer, &SidebarFooterModel::refresh);
}

void RootViewModel::shareStorageMoves()
{
    // Both show the same folders: after a move in one, the other shows them as they are now.
    auto* stash = stash_.get();
    auto* diskMap = diskMap_.get();
    // Each side reads the other's lastMoves when that side's trashFinished fires. The receiver is
    // the connection's context, so the connection ends with it.
    connect(stash, &storage::StashCoordinator::trashFinished, diskMap,
            [stash, diskMap] { diskMap->itemsMovedElsewhere(stash->lastMoves()); });
    connect(diskMap, &storage::DiskMapCoordinator::trashFinished, stash,
            [stash, diskMap] { stash->itemsMovedElsewhere(diskMap->lastMoves()); });
}

bool RootViewModel::dashboardRecordNotSaved() const
{
    return recording_->recordNotSaved();
}

void RootViewModel::setSelection(const QString& title)
{
    // Empty means no selection. Unknown or wrongly cased titles such as "Tune up" are dropped
    // silently.
    if (!title.isEmpty() && !moduleFromTitle(title))
        return;
    // Setting the same title emits nothing, so bindings on screen do not reload.
    if (title == selection_)
        return;
    selection_ = title;
    emit selectionChanged();
}

QList<ModuleRow> RootViewModel::modules() const
{
    return moduleRows();
}

int RootViewModel::selectedIndex() const
{
    const auto module = moduleFromTitle(selection_);
    if (!module)
        return -1;
    // The module's offset in allModules, e.g. "Stash" gives 4.
    return int(std::find(allModules.begin(), allModules.end(), *module) - allModules.begin());
}

void RootViewModel::selectAdjacent(int step)
{
    const int current = selectedIndex();
    // With nothing selected this gives 0. Dashboard (8) with step 1 clamps 9 to 8, and Quick Boost
    // (0) with step -1 stays at 0; setSelection then ignores the unchanged title.
    const int next = current < 0 ? 0 : std::clamp(current + step, 0, int(allModules.size()) - 1);
    selectIndex(next);
}

void RootViewModel::selectIndex(int index)
{
    // Indices outside 0 to 8 are ignored.
    if (index >= 0 && index < int(allModules.size()))
        setSelection(moduleTitle(allModules[std::size_t(index)]));
}

QString RootViewModel::sidebarName()
{
    return QStringLiteral("Modules");
}

QString RootViewModel::windowTitle() const
{
    const QString program = QStringLiteral("Ormelin");
    // With a selection the result reads, e.g., "Deep Clean — Ormelin".
    return selection_.isEmpty() ? program : selection_ + QStringLiteral(" \u2014 ") + program;
}

QUrl RootViewModel::screen() const
{
    return screenForTitle(selection_);
}

QUrl RootViewModel::screenForTitle(const QString& title)
{
    auto module = moduleFromTitle(title);
    if (!module)
        return {};
    switch (*module) {
    case Module::quickBoost:
        return QUrl(QStringLiteral("qrc:/Ormelin/QuickBoostView.qml"));
    case Module::toolkit:
        return QUrl(QStringLiteral("qrc:/Ormelin/ToolkitView.qml"));
    case Module::dashboard:
        return QUrl(QStringLiteral("qrc:/Ormelin/DashboardView.qml"));
    case Module::cleanup:
        return QUrl(QStringLiteral("qrc:/Ormelin/CleanupView.qml"));
    case Module::performance:
        return QUrl(QStringLiteral("qrc:/Ormelin/PerformanceView.qml"));
    case Module::aiAssistant:
        return QUrl(QStringLiteral("qrc:/Ormelin/AIAssistantView.qml"));
    case Module::applications:
        return QUrl(QStringLiteral("qrc:/Ormelin/ApplicationsView.qml"));
    case Module::stash:
        return QUrl(QStringLiteral("qrc:/Ormelin/StashView.qml"));
    case Module::diskMap:
        return QUrl(QStringLiteral("qrc:/Ormelin/DiskMapView.qml"));
    // Not reached for the nine enumerators; an empty URL leaves the detail area showing only its
    // background.
    default:
        return {};
    }
}

system::DashboardCoordinator* RootViewModel::createDashboard(QObject* owner) const
{
    auto* coordinator = new system::DashboardCoordinator(environment_, owner);
    // This keeps QML's garbage collector from deleting the coordinator; its life follows its
    // QObject parent `owner`.
    QQmlEngine::setObjectOwnership(coordinator, QQmlEngine::CppOwnership);
    return coordinator;
}

}  // namespace ormelin::app
