/*
 * Tests the desktop entry parser and editor and replaceFileContents. They cover which texts count
 * as well formed, how values of the main group are read (string escapes, booleans, lists,
 * localized names), how one key is set or removed while every other line is kept, and how the
 * program is taken out of an Exec value. One case round-trips a path written by
 * MainAppLoginItem::execValue through the parser and execProgram. replaceFileContents returns 0 on
 * success and an errno value on failure, and the folder-permission test checks that a failure
 * leaves the old contents.
 */
#include <gtest/gtest.h>

#include "platform/desktop_entry.h"
#include "platform/main_app_login_item.h"
#include "platform/file_system.h"
#include "support/test_environment.h"

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

using test::Symlink;
using test::TestEnvironment;
using test::Text;

// Well formed means at least a main group, every nonblank, non-comment line being a group header
// or a key with a nonempty name, and valid UTF-8.
TEST(DesktopEntry, WellFormedFiles)
{
    struct Case {
        const char* name;
        std::string text;
        bool wellFormed;
    };
    const Case cases[] = {
        {"plain", "[Desktop Entry]\nType=Application\nName=A\n", true},
        {"comments, blanks, other groups", "# c\n\n[Desktop Entry]\nName=A\n[Desktop Action x]\nName=B\n", true},
        {"no main group", "[Other]\nName=A\n", false},
        {"empty", "", false},
        {"a key before any group", "Name=A\n[Desktop Entry]\nType=Application\n", false},
        {"a line that is no key", "[Desktop Entry]\nName=A\njust words\n", false},
        {"an unclosed group", "[Desktop Entry\nName=A\n", false},
        {"not UTF-8", "[Desktop Entry]\nName=caf\xE9\n", false},
        {"an empty key", "[Desktop Entry]\n=A\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopEntry::parse(c.text).isWellFormed(), c.wellFormed);
    }
}

TEST(DesktopEntry, ValuesOfTheMainGroup)
{
    // Worked example: the file line "Name = Sync \s Tool\n2 " loses the spaces around "=" and the
    // trailing space. "\s" becomes a space and "\n" a newline, giving "Sync", three spaces,
    // "Tool", a newline and "2".
    auto entry = DesktopEntry::parse("[Desktop Entry]\n"
                                     "Name = Sync \\s Tool\\n2 \n"
                                     "Name[de]=Abgleich\n"
                                     "Name[pt_BR]=Sincronizar\n"
                                     "Hidden=True\n"
                                     "NoDisplay=false\n"
                                     "OnlyShowIn=GNOME;KDE;;X\\;Y;\n"
                                     "Exec=/usr/bin/sync --dir \"a\\\\b\"\n"
                                     "Exec=/usr/bin/second\n"
                                     "[Desktop Action New]\n"
                                     "Name=Action\n"
                                     "Icon=x\n");
    EXPECT_TRUE(entry.isWellFormed());
    EXPECT_EQ(entry.string("Name"), "Sync   Tool\n2");
    EXPECT_EQ(entry.rawValue("Exec"), "/usr/bin/second");  // a key given twice: the last
    EXPECT_EQ(entry.rawValue("Icon"), std::nullopt);       // another group's key
    // Booleans match only the lowercase words, so "True" gives no value rather than true.
    EXPECT_EQ(entry.boolean("Hidden"), std::nullopt);      // only "true" and "false" are booleans
    EXPECT_EQ(entry.boolean("NoDisplay"), false);
    // Items split at ";", empty items are dropped, and an escaped "\;" stays inside its item as
    // ";".
    EXPECT_EQ(entry.list("OnlyShowIn"), (std::vector<std::string>{"GNOME", "KDE", "X;Y"}));
    EXPECT_TRUE(entry.list("NotShowIn").empty());

    struct Case {
        std::vector<std::string> languages;
        const char* name;
    };
    // A hyphenated tag such as "de-DE" is looked up as Name[de_DE] and then Name[de]. When no
    // language matches, the plain Name is used, as it is for an empty list.
    const Case cases[] = {
        {{"de-DE", "en"}, "Abgleich"},    // de_DE is missing, de is there
        {{"pt-BR"}, "Sincronizar"},
        {{"fr", "de"}, "Abgleich"},        // the first language that has a name
        {{"fr"}, "Sync   Tool\n2"},
        {{}, "Sync   Tool\n2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry.localeString("Name", c.languages), c.name) << c.name;
}

// withValue sets the first occurrence of the key in the main group in place and drops later ones,
// even when written with spaces around "=". It appends the key at the end of the group when
// absent, or appends a new main group when there is none. withoutKey removes every occurrence in
// the main group; other groups are never touched.
TEST(DesktopEntry, EditsChangeOneKeyOfTheMainGroupOnly)
{
    struct Case {
        const char* name;
        std::string text;
        std::string withHidden;
        std::string withoutHidden;
    };
    const Case cases[] = {
        {"a key in place, repeats dropped",
         "# keep\n[Desktop Entry]\nName=A\nHidden=false\nExec=a\nHidden = false\n[Desktop Action x]\nHidden=false\n",
         "# keep\n[Desktop Entry]\nName=A\nHidden=true\nExec=a\n[Desktop Action x]\nHidden=false\n",
         "# keep\n[Desktop Entry]\nName=A\nExec=a\n[Desktop Action x]\nHidden=false\n"},
        {"added at the end of the group", "[Desktop Entry]\nName=A\n[Desktop Action x]\nName=B\n",
         "[Desktop Entry]\nName=A\nHidden=true\n[Desktop Action x]\nName=B\n",
         "[Desktop Entry]\nName=A\n[Desktop Action x]\nName=B\n"},
        {"the group added when missing", "[Other]\nHidden=false", "[Other]\nHidden=false\n[Desktop Entry]\nHidden=true\n",
         "[Other]\nHidden=false\n"},
        {"carriage returns kept", "[Desktop Entry]\r\nName=A\r\n", "[Desktop Entry]\r\nName=A\r\nHidden=true\n",
         "[Desktop Entry]\r\nName=A\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopEntry::withValue(c.text, "Hidden", "true"), c.withHidden);
        EXPECT_EQ(DesktopEntry::withoutKey(c.text, "Hidden"), c.withoutHidden);
    }
}

// A missing parent folder is created, and a new file gets mode 0644. An existing file keeps its
// mode, and the folder holds only the file afterwards.
TEST(ReplaceFileContents, WritesANewFileOrReplacesOneInOneStep)
{
    TestEnvironment env;
    auto path = env.home() / "new/folder/entry.desktop";
    ASSERT_EQ(replaceFileContents(path, "one\n"), 0);
    EXPECT_EQ(readFile(path), "one\n");
    EXPECT_EQ(fileInfo(path)->mode & 0777, 0644u);

    ::chmod(path.c_str(), 0600);
    ASSERT_EQ(replaceFileContents(path, "two\n"), 0);
    EXPECT_EQ(readFile(path), "two\n");
    EXPECT_EQ(fileInfo(path)->mode & 0777, 0600u) << "an existing file keeps its mode";
    EXPECT_EQ(listDirectory(path.parent_path()).size(), 1u) << "no temporary file is left";

    // A link is replaced by a file; the file it pointed to stays as it was.
    auto target = env.addSystem({"usr/share/applications/tool.desktop", Text{"system\n"}});
    // A symbolic link at the path becomes a regular file with the new text; the file it pointed to
    // keeps its text.
    auto link = env.addHome({".config/autostart/tool.desktop", Symlink{target.native()}});
    ASSERT_EQ(replaceFileContents(link, "mine\n"), 0);
    EXPECT_TRUE(fileInfo(link)->isRegular());
    EXPECT_EQ(readFile(link), "mine\n");
    EXPECT_EQ(readFile(target), "system\n");
}

// The program is the first word of the Exec value after leading spaces. Inside double quotes, a
// backslash escapes only $, `, " and \. Outside quotes, "%%" stands for one "%", and a value with
// no word gives an empty string.
TEST(DesktopEntry, ExecProgramUndoesTheExecQuoting)
{
    struct Case {
        std::string exec;  // string escapes already undone
        std::string program;
    };
    const Case cases[] = {
        {"ormelin", "ormelin"},
        {"  /usr/bin/tool --flag %U", "/usr/bin/tool"},
        {"\"/opt/my apps/tool\" --x", "/opt/my apps/tool"},
        {"\"/opt/\\$HOME\\`x\\`/o\\\"q\\\\b\"", "/opt/$HOME`x`/o\"q\\b"},
        {"\"/opt/a\\nb\"", "/opt/a\\nb"},  // no other escape inside quotes
        {"/opt/100%%/tool %f", "/opt/100%/tool"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(DesktopEntry::execProgram(c.exec), c.program);
    }
    // What the login item writes reads back as the path it was given.
    const std::string path = "/opt/100%/a \"b\" $c/o`d`\\e";
    // parse undoes the string escapes, so execProgram receives what execValue quoted; the %,
    // quotes, $, backtick and backslash must all survive the two steps.
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nExec=" + MainAppLoginItem::execValue(path) + "\n");
    EXPECT_EQ(DesktopEntry::execProgram(*entry.string("Exec")), path);
}

TEST(ReplaceFileContents, AFolderThatCannotBeWrittenIsAnErrorAndChangesNothing)
{
    // Skipped when folder permissions do not stop this user, since the folder could then be
    // written despite its mode.
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    auto path = env.addHome({"locked/entry.desktop", Text{"old\n"}});
    ::chmod(path.parent_path().c_str(), 0555);
    // With the folder read-only, the write fails with EACCES and the old file keeps its text. The
    // mode is restored afterwards so the test folder can be removed.
    EXPECT_EQ(replaceFileContents(path, "new\n"), EACCES);
    EXPECT_EQ(readFile(path), "old\n");
    ::chmod(path.parent_path().c_str(), 0755);
}

}  // namespace
}  // namespace ormelin::platform
