/*
 * Each test builds a throwaway FixtureTree and checks one platform call against it. Directory
 * listing is checked with and without its hidden-name and info options, and failures are reported
 * through an error_code beside an empty result. fileInfo is checked as an lstat that never follows
 * links. The rest cover the hidden-name and package-extension rules, the decoding of names whose
 * bytes may not be UTF-8, and readFile's size limit and its refusal to read anything but a regular
 * file. No test depends on another.
 */
#include <gtest/gtest.h>

#include "platform/decoded_name.h"
#include "platform/file_system.h"
#include "support/fifo.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"

#include <algorithm>
#include <set>

namespace ormelin::platform {
namespace {

using test::Allocated;
using test::FixtureTree;
using test::Folder;
using test::KiB;
using test::MiB;
using test::Symlink;
using test::Text;

// Collects the entries' names into a set, so a listing can be compared without depending on the
// order the directory returns them in.
std::set<std::string> names(const std::vector<DirectoryEntry>& entries)
{
    std::set<std::string> out;
    for (const auto& e : entries)
        out.insert(e.name());
    return out;
}

TEST(FileSystem, ListDirectoryOptions)
{
    const std::string invalid = "caf\xE9 notes";  // Latin-1 byte, not UTF-8
    // The five entries cover a dotted name, a folder, a link and a name that is not UTF-8. The
    // last is a 4 KiB file, so that its allocated size can be checked against the figure the
    // fixture measures.
    FixtureTree t{{"f/a.txt", Text{"a"}}, {"f/.hidden", Text{"h"}}, {"f/sub", Folder{}},
                  {"f/link", Symlink{"a.txt"}}, {"f/" + invalid, 4 * KiB}};

    // With default options the listing includes the hidden name.
    auto all = listDirectory(t / "f");
    EXPECT_EQ(names(all), (std::set<std::string>{"a.txt", ".hidden", "sub", "link", invalid}));
    for (const auto& e : all)
        EXPECT_FALSE(e.info.has_value()) << e.name();  // no lstat unless asked (d_type known)

    // skipHidden drops only .hidden. withInfo fills info for every entry that remains, and the
    // loop below asserts this before reading it.
    auto visible = listDirectory(t / "f", {.skipHidden = true, .withInfo = true});
    EXPECT_EQ(names(visible), (std::set<std::string>{"a.txt", "sub", "link", invalid}));
    for (const auto& e : visible) {
        ASSERT_TRUE(e.info.has_value()) << e.name();
        EXPECT_EQ(e.path, t / "f" / e.name());
        if (e.name() == "sub") {
            EXPECT_EQ(e.type, FileType::directory);
        }
        if (e.name() == "link") {
            EXPECT_EQ(e.type, FileType::symlink);  // never followed
        }
        if (e.name() == invalid) {
            // It compares the allocated size rather than the byte length, and takes the expected
            // figure from the fixture.
            EXPECT_EQ(e.info->allocatedSize, t.allocated("f/" + invalid));
        }
    }
}

TEST(FileSystem, ListDirectoryOfWhatCannotBeListed)
{
    FixtureTree t{{"file", Text{"x"}}, {"locked/inner", Text{"y"}}};
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    std::vector<Case> cases{{"missing", t / "missing"}, {"a file", t / "file"}};
    // The unreadable case is added only when test::permissionsEnforced() holds, because mode 0 is
    // not expected to stop the listing otherwise.
    if (test::permissionsEnforced()) {
        t.setMode("locked", 0);
        cases.push_back({"unreadable", t / "locked"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // Every failure gives an empty listing and sets the error. An empty result alone could not
        // tell a failure from an empty folder.
        EXPECT_TRUE(listDirectory(c.path, {}, &error).empty());
        EXPECT_TRUE(error);
    }
}

TEST(FileSystem, FileInfoIsLstat)
{
    // big is 3 MiB, link names it and dangling names nothing. What fileInfo and exists report
    // therefore shows whether links are followed.
    FixtureTree t{{"big", 3 * MiB}, {"link", Symlink{"big"}}, {"dangling", Symlink{"nowhere"}}};
    auto big = fileInfo(t / "big");
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->isRegular());
    EXPECT_GE(big->allocatedSize, 3 * MiB);
    EXPECT_EQ(big->allocatedSize, t.allocated("big"));
    auto link = fileInfo(t / "link");
    ASSERT_TRUE(link);
    // This is the link's own info, not the info of its 3 MiB target: its allocated size stays
    // under 1 MiB.
    EXPECT_TRUE(link->isSymlink());
    EXPECT_LT(link->allocatedSize, MiB);
    // A dangling link still exists and is not a directory, so exists and isDirectory also look at
    // the link itself.
    EXPECT_TRUE(platform::exists(t / "dangling"));
    EXPECT_FALSE(platform::isDirectory(t / "dangling"));
    std::error_code error;
    // A missing path gives no info and sets the error to no_such_file_or_directory.
    EXPECT_FALSE(fileInfo(t / "missing", &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(FileSystem, HiddenNamesAndPackages)
{
    // A leading dot makes a name hidden, and "." itself counts. The empty name does not.
    EXPECT_TRUE(isHiddenName(".DS_Store"));
    EXPECT_TRUE(isHiddenName("."));
    EXPECT_FALSE(isHiddenName("visible.txt"));
    EXPECT_FALSE(isHiddenName(""));

    struct Case {
        const char* name;
        bool package;
    };
    // Matching ignores case (Editor.APP). It needs text before the dot (".app" fails), and the
    // extension must end the name ("Editor.app.zip" fails).
    const Case cases[] = {{"Editor.app", true},  {"Editor.APP", true},     {"Photos Library.photoslibrary", true},
                          {"x.framework", true}, {"Build.xcarchive", true}, {"Plug.bundle", true},
                          {"app", false},        {".app", false},          {"Editor.app.zip", false},
                          {"Editor.", false},    {"notes.txt", false},     {"Applications", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPackageExtension(c.name), c.package);
    }
    // The second argument, saying the item is a directory, must also be true.
    EXPECT_TRUE(isPackage("/Applications/Editor.app", true));
    EXPECT_FALSE(isPackage("/Applications/Editor.app", false));  // a plain file is no package
}

TEST(FileSystem, DisplayNameNeverFails)
{
    EXPECT_EQ(displayName("R\xC3\xA9sum\xC3\xA9.pdf"), "R\xC3\xA9sum\xC3\xA9.pdf");
    // A Latin-1 byte still gives a non-empty name that keeps the readable prefix. What stands in
    // for the byte is not checked.
    auto shown = displayName("caf\xE9");
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.substr(0, 3), "caf");
    // A name that begins with U+FEFF keeps it: it is not a byte order mark, and without it the
    // name would read as "invoice.pdf".
    EXPECT_EQ(decodedName("\xEF\xBB\xBFinvoice.pdf"), QStringView(u"\uFEFFinvoice.pdf").toString());
    // Two leading U+FEFF characters and one in the middle are kept as well.
    EXPECT_EQ(decodedName("\xEF\xBB\xBF\xEF\xBB\xBFx"), QStringView(u"\uFEFF\uFEFFx").toString());
    EXPECT_EQ(decodedName("in\xEF\xBB\xBFvoice"), QStringView(u"in\uFEFFvoice").toString());
}

TEST(FileSystem, ReadFileLimits)
{
    FixtureTree t{{"small", Text{"hello"}}, {"empty", Text{""}}, {"folder", Folder{}}};
    EXPECT_EQ(readFile(t / "small"), "hello");
    EXPECT_EQ(readFile(t / "empty"), "");
    // A limit of 4 against the 5 bytes of "hello" fails outright rather than returning a truncated
    // "hell".
    EXPECT_EQ(readFile(t / "small", 4), std::nullopt);  // longer than allowed
    EXPECT_EQ(readFile(t / "missing"), std::nullopt);
    EXPECT_EQ(readFile(t / "folder"), std::nullopt);
}

TEST(FileSystem, ReadFileRefusesAnythingButARegularFileWithoutWaiting)
{
    // A FIFO with no writer would block an open for reading forever.
    FixtureTree t{{"Info.plist", Text{"<plist/>"}}, {"link.plist", Symlink{"Info.plist"}},
                  {"fifo-link.plist", Symlink{"fifo.plist"}}, {"folder.plist", Folder{}}};
    // fifo.plist has no writer, and fifo-link.plist leads to it through a link.
    const auto fifo = test::makeFifo(t / "fifo.plist");
    // The reads run on another thread, so a read that blocks cannot hang the test;
    // endsWithoutAWriter is handed the fifo and these reads.
    auto reads = std::async(std::launch::async, [&] {
        return std::vector{readFile(t / "fifo.plist"), readFile(t / "fifo-link.plist"), readFile(t / "folder.plist"),
                           readFile(t / "link.plist")};
    });
    ASSERT_TRUE(test::endsWithoutAWriter(reads, {fifo}));
    // The fifo, the link to it and the folder each give nullopt. Only the link to the regular file
    // is followed and read.
    EXPECT_EQ(reads.get(), (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::nullopt,
                                                                    std::string("<plist/>")}));
}

}  // namespace
}  // namespace ormelin::platform
