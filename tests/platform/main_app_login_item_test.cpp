/*
 * Tests the per-user autostart entry that starts the main program at login: where the entry file
 * lives, how its Exec line is built and quoted, and how status() weighs a user entry against a
 * system one to report notRegistered, enabled or notFound. Each test builds a TestEnvironment with
 * its own home and system root and writes fake programs into it. MainAppLoginItem is then
 * constructed from env.environment(), an id and a search path. The tests read the written file
 * back with readFile to check its exact text, and check that the system's file stays as it was
 * written.
 */
#include <gtest/gtest.h>

#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/main_app_login_item.h"
#include "platform/platform_error.h"
#include "support/fake_program.h"
#include "support/test_environment.h"

#include <optional>

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::TestEnvironment;
using test::Text;

// Runs one full cycle on an empty home: no entry, register, unregister, a second unregister, then
// register again. This shows that both operations can be repeated.
TEST(MainAppLoginItem, RegisterWritesAnAutostartEntryAndUnregisterRemovesIt)
{
    TestEnvironment env;
    // The search path given to the item below is empty, so the Exec line cannot use the bare name
    // and must carry the program's quoted full path.
    const auto program = test::writeFakeProgram(env.base() / "opt/Ormelin", "ormelin", "exit 0");
    MainAppLoginItem item(env.environment(), "com.drune.ormelin", {});
    // The entry path comes from the id alone: home, then .config/autostart, then the id with
    // .desktop appended.
    EXPECT_EQ(item.entryPath(), env.home() / ".config/autostart/com.drune.ormelin.desktop");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::notRegistered);

    item.registerItem(program, "Ormelin");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
    auto text = readFile(item.entryPath());
    ASSERT_TRUE(text);
    // The match includes the closing quote and the newline, so Exec must be the whole quoted path
    // with nothing after it.
    EXPECT_NE(text->find("Exec=\"" + program.native() + "\"\n"), std::string::npos) << *text;

    item.unregisterItem();
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::notRegistered);
    // With no system entry underneath, unregistering deletes the user's file instead of leaving a
    // hidden copy; the system-entry test below shows the other outcome.
    EXPECT_FALSE(platform::exists(item.entryPath())) << "the program's own entry leaves nothing behind";
    EXPECT_NO_THROW(item.unregisterItem()) << "nothing to remove";

    item.registerItem(program, "Ormelin");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
}

// Each case fixes a search path and an executable and expects an exact Exec value. The bare name
// is used only when that very file is what the name finds on the path; in every other case Exec is
// the quoted full path.
TEST(MainAppLoginItem, StartsTheInstalledProgramByNameAndAnyOtherByItsPath)
{
    TestEnvironment env;
    const auto bin = env.base() / "usr/bin";
    const auto installed = test::writeFakeProgram(bin, "ormelin", "exit 0");
    // This file has the same name as the installed one, so finding a program of that name on the
    // path is not enough to use the bare name; the space in its folder also makes quoting
    // necessary.
    const auto build = test::writeFakeProgram(env.base() / "build dir/src/app", "ormelin", "exit 0");
    // This program's folder is on the path, but its name contains a space, so it is still written
    // as a quoted path.
    const auto odd = test::writeFakeProgram(bin, "orm elin", "exit 0");
    struct Case {
        const char* name;
        std::vector<fs::path> searchPath;
        fs::path executable;
        std::string exec;
    };
    // In the first case the first folder on the path does not hold the program, so the lookup has
    // to go on to bin.
    const Case cases[] = {
        {"installed on the path", {env.base() / "nowhere", bin}, installed, "ormelin"},
        {"installed, but not on the path", {env.base() / "nowhere"}, installed, "\"" + installed.native() + "\""},
        {"from a build folder, another one on the path", {bin}, build, "\"" + build.native() + "\""},
        {"a name that needs quoting", {bin}, odd, "\"" + odd.native() + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // registerItem is called on a const item, so it is a const member.
        const MainAppLoginItem item(env.environment(), "com.drune.ormelin", c.searchPath);
        EXPECT_EQ(item.launchCommand(c.executable), c.exec);
        // Whichever form of Exec the case writes, status() must accept the resulting entry as
        // enabled.
        item.registerItem(c.executable, "Ormelin");
        EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
    }
}

// status() resolves the first word of Exec the way the search path allows. It reports notFound
// when that program is missing, when a bare name is not on the path, or when Exec is empty.
TEST(MainAppLoginItem, AnEntryWhoseProgramIsGoneShowsAsNotFoundAndIsWrittenAnew)
{
    TestEnvironment env;
    const auto bin = env.base() / "bin";
    const auto program = test::writeFakeProgram(bin, "ormelin", "exit 0");
    struct Case {
        const char* name;
        std::string exec;
        MainAppLoginItem::Status status;
    };
    // Arguments after the program are ignored for the lookup. The bare name ormelin-old fails only
    // because it is not on the path, while a quoted existing path followed by arguments is
    // enabled.
    const Case cases[] = {
        {"a build folder that went", "\"/tmp/gone build/src/app/ormelin\"", MainAppLoginItem::Status::notFound},
        {"a name not on the path", "ormelin-old --minimized", MainAppLoginItem::Status::notFound},
        {"no Exec", "", MainAppLoginItem::Status::notFound},
        {"a name on the path", "ormelin", MainAppLoginItem::Status::enabled},
        {"a path, quoted, with arguments", "\"" + program.native() + "\" --module Toolkit",
         MainAppLoginItem::Status::enabled},
    };
    // One item serves every case. Because status() changes as each case rewrites the file, it must
    // read the entry again on each call.
    const MainAppLoginItem item(env.environment(), "com.drune.ormelin", {bin});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // addHome writes the same user entry each round, replacing the previous case's text.
        env.addHome({".config/autostart/com.drune.ormelin.desktop",
                     Text{"[Desktop Entry]\nType=Application\nName=Ormelin\nExec=" + c.exec + "\n"}});
        EXPECT_EQ(item.status(), c.status);
    }

    // Switching it on again writes an entry that starts the program that is there.
    env.addHome({".config/autostart/com.drune.ormelin.desktop",
                 Text{"[Desktop Entry]\nType=Application\nName=Ormelin\nExec=\"/tmp/gone/ormelin\"\n"}});
    // Registering over a stale entry replaces it. Since bin is on the item's path, the new Exec is
    // the bare name.
    item.registerItem(program, "Ormelin");
    EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
    const auto text = readFile(item.entryPath());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Exec=ormelin\n"), std::string::npos) << *text;
    // No trace of the old path may survive in the rewritten file.
    EXPECT_EQ(text->find("/tmp/gone"), std::string::npos) << *text;
}

// A system-wide autostart entry cannot be deleted, so unregistering has to leave a user entry with
// Hidden=true. With no user entry, that is a hidden copy of the system's text; with an existing
// user entry, the user's text is kept and only its main group's Hidden is changed.
TEST(MainAppLoginItem, AnEntryTheSystemProvidesIsSwitchedOffByAHiddenUserEntry)
{
    const std::string system = "[Desktop Entry]\nType=Application\nName=Ormelin\nExec=ormelin --minimized\n";
    // Hidden=false appears both in the main group and in an action group; the expected text below
    // shows that only the main group's value becomes true.
    const std::string edited = "[Desktop Entry]\nName=Ormelin\nHidden=false\nExec=ormelin\n[Desktop Action x]\nHidden=false\n";
    struct Case {
        const char* name;
        std::optional<std::string> user;  // the user's entry before, if any
        std::optional<std::string> after;  // the user's entry after switching off, if any
    };
    const Case cases[] = {
        {"the system's alone: a hidden copy of it", std::nullopt,
         "[Desktop Entry]\nType=Application\nName=Ormelin\nExec=ormelin --minimized\nHidden=true\n"},
        {"the user's over it: kept, hidden", edited,
         "[Desktop Entry]\nName=Ormelin\nHidden=true\nExec=ormelin\n[Desktop Action x]\nHidden=false\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh environment, because one case starts with a user entry and the
        // other starts without one.
        TestEnvironment env;
        test::writeFakeProgram(env.base() / "bin", "ormelin", "exit 0");
        env.addSystem({"etc/xdg/autostart/com.drune.ormelin.desktop", Text{system}});
        if (c.user)
            env.addHome({".config/autostart/com.drune.ormelin.desktop", Text{*c.user}});
        MainAppLoginItem item(env.environment(), "com.drune.ormelin", {env.base() / "bin"});
        // systemEntryPath returns an optional path under the environment's system root; it is
        // dereferenced below.
        EXPECT_EQ(item.systemEntryPath(), env.systemRoot() / "etc/xdg/autostart/com.drune.ormelin.desktop");
        EXPECT_EQ(item.status(), MainAppLoginItem::Status::enabled);
        item.unregisterItem();
        EXPECT_EQ(item.status(), MainAppLoginItem::Status::notRegistered);
        // readFile yields an optional, so this comparison checks both whether the file exists and
        // its exact text.
        EXPECT_EQ(readFile(item.entryPath()), c.after);
        EXPECT_EQ(readFile(*item.systemEntryPath()), system) << "the system's file is never changed";
    }
}

// Each case makes a system entry and a user entry either present or absent, then expects a status.
// A user entry with Exec decides the result over the system's. Hidden=true, or the
// X-GNOME-Autostart-enabled=false key, switches the entry off. A lone hidden user entry still
// reads as notRegistered. A user entry without Exec falls back to the system's.
TEST(MainAppLoginItem, WhatDecidesWhetherItIsOn)
{
    TestEnvironment env;
    test::writeFakeProgram(env.base() / "bin", "ormelin", "exit 0");
    const std::string head = "[Desktop Entry]\nType=Application\nName=Ormelin\n";
    struct Case {
        const char* name;
        std::optional<std::string> system;
        std::optional<std::string> user;
        MainAppLoginItem::Status status;
    };
    using enum MainAppLoginItem::Status;
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, notRegistered},
        {"the system's", head + "Exec=ormelin\n", std::nullopt, enabled},
        {"the system's, switched off by GNOME's key", head + "Exec=ormelin\nX-GNOME-Autostart-enabled=false\n",
         std::nullopt, notRegistered},
        {"the system's, hidden by the user's", head + "Exec=ormelin\n", "[Desktop Entry]\nHidden=true\n", notRegistered},
        {"the user's, hidden, nothing below: left by an older version", std::nullopt,
         head + "Exec=ormelin\nHidden=true\n", notRegistered},
        {"the user's without Exec takes the system's", head + "Exec=ormelin\n", head, enabled},
        {"the user's decides over the system's", head + "Exec=ormelin\n", head + "Exec=gone-program\n", notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto system = env.systemRoot() / "etc/xdg/autostart/com.drune.ormelin.desktop";
        const auto user = env.home() / ".config/autostart/com.drune.ormelin.desktop";
        // env is shared by all cases, so both files are written or removed every round and no case
        // inherits a file from the case before.
        for (const auto& [path, text] : {std::pair{system, c.system}, std::pair{user, c.user}}) {
            std::filesystem::create_directories(path.parent_path());
            if (text)
                ASSERT_EQ(replaceFileContents(path, *text), 0);
            else
                std::filesystem::remove(path);
        }
        // A new item is built for each case, after the files are in place.
        EXPECT_EQ(MainAppLoginItem(env.environment(), "com.drune.ormelin", {env.base() / "bin"}).status(), c.status);
    }
}

// isHiddenEntry takes an entry's text. Spaces around = are allowed, the value must be exactly
// lower-case true, the key counts only under [Desktop Entry], and empty text is not hidden.
TEST(MainAppLoginItem, HiddenIsReadFromTheMainGroupOnly)
{
    EXPECT_TRUE(MainAppLoginItem::isHiddenEntry("[Desktop Entry]\nHidden = true\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry("[Desktop Entry]\nHidden=True\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry("[Other]\nHidden=true\n"));
    EXPECT_FALSE(MainAppLoginItem::isHiddenEntry(""));
}

// execValue puts the path in double quotes and escapes it in two layers. The characters ", `, $
// and backslash get a backslash, every backslash is then doubled once more, and % is doubled. For
// example, the single backslash in back\slash becomes four backslashes in the value.
TEST(MainAppLoginItem, ExecValueQuotesAndEscapesThePath)
{
    struct Case {
        std::string path;
        std::string exec;
    };
    const Case cases[] = {
        {"/opt/a b/ormelin", "\"/opt/a b/ormelin\""},
        {"/opt/$HOME`x`/o\"q", "\"/opt/\\\\$HOME\\\\`x\\\\`/o\\\\\"q\""},
        {"/opt/100%/o", "\"/opt/100%%/o\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainAppLoginItem::execValue(c.path), c.exec) << c.path;

    // A path containing a newline, a path with raw high bytes and an empty path each make
    // execValue throw PlatformError instead of returning a value.
    for (std::string bad : {std::string("/opt/a\nHidden=true"), std::string("/opt/\xff\xfe"), std::string()})
        EXPECT_THROW(MainAppLoginItem::execValue(bad), PlatformError);
}

// A folder without write permission must make registerItem throw a PlatformError with domain
// MainAppLoginItem, errno EACCES and a non-empty message.
TEST(MainAppLoginItem, AnUnwritableFolderIsAClearError)
{
    // Where permissions are not enforced for the running user, chmod 0555 would not stop the
    // write, so the test is skipped.
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    env.addHome({".config/autostart", test::Folder{}});
    ::chmod((env.home() / ".config/autostart").c_str(), 0555);
    // The item is built from the environment alone, so the id and search path take their default
    // values.
    MainAppLoginItem item(env.environment());
    try {
        item.registerItem("/opt/ormelin", "Ormelin");
        FAIL() << "expected an error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.domain(), "MainAppLoginItem");
        EXPECT_EQ(e.code(), EACCES);
        EXPECT_STRNE(e.what(), "");
    }
    ::chmod((env.home() / ".config/autostart").c_str(), 0755);
}

}  // namespace
}  // namespace ormelin::platform
