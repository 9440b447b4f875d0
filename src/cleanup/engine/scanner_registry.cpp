#include "cleanup/engine/scanner_registry.h"

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/downloads_scanner.h"
#include "cleanup/engine/language_files_scanner.h"
#include "cleanup/engine/mail_attachment_scanner.h"
#include "cleanup/engine/system_junk_scanner.h"
#include "cleanup/engine/trash_scanner.h"
#include "cleanup/engine/xcode_junk_scanner.h"

namespace ormelin::cleanup {

namespace {

std::vector<std::shared_ptr<JunkScanner>> defaultScanners(const platform::Environment& environment,
                                                          const std::shared_ptr<RunningAppRegistry>& runningApps)
{
    auto caches = std::make_unique<CacheScanner>(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(),
                                                 environment, runningApps);
    auto logs = std::make_unique<LogScanner>(CleanupCategory::userLogs, environment, runningApps);
    return {
        std::make_shared<SystemJunkScanner>(CleanupCategory::systemJunk, std::move(caches), std::move(logs),
                                            environment),
        std::make_shared<TrashScanner>(CleanupCategory::trashBins, environment),
        std::make_shared<MailAttachmentScanner>(CleanupCategory::mailAttachments, environment),
        std::make_shared<XcodeJunkScanner>(CleanupCategory::xcodeJunk, environment),
        std::make_shared<BrowserCacheScanner>(environment, runningApps),
        std::make_shared<DownloadsScanner>(CleanupCategory::downloads, environment),
        std::make_shared<LanguageFilesScanner>(CleanupCategory::languageFiles, environment),
    };
}

}  // namespace

const std::set<std::string>& ScannerRegistry::neverTouchCaches()
{
    static const std::set<std::string> names{"com.apple.bird", "com.apple.akd", "com.apple.WebKit.PluginCache",
                                             "com.apple.Safari"};
    return names;
}

ScannerRegistry::ScannerRegistry(const platform::Environment& environment,
                                 std::shared_ptr<RunningAppRegistry> runningApps)
    : scanners_(defaultScanners(environment, runningApps))
{
}

ScannerRegistry::ScannerRegistry(std::vector<std::shared_ptr<JunkScanner>> scanners)
    : scanners_(std::move(scanners))
{
}

std::shared_ptr<ScannerRegistry> ScannerRegistry::shared()
{
    static const auto registry =
        std::make_shared<ScannerRegistry>(platform::Environment::fromProcess(), RunningAppRegistry::shared());
    return registry;
}

}  // namespace ormelin::cleanup
