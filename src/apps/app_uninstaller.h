#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "apps/installed_app.h"
#include "apps/removal_plan.h"
#include "platform/environment.h"
#include "platform/package_tools.h"

namespace ormelin::apps {

struct UninstallFailure {
    std::filesystem::path url;
    QString message;  // user-facing sentence
};

// What one uninstall did: whether the application itself is gone, the items moved to the
// Trash (in the order tried), the items that stayed with the reason (the application's own
// failure under its bundleURL), and the bytes the removal freed: what the moved items took
// when they were moved, and what a removed Flatpak or package took. The second part,
// removedBytes, is gone for good: Flatpak and the package manager put nothing in the Trash.
struct UninstallResult {
    bool removed = false;
    std::vector<std::filesystem::path> trashed;
    std::vector<UninstallFailure> failures;
    std::int64_t freedBytes = 0;
    std::int64_t removedBytes = 0;  // of freedBytes: removed by Flatpak or the package manager
    int removedItems = 0;           // 1 when Flatpak or the package manager removed the application

    std::int64_t trashedBytes() const { return freedBytes - removedBytes; }

    bool trashedItem(const std::filesystem::path& url) const;
};

// Removes one application: when its record shows it running, asks it to quit and waits
// until it has quit; then a bundle or AppImage goes to the Trash, a Flatpak is uninstalled
// by flatpak and a package's by the package manager, and, when asked, its leftovers go to
// the Trash one item at a time. A package goes only as the user confirmed it: its plan (see
// planRemoval) is worked out again, and only when it takes the same packages as the
// confirmed plan is exactly that set handed to the administrator helper, which checks it
// once more as root. An application that is still running when the wait ends, or whose
// removal is refused, unconfirmed, changed since it was confirmed or fails, keeps
// everything. One whose record shows it not running is neither asked nor waited for.
class AppUninstaller {
public:
    struct Timing {
        std::chrono::milliseconds quitTimeout{5000};
        std::chrono::milliseconds pollInterval{100};
    };

    explicit AppUninstaller(platform::Environment environment) : environment_(std::move(environment)) {}

    Timing timing;
    // The system's removal tools (apt-get, flatpak, pkexec); tests give fakes.
    platform::PackageTools tools;

    // Runs on the calling thread's event loop; file work runs on the thread pool. The task
    // keeps its own copies of what it needs, so the uninstaller may go away meanwhile.
    // `confirmed`: the plan the user confirmed (a package is removed only with one).
    QCoro::Task<UninstallResult> uninstall(const InstalledApp& app, bool includeLeftovers,
                                           std::optional<RemovalPlan> confirmed = std::nullopt) const;

    static QString stillRunningMessage(const InstalledApp& app);

private:
    static QCoro::Task<UninstallResult> run(platform::Environment environment, Timing timing,
                                            platform::PackageTools tools, InstalledApp app, bool includeLeftovers,
                                            std::optional<RemovalPlan> confirmed);

    platform::Environment environment_;
};

}  // namespace ormelin::apps
