#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "platform/walker.h"
#include "support/enforced_permissions.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"
#include "support/trash_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::Folder;
using test::KiB;
using test::MiB;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

class TrashEmptyTest : public ::testing::Test {
protected:
    Trash trash() const { return Trash(env.environment()); }
    // The Trash as it is used `after` from now: information without its item is that much
    // older then.
    Trash trashAfter(std::chrono::system_clock::duration after) const
    {
        auto environment = env.environment();
        environment.clock = [after] { return std::chrono::system_clock::now() + after; };
        return Trash(environment);
    }
    Trash trashLater() const { return trashAfter(std::chrono::hours(1)); }
    fs::path homeTrash() const { return env.home() / ".local/share/Trash"; }
    // Writes the entry under the home folder and moves its top-level item to the Trash.
    void trashItem(const test::FixtureEntry& entry)
    {
        env.addHome(entry);
        auto top = *fs::path(entry.path).begin();
        auto moved = trash().move(env.home() / top);
        ASSERT_TRUE(moved.ok()) << moved.error;
    }

    TestEnvironment env;
};

TEST_F(TrashEmptyTest, RemovesTheContentsAndKeepsTheFolder)
{
    auto outside = env.addHome({"Keep/precious.txt", Text{"keep me"}});
    trashItem({"old.bin", 2 * MiB});
    trashItem({"Project/src/a.cpp", Text{"a"}});
    trashItem({"Links/to-keep", Symlink{outside.parent_path().native()}});
    trashItem({"Links/to-file", Symlink{outside.native()}});
    trashItem({"caf\xE9 \xFF.txt", Text{"bytes"}});
    env.addHome({".local/share/Trash/directorysizes", Text{"4096 1700000000 Project\n"}});
    env.addHome({".local/share/Trash/expunged/123/leftover", Text{"x"}});

    auto result = trash().empty(homeTrash());
    EXPECT_EQ(result.itemCount, 5);  // old.bin, Project, Links, "Links 2", the invalid UTF-8 name
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_TRUE(platform::isDirectory(homeTrash()));
    EXPECT_TRUE(listDirectory(homeTrash() / "files").empty());
    EXPECT_TRUE(listDirectory(homeTrash() / "info").empty());
    auto left = listDirectory(homeTrash());
    EXPECT_EQ(left.size(), 2u);  // files/ and info/ only
    EXPECT_EQ(readFile(outside), "keep me");  // links were removed, never followed

    result = trash().empty(homeTrash());  // an empty Trash empties to nothing
    EXPECT_EQ(result.itemCount, 0);
}

TEST_F(TrashEmptyTest, RefusesAnythingButAListedTrashFolder)
{
    trashItem({"x.txt", Text{"x"}});
    auto other = env.addHome({"Documents/important/file.txt", Text{"mine"}}).parent_path();
    auto linkToTrash = env.addHome({"trash-link", Symlink{homeTrash().native()}});
    for (const auto& folder : {other, linkToTrash, homeTrash() / "files", env.home(), fs::path("/"),
                               env.home() / "missing"}) {
        SCOPED_TRACE(folder.native());
        EXPECT_THROW(trash().empty(folder), TrashError);
    }
    EXPECT_EQ(readFile(other / "file.txt"), "mine");
    EXPECT_TRUE(platform::exists(homeTrash() / "files/x.txt"));
    try {
        trash().empty(other);
    } catch (const TrashError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a Trash folder"), std::string::npos);
    }
}

TEST_F(TrashEmptyTest, AVolumeTrashFromTheMountTable)
{
    const auto uid = std::to_string(::getuid());
    auto volume = env.base() / "vol/Backup";
    auto volumeTrash = volume / (".Trash-" + uid);
    test::writeFixtureEntry(volumeTrash, {"files/a", 1 * MiB});
    test::writeFixtureEntry(volumeTrash, {"info/a.trashinfo", Text{"[Trash Info]\nPath=a\n"}});
    test::writeFixtureEntry(volume, {"documents/b", Text{"stays"}});
    ::chmod(volumeTrash.c_str(), 0700);
    env.addProc({"self/mounts", Text{"/dev/vda / ext4 rw 0 0\n/dev/sdb1 " + volume.native() + " ext4 rw 0 0\n"}});

    auto result = trash().empty(volumeTrash);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_FALSE(platform::exists(volumeTrash / "files/a"));
    EXPECT_EQ(readFile(volume / "documents/b"), "stays");
    EXPECT_THROW(trash().empty(volume), TrashError);
}

TEST_F(TrashEmptyTest, ADeepTreeIsRemovedWithoutRecursion)
{
    trashItem({"seed", Text{"s"}});
    int fd = ::open((homeTrash() / "files").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::mkdirat(fd, "deep", 0755), 0);
    int level = ::openat(fd, "deep", O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(::mkdirat(level, "d", 0755), 0);
        int next = ::openat(level, "d", O_RDONLY | O_DIRECTORY);
        ::close(level);
        level = next;
    }
    ::close(::openat(level, "bottom.txt", O_WRONLY | O_CREAT, 0644));
    ::close(level);
    ::close(fd);

    auto result = trash().empty(homeTrash());
    EXPECT_EQ(result.itemCount, 2);
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_TRUE(listDirectory(homeTrash() / "files").empty());
}

TEST_F(TrashEmptyTest, ReadOnlyFoldersOfTheUsersOwnAreEmptiedOthersStayWithTheirInformation)
{
    // Only root can give a folder to another user: for anyone else the user's own folders
    // are checked alone.
    const bool another = ::geteuid() == 0;
    env.addHome({"Locked/file.txt", Text{"f"}});
    trashItem({"Locked/inner/deep.txt", Text{"d"}});
    trashItem({"Sealed/hidden.txt", Text{"h"}});
    if (another)
        trashItem({"Theirs/kept.txt", Text{"k"}});
    auto outside = env.addHome({"Outside/keep.txt", Text{"keep"}}).parent_path();
    trashItem({"Linked/to-outside", Symlink{outside.native()}});
    trashItem({"free.txt", Text{"f"}});
    const auto files = homeTrash() / "files";
    ::chmod((files / "Locked/inner").c_str(), 0500);
    ::chmod((files / "Locked").c_str(), 0555);
    ::chmod((files / "Sealed").c_str(), 0);
    ::chmod((files / "Linked").c_str(), 0555);
    ::chmod(outside.c_str(), 0555);
    if (another) {
        // A folder of another user: its permissions are not the user's to change.
        ASSERT_EQ(::chown((files / "Theirs/kept.txt").c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((files / "Theirs").c_str(), 65534, 65534), 0);
        ::chmod((files / "Theirs").c_str(), 0555);
    }

    EmptyResult result;
    {
        test::EnforcedPermissions enforced;
        if (!enforced.enforced())
            GTEST_SKIP() << "permission bits cannot be made to apply here";
        result = trash().empty(homeTrash());
    }
    EXPECT_EQ(result.itemCount, 4);  // Locked, Sealed, Linked, free.txt
    EXPECT_EQ(fileInfo(outside)->mode & 0777, 0555u);  // the link was never followed
    ::chmod(outside.c_str(), 0755);
    if (!another) {
        EXPECT_EQ(result.failedCount, 0);
        EXPECT_TRUE(platform::listDirectory(files).empty());
        EXPECT_TRUE(platform::listDirectory(homeTrash() / "info").empty());
        return;
    }
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_EQ(result.notRemoved, std::vector<std::string>{"Theirs"});
    EXPECT_EQ(platform::listDirectory(files).size(), 1u);
    EXPECT_TRUE(platform::exists(files / "Theirs/kept.txt"));
    EXPECT_TRUE(platform::exists(homeTrash() / "info/Theirs.trashinfo"));  // it can still be put back
    EXPECT_EQ(platform::listDirectory(homeTrash() / "info").size(), 1u);
}

TEST_F(TrashEmptyTest, OnlyWhatWasMeasuredIsRemoved)
{
    const auto first = std::chrono::system_clock::from_time_t(1'760'000'000);
    env.setNow(first);
    trashItem({"measured.txt", 16 * KiB});
    trashItem({"Folder/inner.bin", 64 * KiB});
    trashItem({"restored.txt", Text{"r"}});
    trashItem({"again.txt", Text{"first"}});
    const auto measured = trash().contents(homeTrash());
    ASSERT_EQ(measured.itemCount(), 4);

    // After the measuring: one item is put back; another is put back and an item of the
    // same name trashed, taking the freed name; a new item arrives.
    const auto files = homeTrash() / "files";
    const auto info = homeTrash() / "info";
    fs::rename(files / "restored.txt", env.home() / "restored.txt");
    fs::remove(info / "restored.txt.trashinfo");
    fs::rename(files / "again.txt", env.home() / "again-first.txt");
    fs::remove(info / "again.txt.trashinfo");
    env.setNow(first + std::chrono::minutes(5));
    trashItem({"again.txt", Text{"second"}});
    trashItem({"new.txt", Text{"new"}});

    std::int64_t expectedBytes = 0;
    for (const auto& entry : measured.entries)
        if (entry.name == "measured.txt" || entry.name == "Folder")
            expectedBytes += entry.sizeBytes;
    auto result = trash().empty(measured);
    EXPECT_EQ(result.itemCount, 2);
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_EQ(result.removedBytes, expectedBytes);
    EXPECT_FALSE(platform::exists(files / "measured.txt"));
    EXPECT_FALSE(platform::exists(files / "Folder"));
    EXPECT_EQ(readFile(files / "again.txt"), "second");
    EXPECT_EQ(readFile(files / "new.txt"), "new");
    for (const char* kept : {"again.txt.trashinfo", "new.txt.trashinfo"})
        EXPECT_TRUE(platform::exists(info / kept)) << kept;
    EXPECT_EQ(platform::listDirectory(info).size(), 2u);
}

TEST_F(TrashEmptyTest, InformationGoesOnlyWithItsItem)
{
    trashItem({"old.txt", Text{"o"}});
    const auto files = homeTrash() / "files";
    const auto info = homeTrash() / "info";
    // Information of nothing, and a move in progress: its information is written first,
    // its item arrives after the measuring.
    env.addHome({".local/share/Trash/info/orphan.txt.trashinfo", Text{"[Trash Info]\nPath=/orphan.txt\n"}});
    const auto arriving =
        env.addHome({".local/share/Trash/info/arriving.txt.trashinfo", Text{"[Trash Info]\nPath=/arriving.txt\n"}});
    const int moveUnderWay = ::open(arriving.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(moveUnderWay, LOCK_EX), 0);  // what a move holds while its item is on the way
    const auto measured = trash().contents(homeTrash());
    ::close(moveUnderWay);
    env.addHome({".local/share/Trash/files/arriving.txt", Text{"a"}});
    trashItem({"during.txt", Text{"d"}});  // trashed while the Trash is emptied

    auto result = trashLater().empty(measured);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_FALSE(platform::exists(info / "old.txt.trashinfo"));
    EXPECT_FALSE(platform::exists(info / "orphan.txt.trashinfo"));
    for (const char* name : {"arriving.txt", "during.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::exists(files / name));
        EXPECT_TRUE(platform::exists(info / (std::string(name) + ".trashinfo")));  // still restorable
    }
}

// What a move killed part way leaves is tidied by the next measuring of a listed Trash
// folder: its temporary information files and, once it is old, information whose item never
// arrived. What a move under way holds (locked) stays, and so does every item, with or
// without its information, and anything of another program's.
TEST_F(TrashEmptyTest, MeasuringTidiesWhatAMoveCutShortLeft)
{
    trashItem({"kept.txt", Text{"k"}});
    const auto info = homeTrash() / "info";
    const std::string whole = "[Trash Info]\nPath=/home/x\nDeletionDate=2025-01-01T10:00:00\n";
    env.addHome({".local/share/Trash/files/stray.txt", Text{"the user's data"}});
    env.addHome({".local/share/Trash/info/never-arrived.txt.trashinfo", Text{whole}});
    env.addHome({".local/share/Trash/info/.ormelin-info-4242-7", Text{"[Trash Info]\nPa"}});
    env.addHome({".local/share/Trash/info/notes.txt", Text{"another program's"}});
    const auto busyTemporary = env.addHome({".local/share/Trash/info/.ormelin-info-4243-0", Text{whole}});
    const auto busyInformation = env.addHome({".local/share/Trash/info/on-its-way.txt.trashinfo", Text{whole}});
    std::vector<int> held;
    for (const auto& path : {busyTemporary, busyInformation}) {
        held.push_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
    }
    // A copy of the Trash that is not a Trash folder is measured, never tidied.
    const auto copy = env.base() / "copy";
    fs::create_directories(copy);
    fs::copy(homeTrash(), copy, fs::copy_options::recursive);
    const auto copyBefore = listDirectory(copy / "info").size();
    trash().contents(copy);
    EXPECT_EQ(listDirectory(copy / "info").size(), copyBefore);

    const auto measured = trashLater().contents(homeTrash());
    for (int fd : held)
        ::close(fd);
    EXPECT_FALSE(platform::exists(info / "never-arrived.txt.trashinfo"));
    EXPECT_FALSE(platform::exists(info / ".ormelin-info-4242-7"));
    for (const auto& stays : {busyTemporary, busyInformation, info / "notes.txt", info / "kept.txt.trashinfo"})
        EXPECT_TRUE(platform::exists(stays)) << stays;
    EXPECT_EQ(readFile(homeTrash() / "files/stray.txt"), "the user's data");
    EXPECT_EQ(measured.itemCount(), 2);  // kept.txt and the stray item
    const auto listing = test::listTrash(homeTrash());
    EXPECT_EQ(listing.strays, std::vector<std::string>{"stray.txt"});
}

// Another Trash client writes an item's information first and moves the item a moment
// later. Whatever measures or empties the Trash in between (a scan, the question before an
// emptying, the emptying) keeps that information, so the item arrives listed and
// restorable.
TEST_F(TrashEmptyTest, AnotherClientsMoveUnderWayKeepsItsInformation)
{
    trashItem({"old.txt", Text{"o"}});
    const std::string text =
        "[Trash Info]\nPath=" + (env.home() / "theirs.txt").native() + "\nDeletionDate=2026-01-01T10:00:00\n";
    // Its first step, as trash-put and gio take it: the information under its own name,
    // written whole and not locked.
    const auto theirs = env.addHome({".local/share/Trash/info/theirs.txt.trashinfo", Text{text}});
    const auto measured = trash().contents(homeTrash());
    EXPECT_EQ(readFile(theirs), text);
    EXPECT_EQ(trash().empty(measured).itemCount, 1);
    EXPECT_EQ(readFile(theirs), text);
    trash().empty(homeTrash());
    EXPECT_EQ(readFile(theirs), text);
    EXPECT_FALSE(platform::exists(homeTrash() / "files/old.txt"));

    // Its second step: the item arrives, and is listed and restorable.
    env.addHome({".local/share/Trash/files/theirs.txt", Text{"theirs"}});
    const auto listing = test::listTrash(homeTrash());
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_TRUE(listing.entries[0].restorable());
    const auto after = trash().contents(homeTrash());
    ASSERT_EQ(after.entries.size(), 1u);
    EXPECT_EQ(after.entries[0].name, "theirs.txt");
    EXPECT_TRUE(after.entries[0].infoHash);
}

// Information whose item never came is taken away by a measuring or an emptying once it is
// ten minutes old by its own time, and not before.
TEST_F(TrashEmptyTest, InformationWithoutItsItemGoesOnceItIsOld)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::chrono::system_clock::duration after;  // how long after it was written
        bool stays;
    };
    const std::vector<Case> cases{
        {"just written", 0s, true},
        {"nine minutes on", 9min, true},
        {"eleven minutes on", 11min, false},
        {"written ahead of the clock", -1h, true},
    };
    struct Way {
        const char* what;
        std::function<void(const Trash&)> run;
    };
    const std::vector<Way> ways{
        {"measuring", [&](const Trash& later) { later.contents(homeTrash()); }},
        {"emptying what was measured", [&](const Trash& later) { later.empty(trash().contents(homeTrash())); }},
    };
    trashItem({"first.txt", Text{"f"}});  // makes the Trash folder
    for (const auto& way : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            const auto orphan = env.addHome({".local/share/Trash/info/never-came.txt.trashinfo",
                                             Text{"[Trash Info]\nPath=/never-came.txt\n"}});
            way.run(trashAfter(c.after));
            EXPECT_EQ(platform::exists(orphan), c.stays);
            std::error_code ec;
            fs::remove(orphan, ec);
        }
    }
}

// Emptying removes an entry's information before its item: a kill between the two leaves
// an item without information (still the user's, emptied next time), never information
// without its item. An item that stays gets its information back.
TEST_F(TrashEmptyTest, AnItemThatStaysKeepsItsInformation)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    trashItem({"Theirs/kept.txt", Text{"k"}});
    const auto files = homeTrash() / "files";
    const auto before = readFile(homeTrash() / "info/Theirs.trashinfo");
    ASSERT_EQ(::chown((files / "Theirs/kept.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((files / "Theirs").c_str(), 65534, 65534), 0);
    ::chmod((files / "Theirs").c_str(), 0555);
    EmptyResult result;
    {
        test::EnforcedPermissions enforced;
        if (!enforced.enforced())
            GTEST_SKIP() << "permission bits cannot be made to apply here";
        result = trash().empty(homeTrash());
    }
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_EQ(readFile(homeTrash() / "info/Theirs.trashinfo"), before);
    const auto listing = test::listTrash(homeTrash());
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_TRUE(listing.entries[0].restorable());
    EXPECT_TRUE(listing.others.empty());
}

TEST_F(TrashEmptyTest, MountsInsideTheTrashAreLeftInPlaceAndReported)
{
    auto photos = env.addHome({"Photos/holiday.jpg", Text{"sunset"}}).parent_path();
    trashItem({"Project/notes.txt", Text{"n"}});
    trashItem({"Scratch/old.txt", Text{"o"}});
    trashItem({"free.txt", Text{"f"}});
    const auto files = homeTrash() / "files";
    // The user's own Photos seen a second time inside a trashed folder (same disk), a
    // tmpfs inside another, and one mounted on an entry of files/ itself.
    test::BindMount bind(photos, files / "Project/photos");
    test::TmpfsMount ram(files / "Scratch/ram");
    test::TmpfsMount stick(files / "Stick");
    if (!bind.mounted() || !ram.mounted() || !stick.mounted())
        GTEST_SKIP() << "cannot mount here";
    test::writeFixtureEntry(ram.path(), {"data.bin", 1 * MiB});
    test::writeFixtureEntry(stick.path(), {"card.bin", 1 * MiB});

    const auto measured = trash().contents(homeTrash());
    for (const auto& entry : measured.entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_LT(entry.sizeBytes, 1 * MiB);  // nothing on a mount is counted
    }
    auto result = trash().empty(measured);
    EXPECT_EQ(readFile(photos / "holiday.jpg"), "sunset");
    EXPECT_EQ(allocatedSize(ram.path() / "data.bin"), 1 * MiB);
    EXPECT_EQ(allocatedSize(stick.path() / "card.bin"), 1 * MiB);
    EXPECT_EQ(result.itemCount, 1);  // free.txt
    EXPECT_EQ(result.failedCount, 3);
    auto reported = result.mountPoints;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<fs::path>{files / "Project/photos", files / "Scratch/ram", files / "Stick"}));
    EXPECT_FALSE(platform::exists(files / "Project/notes.txt"));  // what lies beside a mount goes
    EXPECT_TRUE(platform::exists(homeTrash() / "info/Project.trashinfo"));
}

TEST_F(TrashEmptyTest, AHomeTrashThatIsALinkIsMeasuredAndEmptiedThroughIt)
{
    const auto real = env.base() / "elsewhere/Trash";
    fs::create_directories(real);
    fs::create_directories(homeTrash().parent_path());
    fs::create_directory_symlink(real, homeTrash());
    trashItem({"a.bin", 64 * KiB});
    trashItem({"Folder/b.bin", 64 * KiB});
    ASSERT_TRUE(platform::exists(real / "files/a.bin"));

    EXPECT_GE(trash().contents(homeTrash()).sizeBytes(), 128 * KiB);
    auto result = trash().empty(homeTrash());
    EXPECT_EQ(result.itemCount, 2);
    EXPECT_EQ(result.failedCount, 0);
    EXPECT_TRUE(fileInfo(homeTrash())->isSymlink());
    EXPECT_TRUE(platform::listDirectory(real / "files").empty());
    EXPECT_TRUE(platform::listDirectory(real / "info").empty());
}

TEST_F(TrashEmptyTest, AVolumeTrashOnATmpfsIsListedAndEmptied)
{
    test::TmpfsMount volume(env.base() / "scratch");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    env.addProc({"self/mounts", Text{"/dev/vda / ext4 rw 0 0\ntmpfs " + volume.path().native() + " tmpfs rw 0 0\n"}});
    auto moved = trash().move(test::writeFixtureEntry(volume.path(), {"draft.txt", Text{"d"}}));
    ASSERT_TRUE(moved.ok()) << moved.error;
    const auto volumeTrash = volume.path() / (".Trash-" + std::to_string(::getuid()));
    ASSERT_EQ(moved.trashed, volumeTrash / "files/draft.txt");

    auto folders = trash().trashFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, volumeTrash);
    EXPECT_EQ(folders[0].displayName, "scratch Trash");
    auto result = trash().empty(volumeTrash);
    EXPECT_EQ(result.itemCount, 1);
    EXPECT_TRUE(platform::listDirectory(volumeTrash / "files").empty());
}

}  // namespace
}  // namespace ormelin::platform
