/*
 * Builds the process list for the process table: it reads every process id, merges in what the
 * running-applications source reports for the same id, and fills one ProcessInfoItem per process
 * from the platform readers. Processes that cannot be read, have no resident memory or are named
 * "kernel_task" are dropped along the way. The items are then stable-sorted by resident bytes,
 * largest first, and cut to the first topN. The scanner holds no state between calls apart from
 * its settings, so each scan starts from nothing.
 */
#include "system/process_scanner.h"

#include "platform/proc_readers.h"


#include <algorithm>
#include <unordered_map>

#include <unistd.h>

namespace ormelin::system {

// A negative topN keeps every process. An empty source means no application data is merged.
ProcessScanner::ProcessScanner(QString stage, int topN, RunningApplicationsSource runningApplications)
    : stage_(std::move(stage)), topN_(topN), runningApplications_(std::move(runningApplications))
{
}

std::vector<ProcessInfoItem> ProcessScanner::scan(const platform::Environment& environment)
{
    const auto pids = platform::listProcessIds(environment);
    const pid_t own = ::getpid();

    std::unordered_map<pid_t, platform::RunningApplication> applications;
    // insert_or_assign lets a later entry with the same pid replace an earlier one, so each pid
    // maps to one application.
    if (runningApplications_)
        for (auto& application : runningApplications_(environment))
            applications.insert_or_assign(application.pid, std::move(application));

    std::vector<ProcessInfoItem> items;
    items.reserve(pids.size());
    for (pid_t pid : pids) {
        // Ids of 0 and below are skipped, since no single process has them.
        if (pid <= 0)
            continue;
        auto rss = platform::readResidentBytes(environment, pid);
        // A missing reading (the process has exited) and a resident size of 0 both drop the
        // process.
        if (!rss || *rss == 0)
            continue;
        auto processName = platform::readProcessName(environment, pid);
        if (processName && *processName == "kernel_task")
            continue;

        ProcessInfoItem item;
        item.id = pid;
        item.rssBytes = *rss;
        item.isCurrentApp = pid == own;
        item.belongsToUser = platform::userMaySignal(environment, pid);
        item.startTime = platform::readProcessStartTime(environment, pid);
        auto application = applications.find(pid);
        if (application != applications.end()) {
            const auto& app = application->second;
            if (!app.bundleIdentifier.empty())
                item.bundleIdentifier = QString::fromStdString(app.bundleIdentifier);
            if (!app.bundlePath.empty())
                item.iconPath = app.bundlePath;
            if (!app.name.empty())
                item.name = QString::fromStdString(app.name);
        }
        // Names fall back in order: the application's non-empty name, then the name the reader
        // returned, then "pid 1234" for pid 1234.
        if (item.name.isEmpty()) {
            item.name = processName ? QString::fromUtf8(processName->data(), qsizetype(processName->size()))
                                    : QStringLiteral("pid %1").arg(pid);
        }
        items.push_back(std::move(item));
    }

    // A stable sort keeps the listing order among equal sizes. For example, 40 items with topN 25
    // leave the 25 largest, and topN 0 leaves none.
    std::stable_sort(items.begin(), items.end(),
                     [](const ProcessInfoItem& a, const ProcessInfoItem& b) { return a.rssBytes > b.rssBytes; });
    if (topN_ >= 0 && items.size() > std::size_t(topN_))
        items.resize(std::size_t(topN_));
    return items;
}

}  // namespace ormelin::system
