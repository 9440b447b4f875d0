// Every junk scanner ends with ScanCancelled once its stop token is set, also in the middle
// of measuring a folder: asked to stop at a named entry, it reports nothing after it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/downloads_scanner.h"
#include "cleanup/engine/language_files_scanner.h"
#include "cleanup/engine/log_scanner.h"
#include "cleanup/engine/mail_attachment_scanner.h"
#include "cleanup/engine/scan_engine.h"
#include "cleanup/engine/scanner_registry.h"
#include "cleanup/engine/system_junk_scanner.h"
#include "cleanup/engine/trash_scanner.h"
#include "cleanup/engine/xcode_junk_scanner.h"
#include "engine_test_support.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::FixtureEntry;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

// A user-cache scanner with the registry's never-touch list and nothing running, used alone and
// inside the system junk case.
std::unique_ptr<CacheScanner> caches(const platform::Environment& environment)
{
    return std::make_unique<CacheScanner>(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(), environment,
                                          nothingRunning());
}

// A user-log scanner with nothing running, used alone and inside the system junk case.
std::unique_ptr<LogScanner> logs(const platform::Environment& environment)
{
    return std::make_unique<LogScanner>(CleanupCategory::userLogs, environment, nothingRunning());
}

TEST(ScannerStop, EveryScannerStopsAtTheEntryWhereItIsAsked)
{
    using Make = std::function<std::unique_ptr<JunkScanner>(const platform::Environment&)>;
    struct Case {
        const char* scanner;
        std::vector<FixtureEntry> home;
        std::vector<FixtureEntry> system;
        std::string stopAt;  // the name of the reported location where the stop is asked
        Make make;
    };
    // Mail attachments and downloads get this time, ninety days before the clock each environment
    // is set to.
    const auto old = fixedNow() - 90 * day;
    // Each case has two entries, so a stop at the named one leaves work still to do. The language
    // files case places its entries under the system root instead of the home.
    const std::vector<Case> cases{
        {"caches",
         {{"Library/Caches/a/x.bin", 3 * MiB}, {"Library/Caches/b/x.bin", 3 * MiB}},
         {},
         "a",
         [](const auto& e) { return caches(e); }},
        {"logs",
         {{"Library/Logs/a.log", 3 * MiB}, {"Library/Logs/b.log", 3 * MiB}},
         {},
         "a.log",
         [](const auto& e) { return logs(e); }},
        {"system junk",
         {{"Library/Caches/a/x.bin", 3 * MiB}, {"Library/Logs/b.log", 3 * MiB}},
         {},
         "a",
         [](const auto& e) {
             // System junk wraps a cache and a log scanner, so a stop asked inside either must end
             // the whole scan.
             return std::make_unique<SystemJunkScanner>(CleanupCategory::systemJunk, caches(e), logs(e), e);
         }},
        {"trash",
         {{".local/share/Trash/files/a.bin", 3 * MiB}, {".local/share/Trash/info", ormelin::test::Folder{}}},
         {},
         "Trash",
         [](const auto& e) { return std::make_unique<TrashScanner>(CleanupCategory::trashBins, e); }},
        {"mail attachments",
         {{"Library/Mail/V10/Box/Attachments/a.bin", ormelin::test::Allocated{3 * MiB}, old},
          {"Library/Mail/V10/Other/Attachments/b.bin", ormelin::test::Allocated{3 * MiB}, old}},
         {},
         "V10",
         [](const auto& e) { return std::make_unique<MailAttachmentScanner>(CleanupCategory::mailAttachments, e); }},
        {"xcode",
         {{"Library/Developer/Xcode/DerivedData/a.bin", 3 * MiB}, {"Library/Developer/Xcode/Archives/b.bin", 3 * MiB}},
         {},
         "DerivedData",
         [](const auto& e) { return std::make_unique<XcodeJunkScanner>(CleanupCategory::xcodeJunk, e); }},
        {"browser caches",
         {{"Library/Caches/Firefox/Profiles/a.bin", 3 * MiB}, {"Library/Caches/Arc/b.bin", 3 * MiB}},
         {},
         "Profiles",
         [](const auto& e) { return std::make_unique<BrowserCacheScanner>(e); }},
        {"downloads",
         {{"Downloads/a.iso", Text{"a"}, old}, {"Downloads/b.iso", Text{"b"}, old}},
         {},
         "a.iso",
         [](const auto& e) { return std::make_unique<DownloadsScanner>(CleanupCategory::downloads, e); }},
        {"language files",
         {},
         {{"Applications/A.app/Contents/Resources/fr.lproj/x", 3 * MiB},
          {"Applications/B.app/Contents/Resources/de.lproj/x", 3 * MiB}},
         "A.app",
         [](const auto& e) { return std::make_unique<LanguageFilesScanner>(CleanupCategory::languageFiles, e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanner);
        TestEnvironment env;
        env.setNow(fixedNow());
        for (const auto& entry : c.home)
            env.addHome(entry);
        for (const auto& entry : c.system)
            env.addSystem(entry);
        std::stop_source stop;
        std::vector<std::filesystem::path> reported;
        // Records every reported location and requests the stop when the named one arrives; the
        // scanner must notice it before reporting anything further.
        const LocationCallback progress = [&](const std::filesystem::path& location) {
            reported.push_back(location);
            if (location.filename() == c.stopAt)
                stop.request_stop();
        };
        auto scanner = c.make(env.environment());
        // A scanner that finished without checking its token would return normally, and this
        // expectation would fail.
        EXPECT_THROW(scanner->scan(progress, stop.get_token()), ScanCancelled);
        ASSERT_FALSE(reported.empty());
        // The last reported location is the named one, so nothing was reported after the stop was
        // asked.
        EXPECT_EQ(reported.back().filename(), c.stopAt);
    }
}

TEST(ScannerStop, TheJunkScanStopsAtANamedEntryWithEveryScanner)
{
    // The real scanners of a Deep Clean scan over one home: a stop asked when one of them
    // reaches a named cache folder ends all of them, and the scan gives the cancellation.
    TestEnvironment env;
    env.setNow(fixedNow());
    // Six folders of one 2 MiB file each, spread over the locations the scanners cover; only the
    // folder named stop-here triggers the stop.
    for (const char* folder : {"Library/Caches/a", "Library/Caches/stop-here", "Library/Logs/c", "Downloads/d",
                               "Library/Developer/Xcode/DerivedData/e", ".local/share/Trash/files/f"})
        env.addHome({std::string(folder) + "/x.bin", 2 * MiB});
    // The engine runs every scanner the registry builds over this one home.
    const ScanEngine engine(std::make_shared<ScannerRegistry>(env.environment(), nothingRunning()));
    std::stop_source stop;
    // The stop comes from whichever scanner reports a current path ending in /stop-here.
    const ScanEngine::ProgressCallback progress = [&](const ScanProgress& record) {
        if (record.currentPath.ends_with("/stop-here"))
            stop.request_stop();
    };
    EXPECT_THROW(engine.scan(progress, stop.get_token()), ScanCancelled);
    // The stop flag being set shows the cancellation followed the named folder being reached.
    EXPECT_TRUE(stop.stop_requested());
}

}  // namespace
}  // namespace ormelin::cleanup
