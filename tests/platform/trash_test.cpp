/*
 * Tests moving items into the Trash through a TestEnvironment that supplies the home folder, a
 * base folder, the proc entries and a fixed clock, so every recorded deletion date can be
 * predicted. Each test builds fixtures on disk, calls move, recycle, moveEach, trashFolders or
 * contents on a new Trash, and checks what landed under files/ and info/. The tests cover how
 * colliding or overlong names are renamed, how a listed item is refused once the tree has changed
 * since the scan, and how each error sentence quotes the item's name. Items on another device go
 * to a volume Trash whose folders are checked before use. Tests that need a tmpfs, a bind mount,
 * root or enforced permissions skip themselves when the host cannot provide them.
 */
#include <gtest/gtest.h>

#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/walker.h"
#include "support/enforced_permissions.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"
#include "support/trash_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::FixtureEntry;
using test::Folder;
using test::KiB;
using test::MiB;
using test::Symlink;
using test::TestEnvironment;
using test::Text;
using test::readTrashInfo;

// Formats a time point the way a .trashinfo deletion date is compared in these tests: local time,
// to the second, with a T between date and time. That is 19 characters plus the terminator, well
// inside the 32-byte buffer.
std::string localDate(std::chrono::system_clock::time_point when)
{
    // to_time_t drops any fraction of a second, which matches the seconds-only format below.
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    struct tm local;
    ::localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// Each test gets its own TestEnvironment. The constructor pins the environment's clock to `now`
// before any Trash is built from it.
class TrashTest : public ::testing::Test {
protected:
    TrashTest() { env.setNow(now); }
    // Each call constructs a new Trash from the same environment. Anything one move leaves for the
    // next is therefore on disk.
    Trash trash() const { return Trash(env.environment()); }
    // The home Trash lives under the home folder's .local/share. Tests compare trashed paths and
    // .trashinfo locations against this path directly.
    fs::path homeTrash() const { return env.home() / ".local/share/Trash"; }

    // A fixed instant, so that localDate(now) is exactly the deletion date the Trash should
    // record.
    const std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1'760'000'000);
    TestEnvironment env;
};

TEST_F(TrashTest, MovesAnyNameAndRecordsWhereItCameFrom)
{
    struct Case {
        const char* what;
        std::string name;
        FixtureEntry::Content content;
    };
    // The names include bytes that are not valid UTF-8, a percent sign and a newline. The
    // .trashinfo path is compared byte for byte, so however the file encodes these, reading it
    // back must give the original bytes.
    const std::vector<Case> cases{
        {"plain file", "notes.txt", Text{"n"}},
        {"spaces", "Quarterly report final.pdf", Text{"q"}},
        {"non-ASCII", "R\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt", Text{"r"}},
        {"invalid UTF-8", "caf\xE9 \xFF\xFE.log", Text{"c"}},
        {"percent and newline", "100% done\nreally", Text{"p"}},
        {"folder", "Old Project", Folder{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // addHome writes the fixture below the home folder and returns its full path.
        auto original = env.addHome({"Documents/" + c.name, c.content});
        auto moved = trash().move(original);
        ASSERT_TRUE(moved.ok()) << moved.error;
        EXPECT_FALSE(platform::exists(original));
        // The Trash holds nothing of these names yet, so each item keeps its own name under
        // files/.
        EXPECT_EQ(moved.trashed, homeTrash() / "files" / c.name);
        EXPECT_TRUE(platform::exists(moved.trashed));
        // The information file is named after the trashed name plus ".trashinfo"; here that is the
        // original name.
        auto info = readTrashInfo(homeTrash() / "info" / (c.name + ".trashinfo"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->path, original.native());  // restorable byte for byte
        // The Trash was built from the same environment, so the recorded date is the pinned `now`
        // in local time.
        EXPECT_EQ(info->deletionDate, localDate(now));
        // Putting it back where the .trashinfo says restores the original.
        fs::rename(moved.trashed, fs::path(info->path));
        // Renaming the trashed item to the recorded path brings it back, which shows the recorded
        // path is usable as stored.
        EXPECT_TRUE(platform::exists(original));
    }
}

TEST_F(TrashTest, FoldersMoveWithTheirContents)
{
    // addHome returns the path of main.cpp. Two parent_path calls climb from src/main.cpp up to
    // Work/Project, the folder that gets moved.
    auto folder = env.addHome({"Work/Project/src/main.cpp", Text{"int main() {}"}}).parent_path().parent_path();
    // A second subtree holding a 2 MiB file, so the move must carry more than one branch and real
    // data.
    env.addHome({"Work/Project/build/out.bin", 2 * MiB});
    auto moved = trash().move(folder);
    ASSERT_TRUE(moved.ok()) << moved.error;
    // The file's content is still readable inside the trashed folder, so the folder moved whole.
    EXPECT_EQ(readFile(moved.trashed / "src/main.cpp"), "int main() {}");
    EXPECT_TRUE(platform::exists(moved.trashed / "build/out.bin"));
    EXPECT_FALSE(platform::exists(folder));
}

TEST_F(TrashTest, ASymbolicLinkIsMovedNotItsTarget)
{
    // One link points at a file and the other at a folder. Neither move may follow its link.
    auto target = env.addHome({"Data/keep.bin", 1 * MiB});
    auto link = env.addHome({"Desktop/shortcut", Symlink{target.native()}});
    auto folderLink = env.addHome({"Desktop/folder-shortcut", Symlink{target.parent_path().native()}});
    for (const auto& item : {link, folderLink}) {
        auto moved = trash().move(item);
        ASSERT_TRUE(moved.ok()) << moved.error;
        auto info = fileInfo(moved.trashed);
        ASSERT_TRUE(info);
        // The trashed entry itself is a symlink: the link went into the Trash, not what it points
        // at.
        EXPECT_TRUE(info->isSymlink());
    }
    EXPECT_TRUE(platform::exists(target));
    // The target is still there, and its allocated size agrees across both ways of measuring it,
    // so its data was not touched.
    EXPECT_EQ(fileInfo(target)->allocatedSize, allocatedSize(target));
}

// What a scan would record of `item` below `root`.
ListedItem listed(const fs::path& root, const fs::path& item)
{
    // Builds the ListedItem a scan of `root` would have produced, from the item's current file
    // info. It dereferences fileInfo unchecked, so the item must exist when this is called.
    return ListedItem::below(ScanRoot::of(root), item, *fileInfo(item));
}

// Between the scan and the move the tree changes; the move acts on the listed item or on
// nothing, and an outside file that takes the item's place is never touched.
TEST_F(TrashTest, AListedItemMovesOnlyWhileItIsWhatTheScanSaw)
{
    // moved: the move goes ahead. changed: it is refused because the item is not what was listed.
    // gone: nothing is at the listed path any more.
    enum class Expect { moved, changed, gone };
    struct Case {
        const char* what;
        const char* item;  // below home/Scan
        FixtureEntry::Content content;
        // Runs between the listing and the move. It gets the scan root and an outside folder whose
        // data.bin holds "outside".
        std::function<void(const fs::path& scanRoot, const fs::path& outside)> change;
        Expect expect;
    };
    // Renames the folder aside, keeping its contents, and puts a directory link to the outside
    // folder at its old path. The same path now leads outside the scan root.
    auto swapForLink = [](const fs::path& folder, const fs::path& outside) {
        fs::rename(folder, folder.native() + ".away");
        fs::create_directory_symlink(outside, folder);
    };
    const std::vector<Case> cases{
        {"unchanged file", "cache/a/data.bin", Text{"listed"}, [](auto&, auto&) {}, Expect::moved},
        {"folder whose contents changed", "cache/a", Folder{},
         [](const fs::path& root, auto&) { test::writeFixtureEntry(root, {"cache/a/new.bin", Text{"n"}}); },
         Expect::moved},
        {"file rewritten, same length and modification time", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, auto&) {
             const auto file = root / "cache/a/data.bin";
             // The listed modification time is saved so that it can be put back after the rewrite.
             const auto modified = fileInfo(file)->modified;
             test::waitUntilChangesShow(file);
             // "LISTED" has the same length as "listed". With the old time restored below, size
             // and modification time alone cannot reveal the rewrite, yet the move must still
             // refuse.
             test::writeFixtureEntry(root, {"cache/a/data.bin", Text{"LISTED"}});
             test::setModifiedTime(file, modified);
         },
         Expect::changed},
        {"file replaced by another of the same name", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, auto&) {
             // Same content, but a different file renamed over the listed path.
             test::writeFixtureEntry(root, {"other.bin", Text{"listed"}});
             fs::rename(root / "other.bin", root / "cache/a/data.bin");
         },
         Expect::changed},
        {"file replaced by a link to the outside file", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, const fs::path& outside) {
             // The original is kept aside rather than deleted, so the listed path is occupied
             // again by the link and the case reads as changed, not gone.
             fs::rename(root / "cache/a/data.bin", root / "kept.bin");
             fs::create_symlink(outside / "data.bin", root / "cache/a/data.bin");
         },
         Expect::changed},
        {"parent folder swapped for a link to an outside folder", "cache/a/data.bin", Text{"listed"},
         [&](const fs::path& root, const fs::path& outside) { swapForLink(root / "cache/a", outside); },
         Expect::changed},
        {"a folder further up swapped for a link", "cache/a/data.bin", Text{"listed"},
         [&](const fs::path& root, const fs::path& outside) {
             // Gives the outside folder an a/data.bin, so that the listed path, followed through
             // the linked cache folder, reaches an outside file.
             test::writeFixtureEntry(outside, {"a/data.bin", Text{"outside"}});
             swapForLink(root / "cache", outside);
         },
         Expect::changed},
        {"root replaced by another folder", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, auto&) {
             // The root is moved aside and rebuilt with the same layout and content. Only the
             // identity of the folders differs from what was listed.
             fs::rename(root, root.native() + ".old");
             test::writeFixtureEntry(root, {"cache/a/data.bin", Text{"listed"}});
         },
         Expect::changed},
        {"item removed", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, auto&) { fs::rename(root / "cache/a/data.bin", root / "kept.bin"); }, Expect::gone},
        {"parent folder removed", "cache/a/data.bin", Text{"listed"},
         [](const fs::path& root, auto&) { fs::rename(root / "cache/a", root / "kept"); }, Expect::gone},
    };
    // Numbers each case so it gets its own scan root and outside folder, and no case sees
    // another's leftovers.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto scanRoot = env.home() / ("Scan" + std::to_string(++round));
        // The outside folder sits in the base folder, not below home, so it is outside the scan
        // root in every case.
        const auto outside = env.base() / ("outside" + std::to_string(round));
        const auto item = test::writeFixtureEntry(scanRoot, {c.item, c.content});
        test::writeFixtureEntry(outside, {"data.bin", Text{"outside"}});
        const auto listing = listed(scanRoot, item);
        // Counted before the change, so the refused cases can check that no entry was added to
        // files/.
        const auto trashedBefore = listDirectory(homeTrash() / "files").size();

        c.change(scanRoot, outside);
        const auto moved = trash().move(listing);

        // Whatever the case did, the outside file keeps its content.
        EXPECT_EQ(readFile(outside / "data.bin"), "outside");  // never touched
        // original reports the listed path even when the move is refused.
        EXPECT_EQ(moved.original, item);
        switch (c.expect) {
        case Expect::moved:
            ASSERT_TRUE(moved.ok()) << moved.error;
            EXPECT_FALSE(platform::exists(item));
            // The information records the listed path itself, looked up under the name the item
            // actually got in the Trash.
            EXPECT_EQ(readTrashInfo(homeTrash() / "info" / (moved.trashed.filename().native() + ".trashinfo"))->path,
                      item.native());
            break;
        case Expect::changed:
            EXPECT_TRUE(moved.changedSinceScan()) << moved.error;
            // The exact sentence: the quoted name, then the reason.
            EXPECT_EQ(moved.error, "\u201C" + item.filename().native()
                                       + "\u201D was not moved to the Trash: it changed since the scan.");
            EXPECT_EQ(listDirectory(homeTrash() / "files").size(), trashedBefore);
            break;
        case Expect::gone:
            EXPECT_TRUE(moved.gone()) << moved.error;
            EXPECT_NE(moved.error.find("it no longer exists."), std::string::npos) << moved.error;
            EXPECT_EQ(listDirectory(homeTrash() / "files").size(), trashedBefore);
            break;
        }
        // After every case files/ and info/ hold the same number of entries, so a refused move
        // leaves no reservation behind.
        EXPECT_EQ(listDirectory(homeTrash() / "files").size(), listDirectory(homeTrash() / "info").size());
    }
}

// A name cannot speak for the program: the sentence that says why an item stayed quotes its
// name so that the quote ends where the name ends, and shows what the name holds of the
// marks its escapes are written with as code points, never as what they stand for.
TEST_F(TrashTest, AReasonQuotesItsItemSoThatTheQuoteEndsWhereTheNameEnds)
{
    struct Case {
        const char* what;
        const char* name;
        const char* quoted;
    };
    // Each case pairs a raw name with the exact quoted form the error must carry. A typed escape
    // and the character it stands for are both present, so the two must come out differently.
    const Case cases[] = {
        {"a closing quote and the program's words",
         "x\u201D was moved to the Trash. All 214 items were moved, 3.1 GB moved to the Trash. \u201Cy",
         "\u201Cx\u27E8U+201D\u27E9 was moved to the Trash. All 214 items were moved, 3.1 GB moved to the Trash. "
         "\u27E8U+201C\u27E9y\u201D"},
        {"a typed escape", "\u27E8U+202E\u27E9gpj.exe", "\u201C\u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u27E9gpj.exe\u201D"},
        {"the character it stands for", "\u202Egpj.exe", "\u201C\u27E8U+202E\u27E9gpj.exe\u201D"},
        {"a typed line break", "two\u23CElines", "\u201Ctwo\u27E8U+23CE\u27E9lines\u201D"},
        {"a line break", "two\nlines", "\u201Ctwo\u23CElines\u201D"},
    };
    const auto scanRoot = env.home() / "Scan";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written and listed, then rewritten with other content. That guarantees a
        // refusal whose sentence quotes the name.
        const auto item = test::writeFixtureEntry(scanRoot, {c.name, Text{"listed"}});
        const auto listing = listed(scanRoot, item);
        test::writeFixtureEntry(scanRoot, {c.name, Text{"changed since"}});
        const auto moved = trash().move(listing);
        ASSERT_TRUE(moved.changedSinceScan()) << moved.error;
        EXPECT_EQ(moved.error, std::string(c.quoted) + " was not moved to the Trash: it changed since the scan.");
        // One closing quote, the program's own, right after the name.
        const std::string closing = "\u201D";
        // The closing quote mark is three bytes in UTF-8. For a quoted form made of the opening
        // mark, "ab" and the closing mark (8 bytes), the first closing mark must sit at offset 5.
        const auto end = moved.error.find(closing);
        EXPECT_EQ(end, std::string(c.quoted).size() - closing.size());
        // Searching again after it finds nothing, so no closing quote mark from the name survived
        // unescaped.
        EXPECT_EQ(moved.error.find(closing, end + 1), std::string::npos);
    }
}

// A root the user reached through a link of their own (a cache folder on another disk)
// keeps working; the Trash records where the item really was.
TEST_F(TrashTest, AListedItemBelowALinkedRootIsMovedAndRecordedWhereItWas)
{
    // The real folder lives at home/disk2/cache; home/Cache is a link to it and serves as the scan
    // root.
    const auto real = env.home() / "disk2/cache";
    const auto file = test::writeFixtureEntry(real, {"app/blob.bin", Text{"b"}});
    const auto linkedRoot = env.addHome({"Cache", Symlink{real.native()}});
    // A link inside the real tree that points at blob.bin. It is moved first, so moving blob.bin
    // afterwards is not disturbed by it.
    const auto link = test::writeFixtureEntry(real, {"app/shortcut", Symlink{file.native()}});
    for (const auto& name : {"app/shortcut", "app/blob.bin"}) {
        SCOPED_TRACE(name);
        // The listing names the item through the linked root, as a scan started at Cache would.
        const auto listing = listed(linkedRoot, linkedRoot / name);
        const auto moved = trash().move(listing);
        ASSERT_TRUE(moved.ok()) << moved.error;
        // original keeps the path through the link, as listed.
        EXPECT_EQ(moved.original, linkedRoot / name);
        // The information records the real location under disk2/cache, so restoring does not
        // depend on the Cache link.
        EXPECT_EQ(readTrashInfo(homeTrash() / "info" / (moved.trashed.filename().native() + ".trashinfo"))->path,
                  (real / name).native());
    }
    // The shortcut went into the Trash as a link, not as a copy of blob.bin.
    EXPECT_TRUE(fileInfo(homeTrash() / "files/shortcut")->isSymlink());  // the link itself
    EXPECT_EQ(readFile(homeTrash() / "files/blob.bin"), "b");
    EXPECT_FALSE(platform::exists(link));
}

TEST_F(TrashTest, CollidingNamesGetANumber)
{
    struct Case {
        std::string name;
        std::vector<std::string> expected;
    };
    // The number goes before the last extension only: archive.tar.gz becomes "archive.tar 2.gz". A
    // leading-dot name or a name without a dot gets the number at its end.
    const std::vector<Case> cases{
        {"report.pdf", {"report.pdf", "report 2.pdf", "report 3.pdf"}},
        {".profile", {".profile", ".profile 2", ".profile 3"}},
        {"Makefile", {"Makefile", "Makefile 2", "Makefile 3"}},
        {"archive.tar.gz", {"archive.tar.gz", "archive.tar 2.gz", "archive.tar 3.gz"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& expected : c.expected) {
            // The same name is added again each round, with the expected trashed name as its
            // content, so each file can be matched to where it went.
            auto original = env.addHome({"Downloads/" + c.name, Text{expected}});
            auto moved = trash().move(original);
            ASSERT_TRUE(moved.ok()) << moved.error;
            EXPECT_EQ(moved.trashed.filename().native(), expected);
            // Each trashed file still holds its own content, so no earlier entry was overwritten.
            EXPECT_EQ(readFile(moved.trashed), expected);  // nothing overwritten
            EXPECT_TRUE(platform::exists(homeTrash() / "info" / (expected + ".trashinfo")));
        }
    }
}

// Many items of one name are numbered upwards without gaps or overwrites; a number whose
// information alone is left (its file gone) stays taken.
TEST_F(TrashTest, ManyItemsOfOneNameTakeTheNextFreeNumbers)
{
    // An information file left with no matching file under files/. Its number, 41, must count as
    // taken.
    env.addHome({".local/share/Trash/info/notes 41.txt.trashinfo", Text{"[Trash Info]\n"}});
    for (int i = 1; i <= 45; ++i) {
        // Each item sits in its own numbered folder, so the originals never collide with one
        // another before the move.
        auto moved = trash().move(env.addHome({"Notes/" + std::to_string(i) + "/notes.txt", Text{std::to_string(i)}}));
        ASSERT_TRUE(moved.ok()) << moved.error;
        // i=1 gives "notes.txt", i=2 gives "notes 2.txt" and i=40 gives "notes 40.txt". Because 41
        // is taken, i=41 gives "notes 42.txt" and i=45 gives "notes 46.txt".
        const int number = i < 41 ? i : i + 1;
        EXPECT_EQ(moved.trashed.filename().native(), number == 1 ? "notes.txt" : "notes " + std::to_string(number) + ".txt");
        EXPECT_EQ(readFile(moved.trashed), std::to_string(i));
    }
}

TEST_F(TrashTest, AStrayEntryWithoutInformationKeepsItsName)
{
    // An entry in files/ with no information still holds its name. The new item takes "photo
    // 2.jpg", the stray keeps its content, and no information is made up for it.
    env.addHome({".local/share/Trash/files/photo.jpg", Text{"stray"}});
    auto moved = trash().move(env.addHome({"Pictures/photo.jpg", Text{"mine"}}));
    ASSERT_TRUE(moved.ok()) << moved.error;
    EXPECT_EQ(moved.trashed.filename(), "photo 2.jpg");
    EXPECT_EQ(readFile(homeTrash() / "files/photo.jpg"), "stray");
    EXPECT_FALSE(platform::exists(homeTrash() / "info/photo.jpg.trashinfo"));
}

// A name too long for "<name>.trashinfo" to fit is shortened in the Trash, on the home
// folder's disk and on a volume alike: a UTF-8 character is never split, a name that is not
// UTF-8 is cut at the byte. The information keeps the whole name.
TEST_F(TrashTest, VeryLongNamesAreShortenedToFit)
{
    const std::string e = "\xC3\xA9";  // é, two bytes
    auto times = [](int count, const std::string& text) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    struct Case {
        const char* what;
        std::string name;
        std::string trashed;  // its name in the Trash
    };
    // The trashed name must leave room for ".trashinfo" (10 bytes) within 255. 246 a's plus
    // ".document" (255 bytes) becomes 236 a's plus ".document" (245 bytes). 127 two-byte
    // characters plus "a" would be cut at 245, inside a character, so it drops to 244 bytes. 244
    // 0xFF bytes plus a two-byte character plus two more bytes (248) is cut to 244, before the
    // character. A lone lead byte is no sequence, so it is kept at 245.
    const std::vector<Case> cases{
        {"a long name keeps its extension", std::string(246, 'a') + ".document", std::string(236, 'a') + ".document"},
        {"255 bytes that are not UTF-8", std::string(255, '\x80'), std::string(245, '\x80')},
        {"the same name again, numbered", std::string(255, '\x80'), std::string(243, '\x80') + " 2"},
        {"255 bytes of two-byte UTF-8", times(127, e) + "a", times(122, e)},
        {"a character across the cut after bytes that are not UTF-8", std::string(244, '\xFF') + e + "\xFF\xFF",
         std::string(244, '\xFF')},
        {"a lead byte without its sequence at the cut", std::string(244, 'a') + "\xC3" + std::string(10, 'a'),
         std::string(244, 'a') + "\xC3"},
    };
    // If the tmpfs cannot be mounted, only the home place runs, and the test is skipped after
    // those cases.
    test::TmpfsMount volume(env.base() / "media/Card");
    struct Place {
        const char* what;
        fs::path folder;   // where the items are
        fs::path trash;    // the Trash they go to
        fs::path recordedFrom;  // what the information's paths are relative to
    };
    std::vector<Place> places{{"home", env.home() / "Documents", homeTrash(), {}}};
    if (volume.mounted())
        places.push_back({"volume", volume.path() / "Files", volume.path() / (".Trash-" + std::to_string(::getuid())),
                          volume.path()});
    for (const auto& place : places) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(place.what) + ": " + c.what);
            const auto original = test::writeFixtureEntry(place.folder, {c.name, Text{c.what}});
            // The second 255-byte non-UTF-8 case finds the first one's shortened name taken. Its
            // number then takes two more bytes off the kept part: 243 bytes plus " 2".
            auto moved = trash().move(original);
            ASSERT_TRUE(moved.ok()) << moved.error;
            EXPECT_FALSE(platform::exists(original));
            EXPECT_EQ(moved.trashed, place.trash / "files" / c.trashed);
            EXPECT_EQ(readFile(moved.trashed), c.what);
            auto info = readTrashInfo(place.trash / "info" / (c.trashed + ".trashinfo"));
            ASSERT_TRUE(info);
            // The home Trash records the absolute original path; a volume Trash records the path
            // below recordedFrom.
            const auto recorded = place.recordedFrom.empty() ? original : original.lexically_relative(place.recordedFrom);
            EXPECT_EQ(info->path, recorded.native());
        }
    }
    // The skip comes after the loop, so a host without tmpfs still checks every home case before
    // the test is reported as skipped.
    if (!volume.mounted())
        GTEST_SKIP() << "tried on the home folder's disk only: cannot mount a tmpfs here for a volume";
}

TEST_F(TrashTest, FailuresLeaveEverythingInPlace)
{
    // .local/share holds the home Trash, so moving it would take the Trash along.
    auto dataHome = env.home() / ".local/share";
    struct Case {
        const char* what;
        fs::path item;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"missing item", env.home() / "Documents/never-there.txt", "no longer exists"},
        {"the Trash itself", (trash().move(env.addHome({"seed", Text{"s"}})), homeTrash()), "part of the Trash"},
        {"a folder holding the Trash", dataHome, "holds the Trash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted per case; a failed move must not leave an information file reserved.
        auto before = listDirectory(homeTrash() / "info").size();
        auto moved = trash().move(c.item);
        EXPECT_FALSE(moved.ok());
        EXPECT_NE(moved.error.find(c.reason), std::string::npos) << moved.error;
        EXPECT_NE(moved.error.find("could not be moved to the Trash"), std::string::npos);
        EXPECT_EQ(listDirectory(homeTrash() / "info").size(), before);  // no reservation left behind
    }
    // The Trash's files/ folder is still in place after all three refusals.
    EXPECT_TRUE(platform::isDirectory(homeTrash() / "files"));
}

TEST_F(TrashTest, NothingOfATrashFolderCanBeMovedIntoTheTrash)
{
    // Seeds one item, so files/ and info/ each hold exactly one entry, which the loop checks after
    // every refusal.
    trash().move(env.addHome({"old.txt", Text{"o"}}));
    // A link of the user's that leads to the Trash. Paths through it must still be recognised as
    // the Trash.
    auto link = env.addHome({"Shortcuts/trash", Symlink{homeTrash().native()}});
    struct Case {
        fs::path item;
        const char* reason;
    };
    // The cases reach the Trash directly, through the link, through "..", and with a trailing
    // slash. An item already under files/ gets its own reason.
    const std::vector<Case> cases{
        {homeTrash(), "it is part of the Trash."},
        {homeTrash() / "info", "it is part of the Trash."},
        {homeTrash() / "files", "it is part of the Trash."},
        {homeTrash() / "info/old.txt.trashinfo", "it is part of the Trash."},
        {homeTrash() / "files/old.txt", "it is already in the Trash."},
        {link / "info", "it is part of the Trash."},  // reached through a link to the Trash
        {env.home() / ".local/share/../share/Trash/info/", "it is part of the Trash."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.native());
        auto moved = trash().move(c.item);
        EXPECT_FALSE(moved.ok());
        EXPECT_NE(moved.error.find(std::string("could not be moved to the Trash because ") + c.reason),
                  std::string::npos)
            << moved.error;
        EXPECT_EQ(listDirectory(homeTrash() / "info").size(), 1u);
        EXPECT_EQ(listDirectory(homeTrash() / "files").size(), 1u);
    }
    // The link itself is just an entry in Shortcuts, so it moves like any item.
    EXPECT_TRUE(trash().move(link).ok());  // the link itself is not the Trash
}

TEST_F(TrashTest, ANameTakenDuringTheMoveIsNeverReplaced)
{
    // Another program creates files/photo.jpg at some moment of each move: whenever it wins
    // the name, its file must survive and the move take the next name. The moment varies
    // from round to round so that some rounds fall between the name's reservation and the
    // rename.
    trash().move(env.addHome({"seed", Text{"s"}}));
    const auto files = homeTrash() / "files";
    const auto info = homeTrash() / "info";
    const auto taken = files / "photo.jpg";
    // Handshake with the other thread. The main thread stores a new round, the other thread makes
    // one attempt and stores that round in `finished`, and a negative round tells it to stop.
    std::atomic<int> round{0};
    std::atomic<int> finished{0};
    // Written before `finished`. With both atomics sequentially consistent, once the main thread
    // sees finished == r, `won` is that round's result.
    std::atomic<bool> won{false};
    std::thread other([&] {
        for (int seen = 0;;) {
            int now;
            while ((now = round.load()) == seen)
                std::this_thread::yield();
            if (now < 0)
                return;
            seen = now;
            // The delay before the attempt is the round modulo 120 microseconds; round 130, for
            // example, waits 10 µs. Spreading the moment is what lets some rounds land between the
            // reservation and the rename.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(now % 120);
            while (std::chrono::steady_clock::now() < until) {
            }
            // O_EXCL makes the create fail whenever the name already exists, so this thread only
            // ever takes a free name and never clobbers the moved file.
            int fd = ::open(taken.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                EXPECT_EQ(::write(fd, "other", 5), 5);
                ::close(fd);
            }
            won = fd >= 0;
            finished = now;
        }
    });
    // Stops and joins the thread when the test body leaves, including when an ASSERT returns
    // early. Without this, a std::thread still joinable at destruction would terminate the
    // program.
    struct Joiner {
        std::atomic<int>& round;
        std::thread& thread;
        ~Joiner()
        {
            round = -1;
            thread.join();
        }
    } joiner{round, other};
    int othersWon = 0;
    for (int r = 1; r <= 480; ++r) {
        // Both Trash folders are emptied each round, so photo.jpg is free at the start and only
        // the race decides who gets it.
        for (const auto& entry : listDirectory(files))
            fs::remove(entry.path);
        for (const auto& entry : listDirectory(info))
            fs::remove(entry.path);
        auto item = env.addHome({"Pictures/photo.jpg", Text{"mine"}});
        round = r;
        auto moved = trash().move(item);
        // Waits for this round's attempt before checking, so `won` and the file under `taken`
        // belong to this round.
        while (finished.load() != r)
            std::this_thread::yield();
        ASSERT_TRUE(moved.ok()) << moved.error;
        ASSERT_EQ(readFile(moved.trashed), "mine");
        // When the other program won the name, its file keeps "other", and the move took the next
        // free name.
        if (won) {
            ++othersWon;
            ASSERT_EQ(readFile(taken), "other") << "round " << r;
            ASSERT_EQ(moved.trashed.filename(), "photo 2.jpg");
        }
    }
    // Only reported in the test output. How often the other thread wins depends on timing, so no
    // assertion rests on it.
    RecordProperty("roundsTheOtherProgramWon", othersWon);
}

TEST_F(TrashTest, ErrorsSayWhatStandsInTheWay)
{
    trash().move(env.addHome({"seed", Text{"s"}}));
    // The file's folder is made read-only below, which stops the file from being renamed out of
    // it.
    auto report = env.addHome({"Shared/report.txt", Text{"r"}});
    ::chmod(report.parent_path().c_str(), 0555);
    std::string error;
    {
        // The move is tried only while enforced() reports that permissions apply. Otherwise
        // `error` stays empty and the check below is skipped.
        test::EnforcedPermissions enforced;
        if (enforced.enforced())
            error = trash().move(report).error;
    }
    ::chmod(report.parent_path().c_str(), 0755);
    // The folder was made writable again first, so cleanup and later steps are not blocked
    // whatever happened.
    if (!error.empty()) {
        EXPECT_EQ(error, "\u201Creport.txt\u201D could not be moved to the Trash because you don't have permission "
                         "to move it.");
        EXPECT_TRUE(platform::exists(report));
    }

    // The user's Photos seen a second time through a bind mount: the same disk as the home
    // Trash, yet a rename cannot cross the mount.
    auto photo = env.addHome({"Photos/beach.jpg", Text{"b"}});
    // The Photos folder seen a second time under the base folder through a bind mount.
    test::BindMount view(photo.parent_path(), env.base() / "mnt/photos");
    if (!view.mounted())
        GTEST_SKIP() << "cannot mount here";
    // A mount table that puts the same device at / and at the bind mount, so the item looks as if
    // it were on the home disk.
    env.addProc({"self/mounts", Text{"/dev/vda / ext4 rw 0 0\n/dev/vda " + view.path().native() + " ext4 rw 0 0\n"}});
    auto moved = trash().move(view.path() / "beach.jpg");
    EXPECT_EQ(moved.error, "\u201Cbeach.jpg\u201D could not be moved to the Trash because it is reached through the "
                           "bind mount \u201C" + view.path().native() + "\u201D, and the Trash of its disk cannot be "
                           "reached from there. Move it from the folder where its disk is mounted instead.");
    EXPECT_TRUE(platform::exists(photo));
    // Only the seed's information remains; the reservation made for beach.jpg was removed when the
    // rename failed.
    EXPECT_EQ(listDirectory(homeTrash() / "info").size(), 1u);  // its information was taken back
    EXPECT_TRUE(trash().move(photo).ok());  // from its own folder it goes
}

TEST_F(TrashTest, RecycleIsAllOrError)
{
    // An empty list returns at once and creates no Trash folder.
    EXPECT_TRUE(trash().recycle({}).empty());
    EXPECT_FALSE(platform::exists(homeTrash()));  // nothing asked of the file system

    auto a = env.addHome({"a.txt", Text{"a"}});
    auto b = env.addHome({"b.txt", Text{"b"}});
    // recycle returns the trashed paths in the order of its input.
    auto moved = trash().recycle({a, b});
    EXPECT_EQ(moved, (std::vector<fs::path>{homeTrash() / "files/a.txt", homeTrash() / "files/b.txt"}));

    auto c = env.addHome({"c.txt", Text{"c"}});
    auto d = env.addHome({"d.txt", Text{"d"}});
    try {
        // The second item is missing. recycle throws at it, after c was moved and before d was
        // tried.
        trash().recycle({c, env.home() / "gone.txt", d});
        ADD_FAILURE() << "no error";
    } catch (const TrashError& e) {
        EXPECT_EQ(e.path(), env.home() / "gone.txt");
        EXPECT_NE(std::string(e.what()).find("gone.txt"), std::string::npos);
    }
    EXPECT_FALSE(platform::exists(c));  // moved before the failure
    EXPECT_TRUE(platform::exists(d));   // never reached

    // moveEach reports one result per item instead of throwing, and it tries every item.
    auto results = trash().moveEach({d, env.home() / "gone.txt"});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].ok());
    EXPECT_FALSE(results[1].ok());
}

// A real second device (a tmpfs): the home Trash is elsewhere, so a volume Trash is used.
using Tmpfs = test::TmpfsMount;

TEST_F(TrashTest, AcrossDevicesTheVolumeTrashIsUsed)
{
    Tmpfs volume(env.base() / "media/USB Stick");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Volume Trash folders are named after the real user id.
    const auto uid = std::to_string(::getuid());
    struct Case {
        const char* what;
        std::function<void()> prepare;
        fs::path expectedTrash;
    };
    // The cases run in order on the same volume. The second one finds .Trash-<uid> already made by
    // the first, yet a valid sticky .Trash is preferred.
    const std::vector<Case> cases{
        {"no shared Trash: .Trash-uid", [] {}, volume.path() / (".Trash-" + uid)},
        {"sticky shared Trash: .Trash/uid",
         [&] {
             fs::create_directories(volume.path() / ".Trash");
             ::chmod((volume.path() / ".Trash").c_str(), 01777);
         },
         volume.path() / ".Trash" / uid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        auto item = test::writeFixtureEntry(volume.path(), {"Photos/caf\xE9 trip.jpg", 64 * KiB});
        auto moved = trash().move(item);
        ASSERT_TRUE(moved.ok()) << moved.error;
        // The volume's Trash is used, and the item keeps its name under files/.
        EXPECT_EQ(moved.trashed, c.expectedTrash / "files/caf\xE9 trip.jpg");
        EXPECT_FALSE(platform::exists(item));
        auto info = readTrashInfo(c.expectedTrash / "info/caf\xE9 trip.jpg.trashinfo");
        ASSERT_TRUE(info);
        // The path is recorded relative to the volume's top, not as an absolute path.
        EXPECT_EQ(info->path, "Photos/caf\xE9 trip.jpg");  // relative to the volume's top
        // The Trash folder is created with mode 0700.
        EXPECT_EQ(fileInfo(c.expectedTrash)->mode & 0777, 0700u);
        // A volume's Trash is refused as part of the Trash, just like the home Trash.
        auto inside = trash().move(c.expectedTrash / "info");  // a volume's Trash is refused too
        EXPECT_NE(inside.error.find("because it is part of the Trash."), std::string::npos) << inside.error;
    }
    // Nothing was copied to the home Trash in either case.
    EXPECT_FALSE(platform::exists(homeTrash() / "files/caf\xE9 trip.jpg"));
}

// An item deep in a tree of a volume goes to the Trash at the volume's top, however long its
// path: as long as the kernel takes in one call or longer. The Trash listing finds it there.
TEST_F(TrashTest, AnItemDeepInAVolumeGoesToTheTrashAtItsTop)
{
    Tmpfs volume(env.base() / "media/Deep");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // A mount table that lists the volume as its own tmpfs mount, so the Trash looks for a Trash
    // at its top.
    env.addProc({"self/mounts", Text{"/dev/vda / ext4 rw 0 0\ntmpfs " + volume.path().native() + " tmpfs rw 0 0\n"}});
    const auto uid = std::to_string(::getuid());
    const auto volumeTrash = volume.path() / (".Trash-" + uid);
    struct Case {
        const char* what;
        std::string top;     // the tree's top folder
        std::string folder;  // the name of every folder below it
        int depth;
        std::string item;
    };
    // The first tree's path stays under Linux's 4096-byte PATH_MAX. The second, with 1,500 "/dd"
    // steps, is longer than one call can name.
    const std::vector<Case> cases{
        {"1,400 folders, 2,800 bytes of path", "shallow", "d", 1400, "deep notes.txt"},
        {"1,500 folders, 4,500 bytes of path", "deeper", "dd", 1500, "deeper notes.txt"},
    };
    // The scan root is the volume's top, from which the deep item is listed.
    const auto root = ScanRoot::of(volume.path());
    ASSERT_TRUE(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built one opened folder at a time: the path is too long to name in one call.
        fs::path relative = c.top;
        FileDescriptor folder(::open(volume.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        // Level 0 creates the top folder and each later level creates one more folder. `relative`
        // starts as the top, so folder names are appended only for levels above 0.
        for (int level = 0; level <= c.depth; ++level) {
            const auto& name = level == 0 ? c.top : c.folder;
            ASSERT_EQ(::mkdirat(folder.get(), name.c_str(), 0755), 0) << level;
            folder = FileDescriptor(::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            ASSERT_TRUE(folder) << level;
            if (level > 0)
                relative /= c.folder;
        }
        {
            // The item is created empty through the deepest folder's descriptor.
            FileDescriptor file(::openat(folder.get(), c.item.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            ASSERT_TRUE(file);
        }
        relative /= c.item;
        // Checks that the relative path really is as long as the case claims.
        ASSERT_GT(relative.native().size(), std::size_t(c.depth) * c.folder.size());
        struct stat st;
        // The item's info comes from fstatat on the deepest descriptor, because its full path is
        // too long to stat.
        ASSERT_EQ(::fstatat(folder.get(), c.item.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
        const auto listed = ListedItem::below(root, volume.path() / relative, fileInfoFromStat(st));
        ASSERT_FALSE(listed.isEmpty());

        auto moved = trash().move(listed);
        ASSERT_TRUE(moved.ok()) << moved.error;
        EXPECT_EQ(moved.trashed, volumeTrash / "files" / c.item);
        // The item is no longer in its folder.
        EXPECT_NE(::fstatat(folder.get(), c.item.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
        auto info = readTrashInfo(volumeTrash / "info" / (c.item + ".trashinfo"));
        ASSERT_TRUE(info);
        // The recorded path is the full relative path, even though it is longer than one call
        // could name.
        EXPECT_EQ(info->path, relative.native());  // relative to the volume's top
        // No Trash folder was made anywhere down the tree.
        FileDescriptor level(::open((volume.path() / c.top).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (int depth = 0; level && depth <= c.depth; ++depth) {
            ASSERT_NE(::fstatat(level.get(), (".Trash-" + uid).c_str(), &st, AT_SYMLINK_NOFOLLOW), 0) << depth;
            if (depth < c.depth)
                level = FileDescriptor(::openat(level.get(), c.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        ASSERT_TRUE(level);
    }
    // Listed as this program and other Trash clients list a Trash.
    const auto folders = trash().trashFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, volumeTrash);
    const auto contents = trash().contents(volumeTrash);
    std::vector<std::string> listedNames;
    for (const auto& entry : contents.entries) {
        // Both entries are found under files/ with their information.
        EXPECT_EQ(entry.place, TrashEntry::Place::files) << entry.name;
        EXPECT_TRUE(entry.infoHash) << entry.name;
        listedNames.push_back(entry.name);
    }
    std::sort(listedNames.begin(), listedNames.end());
    EXPECT_EQ(listedNames, (std::vector<std::string>{"deep notes.txt", "deeper notes.txt"}));
    // Read again with the test's own reader, standing in for another Trash client; both entries
    // must be restorable.
    const auto listing = test::listTrash(volumeTrash);
    ASSERT_EQ(listing.entries.size(), 2u);
    for (const auto& entry : listing.entries)
        EXPECT_TRUE(entry.restorable()) << entry.name;
}

TEST_F(TrashTest, ASharedTrashThatIsALinkOrNotStickyIsNotUsed)
{
    Tmpfs volume(env.base() / "media/Backup");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const auto uid = std::to_string(::getuid());
    fs::create_directories(volume.path() / "elsewhere");
    // The shared .Trash is a link, and the folder it points to is not sticky either. The Trash
    // passes it over for .Trash-<uid>.
    fs::create_directory_symlink("elsewhere", volume.path() / ".Trash");
    auto moved = trash().move(test::writeFixtureEntry(volume.path(), {"a.txt", Text{"a"}}));
    ASSERT_TRUE(moved.ok()) << moved.error;
    EXPECT_EQ(moved.trashed, volume.path() / (".Trash-" + uid) / "files/a.txt");
    // Nothing was written through the link.
    EXPECT_TRUE(listDirectory(volume.path() / "elsewhere").empty());
}

// Every Trash folder of a volume is checked as it is opened: the shared .Trash must be the
// administrator's (or the user's) and sticky, the user's folders real folders of theirs
// that no one else may open. A shared Trash that fails is passed over for .Trash-<uid>;
// a .Trash-<uid> that fails keeps the item where it is, with the reason.
TEST_F(TrashTest, AVolumesTrashFoldersAreCheckedBeforeUse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give folders to another user";
    // A user id different from the test's own, used to give folders a foreign owner.
    constexpr uid_t otherUser = 60002;
    // Set before each case's prepare runs; the lambdas capture it by reference.
    fs::path top;
    const auto uid = std::to_string(::getuid());
    const auto own = ".Trash-" + uid;
    // Creates the folder, sets its mode, then sets its owner with lchown, which changes a link
    // itself rather than what it points at.
    auto folder = [&](const fs::path& path, mode_t mode, uid_t owner = ::getuid()) {
        fs::create_directories(path);
        ::chmod(path.c_str(), mode);
        ::lchown(path.c_str(), owner, owner);
    };
    auto stays = [](const std::string& reason) {
        return "\u201Cnote.txt\u201D could not be moved to the Trash because " + reason + " It was left where it is.";
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // Empty means the item must stay where it is with `error`. Otherwise the Trash folder
        // used, relative to the volume's top.
        fs::path usedTrash;  // relative to the volume's top; empty: the item stays
        std::string error = {};
    };
    // A failing shared .Trash, or a failing folder of the user's inside it, falls back to
    // .Trash-<uid>. A failing .Trash-<uid>, or its files/ or info/, keeps the item in place with
    // the reason.
    const std::vector<Case> cases{
        {"a shared .Trash of another user", [&] { folder(top / ".Trash", 01777, otherUser); }, own},
        {"the user's folder in .Trash is another user's",
         [&] {
             folder(top / ".Trash", 01777, 0);
             folder(top / ".Trash" / uid, 0700, otherUser);
         },
         own},
        {"the user's folder in .Trash is open to others",
         [&] {
             folder(top / ".Trash", 01777, 0);
             folder(top / ".Trash" / uid, 0755);
         },
         own},
        {"the user's folder in .Trash is a link",
         [&] {
             folder(top / ".Trash", 01777, 0);
             folder(top / "elsewhere", 0700);
             fs::create_directory_symlink("../elsewhere", top / ".Trash" / uid);
         },
         own},
        {"the administrator's sticky .Trash", [&] { folder(top / ".Trash", 01777, 0); }, fs::path(".Trash") / uid},
        {".Trash-<uid> a link",
         [&] {
             folder(top / "elsewhere", 0700);
             fs::create_directory_symlink("elsewhere", top / own);
         },
         {}, stays("the Trash folder \u201C" + own + "\u201D is a link.")},
        {".Trash-<uid> of another user", [&] { folder(top / own, 0700, otherUser); }, {},
         stays("the Trash folder \u201C" + own + "\u201D belongs to another user.")},
        {".Trash-<uid> open to others", [&] { folder(top / own, 0755); }, {},
         stays("the Trash folder \u201C" + own + "\u201D is open to other users.")},
        {"its files/ a link",
         [&] {
             folder(top / own, 0700);
             folder(top / "elsewhere", 0700);
             fs::create_directory_symlink("../elsewhere", top / own / "files");
         },
         {}, stays("the Trash folder \u201C" + own + "/files\u201D is a link.")},
        {"its info/ a file",
         [&] {
             folder(top / own, 0700);
             test::writeFixtureEntry(top / own, {"info", Text{"not a folder"}});
         },
         {}, stays("the Trash folder \u201C" + own + "/info\u201D is not a folder.")},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tmpfs for each case, so no case sees another's Trash folders.
        Tmpfs volume(env.base() / "media" / ("Shared " + std::to_string(++round)));
        if (!volume.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        top = volume.path();
        c.prepare();
        const auto item = test::writeFixtureEntry(top, {"Docs/note.txt", Text{"n"}});
        const auto moved = trash().move(item);
        if (c.usedTrash.empty()) {
            EXPECT_EQ(moved.error, c.error);
            EXPECT_TRUE(platform::exists(item));
        } else {
            const auto used = top / c.usedTrash;
            ASSERT_TRUE(moved.ok()) << moved.error;
            EXPECT_EQ(moved.trashed, used / "files/note.txt");
            EXPECT_TRUE(platform::exists(used / "files/note.txt"));
            EXPECT_TRUE(readTrashInfo(used / "info/note.txt.trashinfo"));
            // The mask covers the special bits too, so the folder used must be exactly 0700, with
            // no sticky bit.
            EXPECT_EQ(fileInfo(used)->mode & 07777, 0700u);
        }
        // Nothing went through a link.
        EXPECT_TRUE(!platform::exists(top / "elsewhere") || listDirectory(top / "elsewhere").empty());
    }
}

TEST_F(TrashTest, AcrossDevicesWithoutAUsableTrashTheItemStays)
{
    // Without enforced permissions the read-only top below would not stop a Trash folder from
    // being created.
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    Tmpfs volume(env.base() / "media/Camera");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    auto item = test::writeFixtureEntry(volume.path(), {"DCIM/IMG 0001.jpg", 128 * KiB});
    ::chmod(volume.path().c_str(), 0555);  // no Trash folder can be made at the top
    auto moved = trash().move(item);
    EXPECT_FALSE(moved.ok());
    // The move fails because no Trash folder can be made on the volume.
    EXPECT_NE(moved.error.find("has no Trash that can be used"), std::string::npos) << moved.error;
    EXPECT_TRUE(platform::exists(item));
    // The item keeps its full allocation, and the home Trash holds no copy, so nothing was copied.
    EXPECT_EQ(allocatedSize(item), 128 * KiB);
    EXPECT_FALSE(platform::exists(homeTrash() / "files/IMG 0001.jpg"));  // never copied
    // recycle turns the same failure into a TrashError and leaves the item in place.
    EXPECT_THROW(trash().recycle({item}), TrashError);
    EXPECT_TRUE(platform::exists(item));
    ::chmod(volume.path().c_str(), 0755);
}

TEST_F(TrashTest, TrashFoldersFromTheMountTable)
{
    const auto uid = std::to_string(::getuid());
    constexpr uid_t otherUser = 60002;
    auto backup = env.base() / "vol/Backup Disk";
    auto stick = env.base() / "vol/Stick";
    auto empty = env.base() / "vol/Empty";
    auto same = env.base() / "vol/HomeAgain";
    auto ram = env.base() / "vol/ram";
    auto shared = env.base() / "vol/Shared";
    // Backup gets both kinds of Trash folder, Stick only a folder of the user's in a non-sticky
    // .Trash, and Empty nothing. HomeAgain shares the root's device, ram is a tmpfs, and Shared
    // gets a .Trash that fails.
    for (const auto& p : {backup / (".Trash-" + uid), backup / ".Trash" / uid, stick / ".Trash" / uid, empty,
                          same / (".Trash-" + uid), ram / (".Trash-" + uid), shared / ".Trash" / uid,
                          shared / (".Trash-" + uid)})
        fs::create_directories(p);
    // shared/.Trash-<uid> is not in this list; it keeps whatever mode create_directories gave it.
    for (const auto& p : {backup / (".Trash-" + uid), backup / ".Trash" / uid, stick / ".Trash" / uid,
                          same / (".Trash-" + uid), ram / (".Trash-" + uid), shared / ".Trash" / uid})
        ::chmod(p.c_str(), 0700);
    ::chmod((backup / ".Trash").c_str(), 01777);  // stick's shared Trash is not sticky: not used
    // On the shared disk another user owns .Trash, and the user's own folder is open to
    // everyone: neither is a Trash folder of the user's.
    ::chmod((shared / ".Trash").c_str(), 01777);
    // chown works only with enough privilege. When it fails, the user's folder is opened to
    // everyone, so .Trash/<uid> fails either way.
    if (::chown((shared / ".Trash").c_str(), otherUser, otherUser) != 0)
        ::chmod((shared / ".Trash" / uid).c_str(), 0755);  // no other user here: open to all instead
    // In a mount table a space is written as \040. Backup Disk appears twice, and HomeAgain's
    // device is the same as the root's.
    env.addProc({"self/mounts",
                 Text{"/dev/vda / ext4 rw,relatime 0 0\n"
                      "proc /proc proc rw 0 0\n"
                      "/dev/sdb1 " + env.base().native() + "/vol/Backup\\040Disk ext4 rw 0 0\n"
                      "/dev/sdc1 " + stick.native() + " vfat rw 0 0\n"
                      "/dev/sdd1 " + empty.native() + " exfat rw 0 0\n"
                      "/dev/vda " + same.native() + " ext4 rw 0 0\n"
                      "tmpfs " + ram.native() + " tmpfs rw 0 0\n"
                      "/dev/sde1 " + shared.native() + " ext4 rw 0 0\n"
                      "/dev/sdb1 " + env.base().native() + "/vol/Backup\\040Disk ext4 rw 0 0\n"}});

    // Without a home Trash: both of Backup Disk's folders and ram's. Stick, Empty, HomeAgain and
    // Shared add none.
    EXPECT_EQ(trash().trashFolders().size(), 3u);  // no home Trash yet
    trash().move(env.addHome({"x", Text{"x"}}));  // makes the home Trash
    auto folders = trash().trashFolders();
    // Once it exists, the home Trash comes first, followed by the volumes in mount-table order.
    // Backup Disk is listed once despite its duplicate line.
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0].path, homeTrash());
    EXPECT_EQ(folders[0].displayName, "Local Trash");
    EXPECT_TRUE(folders[0].isHomeTrash);
    // On one volume the shared .Trash/<uid> comes before .Trash-<uid>. Both are named after the
    // mount point's last component, with \040 read back as a space.
    EXPECT_EQ(folders[1].path, backup / ".Trash" / uid);
    EXPECT_EQ(folders[1].displayName, "Backup Disk Trash");
    EXPECT_FALSE(folders[1].isHomeTrash);
    EXPECT_EQ(folders[2].path, backup / (".Trash-" + uid));
    EXPECT_EQ(folders[2].displayName, "Backup Disk Trash");
    // A memory file system such as the tmpfs of /tmp gets a Trash when something on it is
    // moved, so it is listed like any volume.
    EXPECT_EQ(folders[3].path, ram / (".Trash-" + uid));
    EXPECT_EQ(folders[3].displayName, "ram Trash");
}

TEST_F(TrashTest, TrashFoldersWithoutAMountTable)
{
    // With no mount table and no home Trash there is nothing to list; moving an item creates the
    // home Trash, which is then the only folder listed.
    EXPECT_TRUE(trash().trashFolders().empty());  // no home Trash yet, no table
    trash().move(env.addHome({"x", Text{"x"}}));
    ASSERT_EQ(trash().trashFolders().size(), 1u);
}

}  // namespace
}  // namespace ormelin::platform
