#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "platform/environment.h"
#include "platform/running_applications.h"
#include "system/process_info_item.h"

namespace ormelin::system {

// Lists the processes with the most resident memory, largest first. Each process is read
// from /proc/[pid]/statm, its name from /proc/[pid]/comm (completed from its program's file
// name where the kernel cut it at 15 bytes) and whether it is the user's from
// /proc/[pid]/status; one that exits while being read, or whose resident size is 0 (kernel
// threads), is left out. A running application's process takes the application's name,
// identifier and bundle.
class ProcessScanner {
public:
    using Output = std::vector<ProcessInfoItem>;
    using RunningApplicationsSource = std::function<std::vector<platform::RunningApplication>(const platform::Environment&)>;

    explicit ProcessScanner(QString stage = QStringLiteral("Processes"), int topN = 25,
                            RunningApplicationsSource runningApplications = platform::runningApplications);

    QString stage() const { return stage_; }
    int topN() const { return topN_; }

    std::vector<ProcessInfoItem> scan(const platform::Environment& environment);

private:
    QString stage_;
    int topN_;
    RunningApplicationsSource runningApplications_;
};

}  // namespace ormelin::system
