// Every junk scanner that walks or measures a folder ends with the walk's WalkError when the
// process has no descriptor left to open the folders below it: never a smaller size, never
// an item left out in silence, and never a crash of the threads that measure side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/downloads_scanner.h"
#include "cleanup/engine/language_files_scanner.h"
#include "cleanup/engine/log_scanner.h"
#include "cleanup/engine/mail_attachment_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "cleanup/engine/xcode_junk_scanner.h"
#include "engine_test_support.h"
#include "platform/walk_error.h"
#include "support/descriptor_limit.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::TestEnvironment;
using ormelin::test::Text;

// A scanner that measures its folders side by side (caches, language files) is given
// enough of them that several threads meet the failure.
TEST(ScannerWalkFailure, EveryScannerEndsWithTheWalksErrorWhenOutOfDescriptors)
{
    if (!ormelin::test::descriptorsCanRunOut)
        GTEST_SKIP() << ormelin::test::sanitizerNeedsDescriptors;
    using Make = std::function<std::unique_ptr<JunkScanner>(const platform::Environment&)>;
    struct Case {
        const char* scanner;
        bool inSystem;                     // the folders are below the system root, else the home
        std::vector<std::string> folders;  // what the scanner measures or walks, each a few levels deep
        std::string walked;                // the root of the walk that fails; empty: one of the folders
        Make make;
    };
    std::vector<std::string> caches, languages;
    for (int i = 0; i < 300; ++i)  // more than one run of those reported together
        caches.push_back("Library/Caches/com.example." + std::to_string(i));
    for (const char* code : {"fr", "de", "es", "it", "ja", "ko", "nl", "sv"})
        languages.push_back(std::string("Applications/A.app/Contents/Resources/") + code + ".lproj");
    const Case cases[] = {
        {"caches", false, caches, "",
         [](const auto& e) {
             return std::make_unique<CacheScanner>(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(), e,
                                                   nothingRunning());
         }},
        {"logs", false, {".local/state/editor"}, ".local/state",
         [](const auto& e) { return std::make_unique<LogScanner>(CleanupCategory::userLogs, e, nothingRunning()); }},
        {"mail attachments", false, {"Library/Mail/V10"}, "Library/Mail",
         [](const auto& e) { return std::make_unique<MailAttachmentScanner>(CleanupCategory::mailAttachments, e); }},
        {"xcode", false, {"Library/Developer/Xcode/DerivedData"}, "",
         [](const auto& e) { return std::make_unique<XcodeJunkScanner>(CleanupCategory::xcodeJunk, e); }},
        {"browser caches", false, {"Library/Caches/Arc"}, "",
         [](const auto& e) { return std::make_unique<BrowserCacheScanner>(e); }},
        {"downloads", false, {"Downloads/folder"}, "",
         [](const auto& e) { return std::make_unique<DownloadsScanner>(CleanupCategory::downloads, e); }},
        {"language files", true, languages, "",
         [](const auto& e) { return std::make_unique<LanguageFilesScanner>(CleanupCategory::languageFiles, e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scanner);
        TestEnvironment env;
        env.setNow(fixedNow());
        const auto base = c.inSystem ? env.systemRoot() : env.home();
        for (const auto& top : c.folders) {
            std::string folder = top;
            for (int level = 0; level < 4; ++level) {
                const ormelin::test::FixtureEntry file{folder + "/part.bin", Text{"part"}};
                c.inSystem ? env.addSystem(file) : env.addHome(file);
                folder += "/d";
            }
        }
        auto scanner = c.make(env.environment());
        ormelin::test::DescriptorLimit limit(2);
        ASSERT_TRUE(limit.lowered());
        try {
            scanner->scan({}, {});
            limit.lift();
            ADD_FAILURE() << "the scan ended as if it had read everything";
        } catch (const platform::WalkError& error) {
            limit.lift();
            EXPECT_EQ(error.error(), EMFILE);
            if (!c.walked.empty())
                EXPECT_EQ(error.folder(), base / c.walked);
            else
                EXPECT_NE(std::find(c.folders.begin(), c.folders.end(), error.folder().lexically_relative(base).native()),
                          c.folders.end())
                    << error.folder();
        }
    }
}

}  // namespace
}  // namespace ormelin::cleanup
