#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "cleanup/engine/junk_scanner.h"
#include "cleanup/engine/running_app_registry.h"
#include "platform/environment.h"

namespace ormelin::cleanup {

// Offers the user's logs that take more than 1 MiB: the files and folders directly in
// ~/Library/Logs, and where a Linux desktop keeps them, the log files under $XDG_STATE_HOME
// (files named *.log, and folders named "log" or "logs", each as one item),
// ~/.xsession-errors.old and $XDG_DATA_HOME/xorg/*.log.old. Logs of running applications are
// listed excluded, and so is a log that a program of the user holds open (a folder while it
// holds any file in it): it is still being written.
class LogScanner : public JunkScanner {
public:
    static constexpr std::int64_t minimumSize = 1'048'576;  // an entry must take more than this

    LogScanner(CleanupCategory category, platform::Environment environment,
               std::shared_ptr<RunningAppRegistry> registry);

    CleanupCategory category() const override { return category_; }
    std::vector<JunkNode> scan(const LocationCallback& progress, std::stop_token stop) override;

    // "JetBrains" or "Diagnostics" for the logs of those families, else the entry's name.
    static std::string displayName(const std::string& entryName);
    // Whether a name found under $XDG_STATE_HOME is a log: a folder named "log" or "logs",
    // a regular file named *.log.
    static bool isStateLogFolder(std::string_view name);
    static bool isStateLogFile(std::string_view name);

private:
    const CleanupCategory category_;
    const platform::Environment environment_;
    const std::shared_ptr<RunningAppRegistry> registry_;
};

}  // namespace ormelin::cleanup
