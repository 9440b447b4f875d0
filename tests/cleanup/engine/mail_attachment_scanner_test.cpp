/*
 * Checks MailAttachmentScanner over the home folder's Library/Mail. Attachments folders are
 * created with chosen du sizes and modification times measured back from the fixed moment. The
 * scanner offers each one that is larger than 1 MiB and older than 30 days, as a single selected
 * node, largest first. Progress names the folders it walks through. The scan helper applies the
 * recorded modification times just before each scan, so fixtures must be added first and scanned
 * afterwards.
 */
#include <gtest/gtest.h>

#include "cleanup/engine/mail_attachment_scanner.h"
#include "engine_test_support.h"
#include "platform/walker.h"
#include "support/du_size.h"
#include "support/test_environment.h"

namespace ormelin::cleanup {
namespace {

using namespace ormelin::cleanup::test;

using ormelin::test::setModifiedTime;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;

class MailAttachmentScannerTest : public ::testing::Test {
protected:
    MailAttachmentScannerTest() { env.setNow(fixedNow()); }

    // An attachments folder that takes `bytes` as du counts it (its own blocks included), last
    // modified `age` before now.
    void addFolder(const std::string& relative, std::int64_t bytes, Clock::duration age)
    {
        // The folder and its part.bin together take `bytes` as du counts them. Its date is only
        // recorded here and is applied in scan.
        addFolderTaking(env.home(), "Library/Mail/" + relative, bytes, "part.bin");
        dated.emplace_back(env.home() / "Library/Mail" / relative, fixedNow() - age);
    }
    std::vector<JunkNode> scan(LocationLog* log = nullptr)
    {
        // Dates are applied after every fixture entry is written, so that no later write into a
        // dated folder moves its modification time.
        for (const auto& [path, when] : dated)
            setModifiedTime(path, when);
        // A new scanner is made for each call, and no stop is ever requested.
        return MailAttachmentScanner(CleanupCategory::mailAttachments, env.environment())
            .scan(log ? log->callback() : nullptr, {});
    }

    TestEnvironment env;
    std::vector<std::pair<std::filesystem::path, Clock::time_point>> dated;
};

TEST_F(MailAttachmentScannerTest, NoMailFolderMeansNothingAndNoProgress)
{
    LocationLog log;
    // Without a Library/Mail folder, the scan finds nothing and reports no location.
    EXPECT_TRUE(scan(&log).empty());
    EXPECT_TRUE(log.paths.empty());
}

TEST_F(MailAttachmentScannerTest, OffersLargeFoldersOlderThanThirtyDays)
{
    struct Case {
        const char* folder;
        std::int64_t bytes;
        Clock::duration age;
        bool offered;
    };
    // Offering needs strictly more than 1 MiB, so exactly 1 MiB fails and one extra block passes.
    // 29 days is too recent. A folder named lowercase "attachments" is not taken as an item, so
    // the walk goes into it and finds the Attachments folder inside.
    const Case cases[] = {
        {"V10/a/Attachments", MiB, 31 * day, false},                // exactly 1 MiB
        {"V10/b/Attachments", MiB + 4 * KiB, 31 * day, true},
        {"V10/c/Attachments", 5 * MiB, 29 * day, false},           // too recent
        {"V10/d/attachments/Attachments", 2 * MiB, 40 * day, true}, // other case: walked into
    };
    for (const auto& c : cases)
        addFolder(c.folder, c.bytes, c.age);
    // A plain file named Attachments is never offered.
    env.addHome({"Library/Mail/V10/e/Attachments", Text{"a plain file"}});
    // The folder under .hidden is large and 40 days old, yet it is not offered: the walk does not
    // enter hidden folders.
    env.addHome({"Library/Mail/.hidden/Attachments/x.bin", 5 * MiB});
    dated.emplace_back(env.home() / "Library/Mail/.hidden/Attachments", fixedNow() - 40 * day);

    auto items = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto path = env.home() / "Library/Mail" / c.folder;
        auto found = std::find_if(items.begin(), items.end(), [&](const JunkNode& n) { return n.url == path; });
        EXPECT_EQ(found != items.end(), c.offered);
    }
    // Only b (1 MiB + 4 KiB) and d (2 MiB) are offered. d comes first because it is larger, and
    // its parent is the lowercase "attachments".
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].url.parent_path().filename(), "attachments");  // the larger first
    for (const auto& item : items) {
        EXPECT_EQ(item.displayName, "Attachments");
        EXPECT_EQ(item.kind, JunkNode::Kind::mailAttachment);
        EXPECT_TRUE(item.isSelected);
    }
}

TEST_F(MailAttachmentScannerTest, OuterAttachmentsIsMeasuredWholeAndNotReported)
{
    env.addHome({"Library/Mail/V10/box/Attachments/Attachments/inner.bin", 3 * MiB});
    env.addHome({"Library/Mail/V10/box/Attachments/outer.bin", 2 * MiB});
    dated.emplace_back(env.home() / "Library/Mail/V10/box/Attachments", fixedNow() - 60 * day);
    LocationLog log;
    auto items = scan(&log);
    ASSERT_EQ(items.size(), 1u);
    // The outer Attachments folder is offered once and measured with the nested one included. The
    // inner folder is neither offered nor reported.
    EXPECT_EQ(items[0].url, env.home() / "Library/Mail/V10/box/Attachments");
    EXPECT_EQ(items[0].sizeBytes, ormelin::test::duSize(items[0].url));
    // Progress names only the folders walked on the way down. The walk does not enter the offered
    // folder.
    EXPECT_EQ(log.relativeTo(env.home() / "Library"), (std::vector<std::string>{"Mail", "Mail/V10", "Mail/V10/box"}));
}

TEST_F(MailAttachmentScannerTest, EqualSizesKeepWalkOrder)
{
    addFolder("V10/x/Attachments", 2 * MiB, 40 * day);
    addFolder("V10/y/Attachments", 2 * MiB, 40 * day);
    std::vector<std::filesystem::path> walkOrder;
    // Walk order is taken from listDirectory, and items of equal size must keep it.
    for (const auto& e : platform::listDirectory(env.home() / "Library/Mail/V10"))
        walkOrder.push_back(e.path / "Attachments");
    auto items = scan();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].url, walkOrder[0]);
    EXPECT_EQ(items[1].url, walkOrder[1]);
}

}  // namespace
}  // namespace ormelin::cleanup
