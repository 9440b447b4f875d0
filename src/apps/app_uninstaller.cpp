#include "apps/app_uninstaller.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTimer>

#include <algorithm>

#include "apps/item_allocated_size.h"
#include "apps/removal_plan.h"
#include "apps/running_set.h"
#include "platform/command_outcome.h"
#include "platform/platform_error.h"
#include "platform/running_applications.h"
#include "platform/trash.h"
#include "platform/visible_text.h"
#include "platform/walk_error.h"

namespace ormelin::apps {

namespace fs = std::filesystem;

namespace {

// One item of an uninstall: where it is and what the scan saw of it.
struct Item {
    fs::path path;
    platform::ListedItem listing;
};

void trashItems(const platform::Environment& environment, const std::vector<Item>& items, UninstallResult& result)
{
    platform::Trash trash(environment);
    for (const auto& [item, listing] : items) {
        std::int64_t size = 0;
        try {
            size = itemAllocatedSize(item);
        } catch (const platform::WalkError& error) {
            // What it frees would be reported short: the item stays, with the reason.
            result.failures.push_back({item, QString::fromStdString(error.what())});
            continue;
        }
        auto moved = trash.moveListed(listing, item);
        if (moved.ok()) {
            result.trashed.push_back(item);
            result.freedBytes += size;
        } else {
            result.failures.push_back({item, QString::fromStdString(moved.error)});
        }
    }
}

// Why the administrator helper did not remove a package, from how its command ended, in
// the outcome's own words: the rights not asked for or not granted in sentences of their
// own, the helper's or the package manager's reason after the name. Unless the command ran
// and failed, nothing ran, and the sentence says that nothing was changed.
QString administratorFailure(const InstalledApp& app, const platform::CommandOutcome& outcome)
{
    using Kind = platform::CommandOutcome::Kind;
    QString reason = QString::fromStdString(outcome.description());
    const QString nothingChanged = QStringLiteral("Nothing was changed.");
    if (outcome.kind != Kind::failed && !reason.contains(nothingChanged))
        reason += QLatin1Char(' ') + nothingChanged;
    switch (outcome.kind) {
    case Kind::dismissed:
        return QStringLiteral("%1 was not removed: the password prompt was dismissed. %2").arg(platform::quotedVisibleName(app.name), nothingChanged);
    case Kind::noAuthenticationAgent:
    case Kind::notAuthorized:
        return QStringLiteral("%1 was not removed. %2").arg(platform::quotedVisibleName(app.name), reason);
    case Kind::done:
    case Kind::toolMissing:
    case Kind::failed:
        break;
    }
    return QStringLiteral("%1 was not removed: %2").arg(platform::quotedVisibleName(app.name), reason);
}

QString toolFailure(const InstalledApp& app, const platform::PlatformError& error)
{
    return QStringLiteral("%1 was not removed: %2").arg(platform::quotedVisibleName(app.name), QString::fromUtf8(error.what()));
}

// The removal of the application itself by its system tool; true when it is gone.
bool removeWithTool(const InstalledApp& app, const platform::Environment& environment,
                    const platform::PackageTools& tools, const std::optional<RemovalPlan>& confirmed,
                    UninstallResult& result)
{
    auto refuse = [&](const QString& reason) {
        result.failures.push_back({app.bundleURL, QStringLiteral("%1 was not removed: %2").arg(platform::quotedVisibleName(app.name), reason)});
        return false;
    };
    const auto plan = planRemoval(app, environment, tools);
    if (plan.refused())
        return refuse(plan.refusal);
    const bool package = plan.method == RemovalPlan::Method::package;
    if (package && !confirmed)
        return refuse(QStringLiteral("The packages its removal takes were not confirmed."));
    if (package) {
        if (const auto change = changeSinceConfirmed(plan, *confirmed); !change.isEmpty())
            return refuse(change);
    }
    // Measured before it goes: afterwards there is nothing left to measure.
    std::int64_t size = 0;
    try {
        size = package ? plan.packageBytes : itemAllocatedSize(app.bundleURL);
    } catch (const platform::WalkError& error) {
        result.failures.push_back({app.bundleURL, QString::fromStdString(error.what())});
        return false;
    }
    try {
        if (package)
            tools.removePackages(confirmed->packages);
        else
            tools.uninstallFlatpak(*app.bundleIdentifier, plan.systemInstallation);
    } catch (const platform::CommandFailure& failure) {
        result.failures.push_back({app.bundleURL, administratorFailure(app, failure.outcome())});
        return false;
    } catch (const platform::PlatformError& error) {
        result.failures.push_back({app.bundleURL, toolFailure(app, error)});
        return false;
    }
    result.freedBytes += size;
    result.removedBytes += size;
    result.removedItems = 1;
    return true;
}

UninstallResult removeApp(const platform::Environment& environment, const platform::PackageTools& tools,
                          const InstalledApp& app, bool includeLeftovers, const std::optional<RemovalPlan>& confirmed)
{
    UninstallResult result;
    std::vector<Item> leftovers;
    if (includeLeftovers) {
        for (std::size_t i = 0; i < app.leftoverPaths.size(); ++i)
            leftovers.push_back({app.leftoverPaths[i], i < app.leftoverListings.size() ? app.leftoverListings[i]
                                                                                      : platform::ListedItem{}});
    }
    if (app.movesToTrash()) {
        std::vector<Item> items{{app.bundleURL, app.bundleListing}};
        items.insert(items.end(), leftovers.begin(), leftovers.end());
        trashItems(environment, items, result);
        result.removed = result.trashedItem(app.bundleURL);
        return result;
    }
    result.removed = removeWithTool(app, environment, tools, confirmed, result);
    if (result.removed)
        trashItems(environment, leftovers, result);
    return result;
}

}  // namespace

bool UninstallResult::trashedItem(const fs::path& url) const
{
    return std::find(trashed.begin(), trashed.end(), url) != trashed.end();
}

QString AppUninstaller::stillRunningMessage(const InstalledApp& app)
{
    return QStringLiteral("%1 is still running. Quit it and try again.").arg(platform::quotedVisibleName(app.name));
}

QCoro::Task<UninstallResult> AppUninstaller::uninstall(const InstalledApp& app, bool includeLeftovers,
                                                       std::optional<RemovalPlan> confirmed) const
{
    return run(environment_, timing, tools, app, includeLeftovers, std::move(confirmed));
}

QCoro::Task<UninstallResult> AppUninstaller::run(platform::Environment environment, Timing timing,
                                                 platform::PackageTools tools, InstalledApp app, bool includeLeftovers,
                                                 std::optional<RemovalPlan> confirmed)
{
    // Only an application the list shows as running is asked to quit. Its processes are
    // looked up now: one that quit since the scan needs no request and no wait.
    if (app.isRunning) {
        // Futures are made before they are awaited: g++ 12 destroys temporaries of a
        // co_await expression twice.
        auto lookup = QtConcurrent::run(processesOf, environment, app);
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

    auto removing = QtConcurrent::run(removeApp, environment, tools, app, includeLeftovers, confirmed);
    co_return co_await removing;
}

}  // namespace ormelin::apps
