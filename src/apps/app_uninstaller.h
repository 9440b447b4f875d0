#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "apps/installed_app.h"
#include "platform/environment.h"

namespace ormelin::apps {

struct UninstallFailure {
    std::filesystem::path url;
    QString message;  // user-facing sentence
};

// What one uninstall did: the items moved to the Trash (in the order tried), the items that
// stayed with the reason, and the bytes the moved items took when they were moved.
struct UninstallResult {
    std::vector<std::filesystem::path> trashed;
    std::vector<UninstallFailure> failures;
    std::int64_t freedBytes = 0;

    bool trashedItem(const std::filesystem::path& url) const;
};

// Removes one application to the Trash: when its record shows it running, asks it to quit
// and waits until it has quit, then moves its bundle (and, when asked, its leftovers) one
// item at a time. An application that is still running when the wait ends keeps its bundle
// and leftovers. One whose record shows it not running is neither asked nor waited for.
class AppUninstaller {
public:
    struct Timing {
        std::chrono::milliseconds quitTimeout{5000};
        std::chrono::milliseconds pollInterval{100};
    };

    explicit AppUninstaller(platform::Environment environment) : environment_(std::move(environment)) {}

    Timing timing;

    // Runs on the calling thread's event loop; file work runs on the thread pool. The task
    // keeps its own copies of what it needs, so the uninstaller may go away meanwhile.
    QCoro::Task<UninstallResult> uninstall(const InstalledApp& app, bool includeLeftovers) const;

    static QString stillRunningMessage(const InstalledApp& app);

private:
    static QCoro::Task<UninstallResult> run(platform::Environment environment, Timing timing, InstalledApp app,
                                            bool includeLeftovers);

    platform::Environment environment_;
};

}  // namespace ormelin::apps
