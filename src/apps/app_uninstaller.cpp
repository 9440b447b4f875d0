#include "apps/app_uninstaller.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTimer>

#include <algorithm>

#include "apps/item_allocated_size.h"
#include "platform/running_applications.h"
#include "platform/trash.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

std::vector<pid_t> runningProcesses(const platform::Environment& environment, const std::string& bundleIdentifier)
{
    std::vector<pid_t> pids;
    for (const auto& running : platform::runningApplications(environment))
        if (running.bundleIdentifier == bundleIdentifier)
            pids.push_back(running.pid);
    return pids;
}

// One item of an uninstall: where it is and what the scan saw of it.
struct Item {
    fs::path path;
    platform::ListedItem listing;
};

UninstallResult trashItems(const platform::Environment& environment, const std::vector<Item>& items)
{
    UninstallResult result;
    platform::Trash trash(environment);
    for (const auto& [item, listing] : items) {
        const auto size = itemAllocatedSize(item);
        auto moved = trash.moveListed(listing, item);
        if (moved.ok()) {
            result.trashed.push_back(item);
            result.freedBytes += size;
        } else {
            result.failures.push_back({item, QString::fromStdString(moved.error)});
        }
    }
    return result;
}

}  // namespace

bool UninstallResult::trashedItem(const fs::path& url) const
{
    return std::find(trashed.begin(), trashed.end(), url) != trashed.end();
}

QString AppUninstaller::stillRunningMessage(const InstalledApp& app)
{
    return QStringLiteral("%1 is still running. Quit it and try again.").arg(app.name);
}

QCoro::Task<UninstallResult> AppUninstaller::uninstall(const InstalledApp& app, bool includeLeftovers) const
{
    return run(environment_, timing, app, includeLeftovers);
}

QCoro::Task<UninstallResult> AppUninstaller::run(platform::Environment environment, Timing timing, InstalledApp app,
                                                 bool includeLeftovers)
{
    // Only an application the list shows as running is asked to quit. Its processes are
    // looked up now: one that quit since the scan needs no request and no wait.
    if (app.isRunning && app.bundleIdentifier) {
        // Futures are made before they are awaited: g++ 12 destroys temporaries of a
        // co_await expression twice.
        auto lookup = QtConcurrent::run(runningProcesses, environment, *app.bundleIdentifier);
        auto pids = co_await lookup;
        for (auto pid : pids)
            platform::terminateProcess(pid);
        const auto deadline = std::chrono::steady_clock::now() + timing.quitTimeout;
        for (;;) {
            std::erase_if(pids, [&](pid_t pid) { return !platform::isProcessRunning(environment, pid); });
            if (pids.empty() || std::chrono::steady_clock::now() >= deadline)
                break;
            auto pause = QCoro::sleepFor(timing.pollInterval);
            co_await pause;
        }
        if (!pids.empty()) {
            UninstallResult refused;
            refused.failures.push_back({app.bundleURL, stillRunningMessage(app)});
            co_return refused;
        }
    }

    std::vector<Item> items{{app.bundleURL, app.bundleListing}};
    if (includeLeftovers) {
        for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i)
            items.push_back({app.leftoverPaths[i], i < app.leftoverListings.size() ? app.leftoverListings[i]
                                                                                  : platform::ListedItem{}});
    }
    auto moving = QtConcurrent::run(trashItems, environment, items);
    co_return co_await moving;
}

}  // namespace ormelin::apps
