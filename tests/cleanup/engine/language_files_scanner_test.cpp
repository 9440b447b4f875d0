/*
 * Checks LanguageFilesScanner against a fixture tree under the environment's system root, with the
 * clock fixed. Each test adds .lproj folders of chosen du sizes inside application bundles and
 * runs a fresh scanner with a chosen list of preferred languages. The tests cover which names
 * those languages protect, which localisations are offered and how they are grouped per
 * application, and which bundles are examined and reported as progress. They also check the order
 * of the groups, cancelling mid-scan, and a scan that must finish while it holds the only thread
 * of Qt's global pool.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "cleanup/engine/language_files_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Folder;
using ormelin::test::TestEnvironment;

// Comfortably above the offer threshold, which the threshold test places between 499,712 and
// 503,808 bytes.
constexpr std::int64_t enough = 600 * KiB;

class LanguageFilesScannerTest : public ::testing::Test {
protected:
    // Fixes the environment's clock so that every scan sees the same moment.
    LanguageFilesScannerTest() { env.setNow(fixedNow()); }

    // A localisation folder that takes `bytes` as du counts it, its own blocks included.
    void addLocalisation(const std::string& app, const std::string& folder, std::int64_t bytes)
    {
        // The folder lies at Applications/<app>/Contents/Resources/<folder> below the system root,
        // and Localizable.strings fills whatever the folder's own blocks leave.
        addFolderTaking(env.systemRoot(), "Applications/" + app + "/Contents/Resources/" + folder, bytes,
                        "Localizable.strings");
    }
    // Each call makes a new scanner, with the environment's preferred languages replaced by
    // `languages`. Without a log, the progress callback is null.
    std::vector<JunkNode> scan(std::vector<std::string> languages, LocationLog* log = nullptr,
                               std::stop_token stop = {})
    {
        auto environment = env.environment();
        environment.preferredLanguages = std::move(languages);
        return LanguageFilesScanner(CleanupCategory::languageFiles, environment)
            .scan(log ? log->callback() : nullptr, stop);
    }
    // The names are sorted so that comparisons do not depend on the order in which the scanner
    // lists its children.
    static std::vector<std::string> childNames(const JunkNode& parent)
    {
        auto out = names(parent.children);
        std::sort(out.begin(), out.end());
        return out;
    }

    TestEnvironment env;
};

TEST_F(LanguageFilesScannerTest, ProtectedNamesFromPreferredLanguages)
{
    struct Case {
        std::vector<std::string> languages;
        std::set<std::string> expected;
    };
    // Base and en are always protected, each both bare and with .lproj. "zh-Hans-CN" protects
    // itself and "zh", but not "zh-Hans". The tag "-x" is kept as written and also protects "x".
    const Case cases[] = {
        {{}, {"Base", "Base.lproj", "en", "en.lproj"}},
        {{"zh-Hans-CN"},
         {"Base", "Base.lproj", "en", "en.lproj", "zh-Hans-CN", "zh-Hans-CN.lproj", "zh", "zh.lproj"}},
        {{"-x"}, {"Base", "Base.lproj", "en", "en.lproj", "-x", "-x.lproj", "x", "x.lproj"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFilesScanner::protectedNames(c.languages), c.expected);
}

TEST_F(LanguageFilesScannerTest, OffersUnusedLanguagesAboveTheThreshold)
{
    // With languages de-DE, en-US, zh-Hans-CN and en-GB, Base, en and de are protected. zh-Hans is
    // not, because only zh-Hans-CN and zh are. en_GB is not either, because it uses an underscore
    // where en-GB has a hyphen. English, fr and ja are not covered by any language.
    for (auto folder : {"Base.lproj", "en.lproj", "de.lproj", "fr.lproj", "ja.lproj", "zh-Hans.lproj",
                        "en_GB.lproj", "English.lproj"})
        addLocalisation("Editor.app", folder, enough);
    // 500,000 rounded down to whole blocks is 122 × 4096 = 499,712, which is not offered. One
    // block more, 503,808 for es, is offered.
    const std::int64_t below = (500'000 / block) * block;  // 499,712
    addLocalisation("Editor.app", "it.lproj", below);
    addLocalisation("Editor.app", "es.lproj", below + block);

    auto result = scan({"de-DE", "en-US", "zh-Hans-CN", "en-GB"});
    ASSERT_EQ(result.size(), 1u);
    const auto& editor = result[0];
    // Results come as one group per application, named by the bundle's stem and located at the
    // bundle. The group's own size is 0, so its total is just the sum of its leaves.
    EXPECT_EQ(editor.displayName, "Editor");
    EXPECT_EQ(editor.url, env.systemRoot() / "Applications/Editor.app");
    EXPECT_EQ(editor.sizeBytes, 0);
    EXPECT_EQ(childNames(editor),
              (std::vector<std::string>{"English", "en_GB", "es", "fr", "ja", "zh-Hans"}));
    std::int64_t sum = 0;
    for (const auto& leaf : editor.children) {
        EXPECT_TRUE(leaf.isSelected);
        EXPECT_EQ(leaf.kind, JunkNode::Kind::languageFile);
        sum += leaf.sizeBytes;
    }
    EXPECT_EQ(editor.totalBytes(), sum);
}

// On a one-processor machine Qt's shared pool has a single thread, and a scan runs on it:
// measuring must not wait for that pool.
TEST_F(LanguageFilesScannerTest, AScanHoldingTheLastThreadOfTheSharedPoolEnds)
{
    for (auto folder : {"de.lproj", "fr.lproj", "ja.lproj"})
        addLocalisation("Editor.app", folder, enough);
    auto* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // A single thread means the scan itself occupies the whole pool. Any work the scan handed to
    // that pool and then waited for would never start.
    pool->setMaxThreadCount(1);
    auto future = QtConcurrent::run(pool, [this] { return scan({"en"}).size(); });
    const bool ended = QTest::qWaitFor([&] { return future.isFinished(); }, 20'000);
    // The thread count is restored before asserting, so a failure does not leave the pool at one
    // thread for later tests.
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(ended) << "the scan waits for a thread it holds itself";
    // The one group is Editor, since de, fr and ja are all unprotected when only "en" is
    // preferred.
    EXPECT_EQ(future.result(), 1u);
}

TEST_F(LanguageFilesScannerTest, OnlyBundlesDirectlyInApplicationsAreExamined)
{
    // None of these is a lowercase, non-hidden .app directly under the system Applications folder:
    // one is nested, one is hidden, one has an upper-case extension and one is not a bundle. None
    // of them is offered or reported.
    addLocalisation("Utilities/Inner.app", "fr.lproj", enough);
    addLocalisation(".Hidden.app", "fr.lproj", enough);
    addLocalisation("Caps.APP", "fr.lproj", enough);
    addLocalisation("NotABundle", "fr.lproj", enough);
    env.addSystem({"Applications/Bare.app/Contents/MacOS/bare", 4 * KiB});  // no Resources
    addLocalisation("Small.app", "fr.lproj", 100 * KiB);                    // nothing large enough
    // A bundle in the home Applications folder is not examined at all, even with a large
    // localisation.
    env.addHome({"Applications/Mine.app/Contents/Resources/fr.lproj/x", enough});

    LocationLog log;
    EXPECT_TRUE(scan({"en"}, &log).empty());
    auto reported = log.relativeTo(env.systemRoot() / "Applications");
    std::sort(reported.begin(), reported.end());
    // Only the bundles that are examined are reported as progress. Bare.app has no Resources and
    // Small.app's localisation is too small, so both are reported but neither is offered.
    EXPECT_EQ(reported, (std::vector<std::string>{"Bare.app", "Small.app"}));
}

TEST_F(LanguageFilesScannerTest, ApplicationsSortByTotalKeepingListingOrderForTies)
{
    addLocalisation("A.app", "fr.lproj", enough);
    addLocalisation("B.app", "fr.lproj", enough);
    addLocalisation("C.app", "fr.lproj", enough);
    // C.app has two 600 KiB localisations, so its total is largest and it comes first.
    addLocalisation("C.app", "ja.lproj", enough);
    std::vector<std::string> tie;
    // A and B tie, so their expected order is taken from listDirectory rather than from the
    // alphabet.
    for (const auto& e : platform::listDirectory(env.systemRoot() / "Applications"))
        if (e.name() != "C.app")
            tie.push_back(e.path.stem().native());
    EXPECT_EQ(names(scan({"en"})), (std::vector<std::string>{"C", tie[0], tie[1]}));
}

TEST_F(LanguageFilesScannerTest, CancellingAtANamedBundleEndsTheScan)
{
    addLocalisation("A.app", "fr.lproj", enough);
    addLocalisation("B.app", "fr.lproj", enough);
    // The first bundle in listing order is where the stop is requested.
    const auto first = platform::listDirectory(env.systemRoot() / "Applications").front().path;
    std::stop_source stop;
    auto environment = env.environment();
    int reported = 0;
    auto cancelAtFirst = [&](const std::filesystem::path& path) {
        ++reported;
        if (path == first)
            stop.request_stop();
    };
    // The stop is requested inside the progress callback for that bundle. The scan throws
    // ScanCancelled before reporting any other bundle, so exactly one report is seen.
    EXPECT_THROW(LanguageFilesScanner(CleanupCategory::languageFiles, environment).scan(cancelAtFirst, stop.get_token()),
                 ScanCancelled);
    EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace ormelin::cleanup
