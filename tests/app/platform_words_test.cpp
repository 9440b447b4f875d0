// Every text the window shows names this platform's things: the computer, the file manager,
// the file index and the thumbnail cache, never another platform's.
#include <gtest/gtest.h>

#include "app/module.h"
#include "platform/platform_words.h"
#include "support/platform_words_check.h"
#include "support/qt_print.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "tools/demo_tree.h"

namespace ormelin {
namespace {

TEST(PlatformWords, TheCheckFindsAnotherPlatformsWordsAndPassesPathsOver)
{
    // Each text is paired with exactly the foreign words the check must report, written as the
    // text has them, so LAUNCH AGENTS stays in capitals. The first ten carry one such word each.
    // The last four must report nothing: this platform's own word, a file name that begins with
    // Mac, a path through .app and MacOS folders, and a joined-up identifier.
    const std::pair<const char*, QStringList> cases[] = {
        {"Your Mac needs attention", {"Mac"}},
        {"Show in Finder", {"Finder"}},
        {"Re-index Spotlight", {"Spotlight"}},
        {"Clear Quick Look Cache", {"Quick Look"}},
        {"One-tap macOS housekeeping.", {"macOS"}},
        {"Current v1.2 · via App Store", {"App Store"}},
        {"Localization files for languages you don't use, inside app bundles.", {"app bundle"}},
        {"LAUNCH AGENTS", {"LAUNCH AGENTS"}},
        {"Daemons are system services", {"Daemons"}},
        {"Launch Agent", {"Launch Agent"}},
        {"Your computer needs attention", {}},
        {"MacBook Pro charger.pdf", {}},
        {"/Applications/Editor.app/Contents/MacOS/Editor", {}},
        {"reindexSpotlight", {}},
    };
    // EXPECT_EQ compares the whole lists, so an extra or a missing word fails, and the text is
    // printed with the failure.
    for (const auto& [text, words] : cases)
        EXPECT_EQ(test::foreignPlatformWords(QString::fromUtf8(text)), words) << text;
}

TEST(PlatformWords, TheTableNamesThisPlatform)
{
    const auto& words = platform::platformWords();
    // All eighteen entries of the table must be filled in and free of foreign words, the app store
    // and software centre entries included.
    for (const auto& word : {words.computer, words.computerTitle, words.systemName, words.fileManager,
                             words.showInFileManager, words.fileIndex, words.fileIndexTitle, words.thumbnailCache,
                             words.thumbnailCacheTitle, words.terminal, words.appStore, words.softwareCentre,
                             words.appFrameworks, words.appBundles, words.userServicesTitle,
                             words.systemServicesTitle, words.systemServices, words.systemServiceBadge}) {
        EXPECT_FALSE(word.isEmpty());
        EXPECT_TRUE(test::foreignPlatformWords(word).isEmpty()) << word.toStdString();
    }
}

// Every module over the demo tree (whose sample names aside), then the chat panel.
TEST(PlatformWords, NoScreenNamesAnotherPlatform)
{
    test::TestEnvironment env;
    // The demo tree is built under the test's own base folder, and the four folders set below
    // point the screens at it instead of at this machine's.
    const auto demo = demo::buildDemoTree(env.base() / "demo");
    auto environment = env.environment();
    environment.home = demo.home;
    environment.systemRoot = demo.systemRoot;
    environment.dataHome = demo.dataHome;
    environment.configHome = demo.configHome;
    test::ScreenHarness harness(environment);
    ASSERT_TRUE(harness.loaded());
    for (auto module : app::allModules) {
        const QString title = app::moduleTitle(module);
        harness.show(title);
        // A failure names the module whose screen showed the foreign text.
        EXPECT_EQ(harness.foreignPlatformTexts(), QStringList()) << title.toStdString();
    }
    // The chat panel belongs to no module, so the loop above never shows it. It is opened on its
    // own and left to settle before its texts are read.
    harness.root().agent()->present();
    ASSERT_TRUE(harness.driver().waitSettled()) << harness.driver().lastError().toStdString();
    EXPECT_EQ(harness.foreignPlatformTexts(), QStringList()) << "chat panel";
}

}  // namespace
}  // namespace ormelin
