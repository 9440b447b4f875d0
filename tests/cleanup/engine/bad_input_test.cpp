// Hostile file systems: unreadable folders, entries that vanish mid-scan, link loops, names
// that are not UTF-8 and very deep trees. Nothing may crash, hang or be lost.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QThreadPool>
#include <QtTest/QTest>

#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/cleanup_coordinator.h"
#include "cleanup/engine/downloads_scanner.h"
#include "cleanup/engine/language_files_scanner.h"
#include "cleanup/engine/log_scanner.h"
#include "cleanup/engine/mail_attachment_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "engine_test_support.h"
#include "platform/file_system.h"
#include "platform/walker.h"
#include "support/fifo.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::Allocated;
using ormelin::test::Folder;
using ormelin::test::permissionsEnforced;
using ormelin::test::setModifiedTime;
using ormelin::test::Symlink;
using ormelin::test::TestEnvironment;

CacheScanner cacheScanner(const TestEnvironment& env)
{
    return CacheScanner(CleanupCategory::userCaches, ScannerRegistry::neverTouchCaches(), env.environment(),
                        nothingRunning());
}

std::vector<std::string> fileNames(const std::vector<JunkNode>& nodes)
{
    std::vector<std::string> out;
    for (const auto& node : nodes)
        out.push_back(node.url.filename().native());
    std::sort(out.begin(), out.end());
    return out;
}

// Folders set to mode 0 cannot be listed, so "locked" should drop out entirely, while "partly"
// stays because only its subfolder is sealed.
TEST(BadInput, UnreadableFoldersAreMeasuredAsWhatCanBeRead)
{
    // A user for whom permission bits are not enforced could still read the locked folders, and
    // every expectation below would then be wrong.
    if (!permissionsEnforced())
        GTEST_SKIP() << "permission bits are not enforced for this user";
    TestEnvironment env;
    env.setNow(fixedNow());
    env.addHome({"Library/Caches/locked/a.bin", 5 * MiB});
    env.addHome({"Library/Caches/open/a.bin", 2 * MiB});
    env.addHome({"Library/Caches/partly/visible.bin", 2 * MiB});
    env.addHome({"Library/Caches/partly/sealed/hidden.bin", 8 * MiB});
    ::chmod((env.home() / "Library/Caches/locked").c_str(), 0);
    ::chmod((env.home() / "Library/Caches/partly/sealed").c_str(), 0);

    // The scanner is given no progress callback and no stop token.
    auto items = cacheScanner(env).scan({}, {});
    EXPECT_EQ(fileNames(items), (std::vector<std::string>{"open", "partly"}));
    for (const auto& item : items) {
        if (item.url.filename() == "partly") {
            // Its own blocks, the file and the sealed folder's own blocks, as du counts what it can read.
            const auto partly = env.home() / "Library/Caches/partly";
            // The 8 MiB hidden.bin does not count. The sealed folder adds only its own directory
            // blocks, because its listing cannot be read.
            EXPECT_EQ(item.sizeBytes, platform::allocatedSize(partly) + platform::allocatedSize(partly / "visible.bin")
                                          + platform::allocatedSize(partly / "sealed"));
        }
    }

    // With the Mail root locked, the mail scanner reports reaching that root once, cannot go below
    // it, and yields no nodes.
    env.addHome({"Library/Mail/V10/Attachments/a.bin", 5 * MiB});
    ::chmod((env.home() / "Library/Mail").c_str(), 0);
    LocationLog log;
    EXPECT_TRUE(MailAttachmentScanner(CleanupCategory::mailAttachments, env.environment()).scan(log.callback(), {}).empty());
    EXPECT_EQ(log.paths.size(), 1u);  // the mail root itself

    // The file is backdated 60 days, so it would be a candidate if its folder could be read.
    env.addHome({"Downloads/big.iso", Allocated{120'000'000}, fixedNow() - 60 * day});
    ::chmod((env.home() / "Downloads").c_str(), 0);
    LocationLog none;
    EXPECT_TRUE(DownloadsScanner(CleanupCategory::downloads, env.environment()).scan(none.callback(), {}).empty());
    // Unlike the mail scanner, the downloads scanner reports no location at all when its folder is
    // locked.
    EXPECT_TRUE(none.paths.empty());
    ::chmod((env.home() / "Library/Mail").c_str(), 0755);
    ::chmod((env.home() / "Downloads").c_str(), 0755);
}

TEST(BadInput, AnInfoPlistThatIsAFifoDoesNotHoldTheJunkScan)
{
    // The cache of a bundle identifier is named after its application, whose Info.plist is
    // looked for in every application bundle: one that is a FIFO is passed over at once.
    TestEnvironment env;
    env.setNow(fixedNow());
    env.addHome({"Library/Caches/com.example.Pipe/a.bin", 3 * MiB});
    env.addSystem({"Applications/Pipe.app/Contents/MacOS", Folder{}});
    const auto fifo = ormelin::test::makeFifo(env.systemRoot() / "Applications/Pipe.app/Contents/Info.plist");
    // The scan runs on its own thread, so a scan stuck opening the FIFO shows up as a failed
    // assertion instead of blocking the test.
    auto scan = std::async(std::launch::async, [&] { return cacheScanner(env).scan({}, {}); });
    // The scan must end while the FIFO never gets a writer. Only then is get() called, which would
    // otherwise wait on a stuck scan forever.
    ASSERT_TRUE(ormelin::test::endsWithoutAWriter(scan, {fifo}));
    // The cache is still offered, under its bundle-identifier folder name, even though its
    // application's Info.plist could not be read.
    EXPECT_EQ(fileNames(scan.get()), std::vector<std::string>{"com.example.Pipe"});
}

TEST(BadInput, EntriesThatVanishWhileReportedArePassedOver)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    // The away folder sits outside every scanned tree, so a renamed entry truly leaves the scan.
    const auto away = env.base() / "away";
    std::filesystem::create_directories(away);
    // Moves the reported entry out of the scanned folder when its name starts with "gone".
    auto vanish = [&](const std::filesystem::path& path) {
        if (path.filename().native().starts_with("gone"))
            std::filesystem::rename(path, away / path.filename());
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int64_t>> entries;
        std::function<std::vector<JunkNode>()> scan;
        std::vector<std::string> expected;
    };
    // Each case seeds one entry named gone* and one named stays*; only the stays* entry may come
    // back.
    const Case cases[] = {
        {"caches",
         {{"Library/Caches/gone.cache/a", 3 * MiB}, {"Library/Caches/stays/a", 3 * MiB}},
         [&] { return cacheScanner(env).scan(vanish, {}); },
         {"stays"}},
        {"logs",
         {{"Library/Logs/gone.log", 3 * MiB}, {"Library/Logs/stays.log", 3 * MiB}},
         [&] { return LogScanner(CleanupCategory::userLogs, env.environment(), nothingRunning()).scan(vanish, {}); },
         {"stays.log"}},
        {"downloads",
         {{"Downloads/gone.iso", 120'000'000}, {"Downloads/stays.iso", 120'000'000}},
         [&] { return DownloadsScanner(CleanupCategory::downloads, env.environment()).scan(vanish, {}); },
         {"stays.iso"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, bytes] : c.entries)
            env.addHome({path, Allocated{bytes}, fixedNow() - 60 * day});
        EXPECT_EQ(fileNames(c.scan()), c.expected);
    }

    // An application whose bundle disappears once reported.
    env.addSystem({"Applications/gone.app/Contents/Resources/fr.lproj/x", 600 * KiB});
    auto environment = env.environment();
    // The bundle gone.app is renamed away as soon as it is reported, and no other application
    // exists, so no node may remain.
    EXPECT_TRUE(LanguageFilesScanner(CleanupCategory::languageFiles, environment).scan(vanish, {}).empty());
}

TEST(BadInput, SymbolicLinkLoopsAreNeverFollowed)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    env.addHome({"Library/Caches/loopy/data.bin", 2 * MiB});
    // "self" points at its own folder and "up" at its parent. Following either one would loop.
    env.addHome({"Library/Caches/loopy/self", Symlink{"."}});
    env.addHome({"Library/Caches/loopy/up", Symlink{".."}});
    // ring-a and ring-b point at each other, a cycle with no real target.
    env.addHome({"Library/Caches/ring-a", Symlink{"ring-b"}});
    env.addHome({"Library/Caches/ring-b", Symlink{"ring-a"}});
    // This link points back at the Mail root. Entering it would walk the mail tree again without
    // end.
    env.addHome({"Library/Mail/V10/loop", Symlink{".."}});
    env.addHome({"Library/Mail/V10/box/Attachments/a.bin", 2 * MiB});
    setModifiedTime(env.home() / "Library/Mail/V10/box/Attachments", fixedNow() - 60 * day);

    auto caches = cacheScanner(env).scan({}, {});
    // Only loopy is offered; the two ring links yield no node.
    ASSERT_EQ(caches.size(), 1u);
    // The links count only their own blocks, not their targets, so data.bin counts once.
    EXPECT_EQ(caches[0].sizeBytes, platform::allocatedSize(env.home() / "Library/Caches/loopy") +
                                       platform::allocatedSize(env.home() / "Library/Caches/loopy/data.bin") +
                                       platform::allocatedSize(env.home() / "Library/Caches/loopy/self") +
                                       platform::allocatedSize(env.home() / "Library/Caches/loopy/up"));
    LocationLog log;
    auto mail = MailAttachmentScanner(CleanupCategory::mailAttachments, env.environment()).scan(log.callback(), {});
    EXPECT_EQ(mail.size(), 1u);
    EXPECT_EQ(log.paths.size(), 3u);  // Mail, V10, box: the link is not entered
}

TEST(BadInput, DeepMailTreeIsWalkedWithoutRecursion)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    std::string deep = "Library/Mail";
    std::filesystem::create_directories(env.home() / deep);
    // The loop builds a chain of 1000 nested folders, each named "d", below Library/Mail.
    for (int i = 0; i < 1000; ++i) {
        deep += "/d";
        std::filesystem::create_directory(env.home() / deep);
    }
    env.addHome({deep + "/Attachments/a.bin", 2 * MiB});
    // The Attachments folder is backdated 60 days, the same age the other mail tests give it to be
    // offered.
    setModifiedTime(env.home() / deep / "Attachments", fixedNow() - 60 * day);
    auto items = MailAttachmentScanner(CleanupCategory::mailAttachments, env.environment()).scan({}, {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].url, env.home() / deep / "Attachments");
}

// Percent-decodes the Path= line of a .trashinfo back into bytes.
std::string trashInfoPath(const std::filesystem::path& info)
{
    // A missing or unreadable file reads as empty text, which has no Path= line and so yields an
    // empty string.
    auto text = platform::readFile(info).value_or("");
    auto start = text.find("Path=");
    if (start == std::string::npos)
        return {};
    // If the line has no newline, find returns npos, and npos - start - 5 is still huge, so substr
    // takes the rest of the text.
    auto line = text.substr(start + 5, text.find('\n', start) - start - 5);
    // Decoding the percent-encoding restores the raw name bytes, so a name that is not UTF-8
    // compares byte for byte with the original path.
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(line)).toStdString();
}

TEST(BadInput, NamesThatAreNotUtf8AreFoundMeasuredAndMovedToTheTrash)
{
    TestEnvironment env;
    env.setNow(fixedNow());
    // Both names contain bytes that are not valid UTF-8 on their own; the download name adds a
    // second such byte.
    const std::string cache = "caf\xE9";            // Latin-1 bytes
    const std::string download = "r\xE9sum\xE9\xFF.iso";
    env.addHome({"Library/Caches/" + cache + "/data.bin", 2 * MiB});
    env.addHome({"Downloads/" + download, Allocated{120'000'000}, fixedNow() - 60 * day});

    // This is the full registry with the real scanners, run through the coordinator as in normal
    // use.
    auto registry = std::make_shared<ScannerRegistry>(env.environment(), nothingRunning());
    CleanupCoordinator coordinator(std::make_shared<ScanEngine>(registry), env.environment());
    // A short pause after each clean lets the coordinator return to ready quickly between the
    // cleans below.
    coordinator.setCleanedPause(10ms);
    coordinator.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.state().phase() == CleanupState::Phase::ready; }, 10000));
    const auto& results = *coordinator.results();
    ASSERT_TRUE(results.contains(CleanupCategory::systemJunk));
    ASSERT_TRUE(results.contains(CleanupCategory::downloads));
    // The cache folder is the first child of the first System Junk node.
    const auto& cacheNode = results.at(CleanupCategory::systemJunk)[0].children[0];
    EXPECT_EQ(cacheNode.url, env.home() / "Library/Caches" / cache);
    EXPECT_EQ(cacheNode.sizeBytes, platform::allocatedSize(cacheNode.url) + platform::allocatedSize(cacheNode.url / "data.bin"));
    // Only the readable prefix is checked, since the display form of the trailing byte is not
    // fixed here.
    EXPECT_TRUE(QString::fromStdString(cacheNode.displayName).startsWith("caf"));
    EXPECT_EQ(results.at(CleanupCategory::downloads)[0].url, env.home() / "Downloads" / download);

    // Each clean must reach ready before the next one starts, and any error message is printed on
    // failure.
    for (auto category : {CleanupCategory::systemJunk, CleanupCategory::downloads}) {
        coordinator.clean(category);
        ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.state().phase() == CleanupState::Phase::ready; }, 10000))
            << coordinator.errorMessage().toStdString();
    }
    // The Trash uses a files/ folder for the moved entries and an info/ folder for their
    // .trashinfo records.
    const auto trash = env.home() / ".local/share/Trash";
    for (const auto& [folder, name] : {std::pair{env.home() / "Library/Caches", cache},
                                       std::pair{env.home() / "Downloads", download}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::exists(folder / name));
        EXPECT_TRUE(platform::exists(trash / "files" / name));
        // Restorable: the .trashinfo gives back the original bytes.
        EXPECT_EQ(trashInfoPath(trash / "info" / (name + ".trashinfo")), (folder / name).native());
    }
    // This waits for the pool's threads before the environment's tree goes away.
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace
}  // namespace ormelin::cleanup
