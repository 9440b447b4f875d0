/*
 * Builds the fixed set of junk scanners from the category table and keeps it for the process.
 * defaultScanners walks cleanupCategories in order and asks scannerFor for each row not filled
 * inside another, so the scanner order follows the table. The System Junk scanner is built
 * together with its cache and log scanners, which fill the user cache and log categories. Every
 * scanner that takes one shares a single running-application registry.
 */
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

// The scanner of a category that a scanner of its own fills; none for those filled inside
// another category's scanner (CategoryDescriptor::filledInside), made with that one.
std::shared_ptr<JunkScanner> scannerFor(CleanupCategory category, const platform::Environment& environment,
                                        const std::shared_ptr<RunningAppRegistry>& runningApps)
{
    switch (category) {
    case CleanupCategory::systemJunk:
        // The inner scanners are made here with their own categories and are owned by the System
        // Junk scanner; no separate scanner exists for those categories.
        return std::make_shared<SystemJunkScanner>(
            category,
            std::make_unique<CacheScanner>(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(),
                                           environment, runningApps),
            std::make_unique<LogScanner>(CleanupCategory::userLogs, environment, runningApps), environment);
    case CleanupCategory::userCaches:
    case CleanupCategory::userLogs:
        // Filled inside System Junk: they have no scanner of their own, and defaultScanners never
        // asks for them.
        return nullptr;
    case CleanupCategory::trashBins:
        return std::make_shared<TrashScanner>(category, environment);
    case CleanupCategory::mailAttachments:
        return std::make_shared<MailAttachmentScanner>(category, environment);
    case CleanupCategory::xcodeJunk:
        return std::make_shared<XcodeJunkScanner>(category, environment);
    case CleanupCategory::browserCaches:
        // Unlike the others, this scanner is given no category argument.
        return std::make_shared<BrowserCacheScanner>(environment, runningApps);
    case CleanupCategory::downloads:
        return std::make_shared<DownloadsScanner>(category, environment);
    case CleanupCategory::languageFiles:
        return std::make_shared<LanguageFilesScanner>(category, environment);
    }
    // Reached only for a value outside the enumerators listed above.
    return nullptr;
}

std::vector<std::shared_ptr<JunkScanner>> defaultScanners(const platform::Environment& environment,
                                                          const std::shared_ptr<RunningAppRegistry>& runningApps)
{
    std::vector<std::shared_ptr<JunkScanner>> scanners;
    for (const auto& row : cleanupCategories)
        if (!row.filledInside)
            scanners.push_back(scannerFor(row.category, environment, runningApps));
    return scanners;
}

}  // namespace

const std::set<std::string>& ScannerRegistry::neverTouchCaches()
{
    // A function-local static: it is made once on the first call, its initialisation is
    // thread-safe by the language rules, and every call returns the same set.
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
    // Made on the first call from the process environment and the shared running-app registry;
    // every later call returns the same pointer.
    static const auto registry =
        std::make_shared<ScannerRegistry>(platform::Environment::fromProcess(), RunningAppRegistry::shared());
    return registry;
}

}  // namespace ormelin::cleanup
