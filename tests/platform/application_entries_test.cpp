// Application desktop entries of the applications folders, the program an Exec line starts,
// and the icon theme their Icon values are looked up in.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/application_entries.h"
#include "platform/file_system.h"
#include "platform/icon_theme.h"
#include "support/linux_app_fixtures.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::desktopEntryText;
using test::Symlink;
using test::TestEnvironment;
using test::Text;

TEST(ApplicationEntries, ExecGivesTheProgramItStarts)
{
    struct Case {
        const char* exec;
        const char* program;
    };
    // The program is the first word with its quotes and escapes undone; a leading env and its
    // NAME=value settings are skipped, so env with only settings, like blank input, gives an empty
    // string.
    const Case cases[] = {
        {"vim %F", "vim"},
        {"/usr/bin/gimp-2.10 %U", "/usr/bin/gimp-2.10"},
        {"\"/home/u/Applications/My App.AppImage\" --no-sandbox %U", "/home/u/Applications/My App.AppImage"},
        {"\"/opt/a \\\"b\\\"/run\"", "/opt/a \"b\"/run"},
        {"env LANG=C GDK_BACKEND=x11 foo %u", "foo"},
        {"  spaced  ", "spaced"},
        {"", ""},
        {"env A=1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execProgram(c.exec), c.program) << c.exec;
}

TEST(ApplicationEntries, ListsApplicationEntriesTheFirstOfAnIdWinning)
{
    TestEnvironment env;
    const auto local = env.systemRoot() / "usr/local/share/applications";
    const auto shared = env.systemRoot() / "usr/share/applications";
    env.addSystem({"usr/share/applications/vim.desktop",
                   Text{desktopEntryText({.name = "Vim", .exec = "vim %F", .extra = "Name[de]=Vim (de)\nIcon=gvim\n"})}});
    env.addSystem({"usr/share/applications/hidden.desktop",
                   Text{desktopEntryText({.name = "Hidden", .exec = "h", .extra = "NoDisplay=true\n"})}});
    env.addSystem({"usr/share/applications/gone.desktop", Text{desktopEntryText({.name = "Gone", .exec = "g", .extra = "Hidden=true\n"})}});
    env.addSystem({"usr/share/applications/link.desktop", Text{"[Desktop Entry]\nType=Link\nName=Web\nURL=https://x\n"}});
    env.addSystem({"usr/share/applications/kde4/kate.desktop", Text{desktopEntryText({.name = "Kate", .exec = "kate"})}});
    env.addSystem({"usr/share/applications/over.desktop", Text{desktopEntryText({.name = "System", .exec = "over"})}});
    env.addSystem({"usr/local/share/applications/over.desktop", Text{desktopEntryText({.name = "Local", .exec = "over"})}});
    env.addSystem({"usr/share/applications/notes.txt", Text{desktopEntryText({.name = "Text", .exec = "t"})}});

    // local is listed before shared, so over.desktop from local wins; an entry in a subfolder gets
    // the folders joined by a dash as its id, kde4/kate.desktop becoming kde4-kate.
    const auto entries = applicationEntries({local, shared}, {"de"});
    auto find = [&](const std::string& id) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const ApplicationEntry& e) { return e.id == id; });
        return it == entries.end() ? nullptr : &*it;
    };
    // Type=Link entries and files not ending in .desktop are dropped, while NoDisplay and Hidden
    // entries are kept with isShown false.
    EXPECT_EQ(entries.size(), 5u);  // vim, hidden, gone, kde4-kate, over
    ASSERT_TRUE(find("vim"));
    // With the locale de, Name[de] is used in place of Name.
    EXPECT_EQ(find("vim")->name, "Vim (de)");
    EXPECT_EQ(find("vim")->program, "vim");
    EXPECT_EQ(find("vim")->icon, "gvim");
    EXPECT_TRUE(find("vim")->isShown);
    EXPECT_TRUE(find("vim")->accessed);
    ASSERT_TRUE(find("hidden") && find("gone"));
    EXPECT_FALSE(find("hidden")->isShown);
    EXPECT_FALSE(find("gone")->isShown);
    ASSERT_TRUE(find("kde4-kate"));
    EXPECT_EQ(find("kde4-kate")->path, shared / "kde4/kate.desktop");
    ASSERT_TRUE(find("over"));
    EXPECT_EQ(find("over")->name, "Local");
    EXPECT_FALSE(find("link"));
}

TEST(ApplicationEntries, ReadingAnEntryLeavesItsAccessTime)
{
    TestEnvironment env;
    const auto entry = env.addSystem({"usr/share/applications/old.desktop", Text{desktopEntryText({.name = "Old", .exec = "old"})}});
    const auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
    test::setModifiedTime(entry, yearAgo);
    // Two scans check that the first read did not itself move the access time the second one sees.
    for (int scan = 0; scan < 2; ++scan) {
        const auto entries = applicationEntries({entry.parent_path()}, {"en"});
        ASSERT_EQ(entries.size(), 1u);
        ASSERT_TRUE(entries[0].accessed);
        EXPECT_LT(std::chrono::abs(*entries[0].accessed - yearAgo), std::chrono::seconds(1)) << "scan " << scan;
    }
}

TEST(ApplicationEntries, ProgramsAreFoundInTheSystemsProgramFolders)
{
    TestEnvironment env;
    env.addSystem({"usr/bin/vim", Text{"ELF"}});
    env.addSystem({"usr/games/chess", Text{"ELF"}});
    env.addSystem({"opt/app/run", Text{"ELF"}});
    const auto environment = env.environment();
    // Bare names are looked up in program folders under the system root, usr/games among them; an
    // absolute path is taken under that root, while a relative path with a slash or an empty name
    // finds nothing.
    EXPECT_EQ(findSystemProgram(environment, "vim"), env.systemRoot() / "usr/bin/vim");
    EXPECT_EQ(findSystemProgram(environment, "chess"), env.systemRoot() / "usr/games/chess");
    EXPECT_EQ(findSystemProgram(environment, "/opt/app/run"), env.systemRoot() / "opt/app/run");
    EXPECT_FALSE(findSystemProgram(environment, "missing"));
    EXPECT_FALSE(findSystemProgram(environment, "app/run"));
    EXPECT_FALSE(findSystemProgram(environment, ""));
}

TEST(IconTheme, GivesTheLargestPictureOfAnIconScalableFirst)
{
    TestEnvironment env;
    const auto share = env.systemRoot() / "usr/share";
    env.addSystem({"usr/share/icons/hicolor/48x48/apps/notes.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/256x256/apps/notes.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/32x32@2/apps/paint.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/48x48/apps/paint.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/scalable/apps/vector.svg", Text{"svg"}});
    env.addSystem({"usr/share/icons/hicolor/512x512/apps/vector.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/48x48/mimetypes/notes-doc.png", Text{"png"}});
    env.addSystem({"usr/share/icons/hicolor/index.theme", Text{"[Icon Theme]\n"}});
    env.addSystem({"usr/share/pixmaps/python3.11.xpm", Text{"xpm"}});
    env.addSystem({"usr/share/pixmaps/readme.txt", Text{"x"}});
    // A scalable picture wins over any size and otherwise the largest wins, so the scale-2 folder
    // 32x32@2, 64 pixels, beats 48x48 for paint.
    const IconTheme theme({share});
    const auto root = env.systemRoot();
    EXPECT_EQ(theme.find("notes", root), share / "icons/hicolor/256x256/apps/notes.png");
    EXPECT_EQ(theme.find("paint", root), share / "icons/hicolor/32x32@2/apps/paint.png");
    EXPECT_EQ(theme.find("vector", root), share / "icons/hicolor/scalable/apps/vector.svg");
    // An extension in the name is dropped, so vector.png still finds the scalable svg first;
    // pixmaps are searched for names the theme lacks.
    EXPECT_EQ(theme.find("vector.png", root), share / "icons/hicolor/scalable/apps/vector.svg");
    EXPECT_EQ(theme.find("python3.11", root), share / "pixmaps/python3.11.xpm");
    // An absolute path is read under root; a folder, an icon outside the apps folders or a file
    // that is not a picture finds nothing.
    EXPECT_EQ(theme.find("/usr/share/pixmaps/python3.11.xpm", root), share / "pixmaps/python3.11.xpm");
    EXPECT_FALSE(theme.find("/usr/share/pixmaps", root));
    EXPECT_FALSE(theme.find("notes-doc", root));
    EXPECT_FALSE(theme.find("readme", root));
    EXPECT_FALSE(theme.find("", root));
}

}  // namespace
}  // namespace ormelin::platform
