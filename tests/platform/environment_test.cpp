/*
 * Tests how Environment is filled from the process's variables. It covers the preferred language
 * list from LANGUAGE and LANG, the XDG folders with their defaults and rejection of relative
 * paths, paths placed under the system root, the check that only a program inside its build folder
 * honours ORMELIN_SYSTEM_ROOT, and the replaceable clock. Each test builds a TestEnvironment
 * first; fromProcess is expected to return the home, system root and runtime folder it prepares.
 * Variables set by a test are set just before fromProcess is called.
 */
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "support/test_environment.h"

#include <cstdlib>

namespace ormelin::platform {
namespace {

struct LanguageCase {
    const char* language;
    const char* lang;
    std::vector<std::string> expected;
};

TEST(Environment, PreferredLanguagesFromLanguageAndLang)
{
    // A usable LANGUAGE list wins over LANG. Items split at ":", empty items, duplicates, C and
    // POSIX are dropped; the encoding after "." and the modifier after "@" are cut; "_" becomes
    // "-". With nothing usable the list is {"en"}. Example: "C:" leaves nothing, so LANG
    // "ja_JP.eucJP" gives "ja-JP".
    const LanguageCase cases[] = {
        {"", "de_DE.UTF-8", {"de-DE"}},
        {"pt_BR:en", "de_DE.UTF-8", {"pt-BR", "en"}},  // LANGUAGE wins over LANG
        {"fr:fr:en", "", {"fr", "en"}},                // duplicates fold
        {"", "sr_RS@latin", {"sr-RS"}},                // modifier dropped
        {"", "C", {"en"}},                             // C and POSIX name no language
        {"", "POSIX", {"en"}},
        {"C:", "ja_JP.eucJP", {"ja-JP"}},              // nothing usable in LANGUAGE
        {"", "", {"en"}},
        {"zh_Hans_CN", "", {"zh-Hans-CN"}},
        {"::de::", "", {"de"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.lang);
        EXPECT_EQ(parsePreferredLanguages(c.language, c.lang), c.expected);
    }
}

TEST(Environment, FromProcessReadsTheVariables)
{
    test::TestEnvironment env;
    ::setenv("LANGUAGE", "nl_BE:fr", 1);
    // LANGUAGE is unset again right after the call so it does not reach later tests.
    auto e = Environment::fromProcess();
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(e.home, env.home());
    EXPECT_EQ(e.systemRoot, env.systemRoot());
    EXPECT_EQ(e.dataHome, env.home() / ".local/share");
    EXPECT_EQ(e.configHome, env.home() / ".config");
    EXPECT_EQ(e.cacheHome, env.home() / ".cache");
    EXPECT_EQ(e.runtimeDir, env.runtimeDir());
    EXPECT_EQ(e.configDirs, (std::vector<std::filesystem::path>{env.systemRoot() / "etc/xdg"}));
    EXPECT_TRUE(e.currentDesktops.empty());
    // The process and mounts files stay at their real paths; they are not moved under the system
    // root.
    EXPECT_EQ(e.procRoot, "/proc");
    EXPECT_EQ(e.mountsFile, "/proc/self/mounts");
    EXPECT_EQ(e.userId, ::getuid());
    EXPECT_EQ(e.preferredLanguages, (std::vector<std::string>{"nl-BE", "fr"}));
}

TEST(Environment, DefaultsWhenVariablesAreMissing)
{
    test::TestEnvironment env;
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CONFIG_DIRS");
    ::unsetenv("ORMELIN_SYSTEM_ROOT");
    // With ORMELIN_SYSTEM_ROOT unset the root is "/", so configDirs falls back to the real
    // /etc/xdg. systemPath then returns its argument unchanged.
    auto e = Environment::fromProcess();
    EXPECT_EQ(e.runtimeDir, std::filesystem::path()) << "no default: there is no folder like it";
    EXPECT_EQ(e.dataHome, env.home() / ".local/share");
    EXPECT_EQ(e.configHome, env.home() / ".config");
    EXPECT_EQ(e.cacheHome, env.home() / ".cache");
    EXPECT_EQ(e.stateHome, env.home() / ".local/state");
    EXPECT_EQ(e.configDirs, (std::vector<std::filesystem::path>{"/etc/xdg"}));
    EXPECT_EQ(e.systemRoot, "/");
    EXPECT_EQ(e.systemPath("/Applications"), "/Applications");
}

TEST(Environment, CacheHomeConfigDirsAndDesktops)
{
    struct Case {
        const char* cacheHome;
        const char* configDirs;
        const char* desktop;
        std::string expectedCache;  // relative to the test home, or absolute
        std::vector<std::string> expectedDirs;  // under the system root
        std::vector<std::string> expectedDesktops;
    };
    // Only absolute XDG paths count. A relative or empty cache home gives the default .cache under
    // home. XDG_CONFIG_DIRS keeps its absolute entries, rebased under the system root, and drops
    // empty ones; when none remain it becomes etc/xdg. Desktops split at ":" with empty names
    // dropped.
    const Case cases[] = {
        {"/var/cache/me", "/etc/xdg/xdg-ubuntu:/etc/xdg", "ubuntu:GNOME", "/var/cache/me",
         {"etc/xdg/xdg-ubuntu", "etc/xdg"}, {"ubuntu", "GNOME"}},
        // Relative paths are not XDG paths: the defaults stand in.
        {"cache", "xdg:relative", "KDE", ".cache", {"etc/xdg"}, {"KDE"}},
        {"", "::/opt/xdg::", ":XFCE:", ".cache", {"opt/xdg"}, {"XFCE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configDirs);
        test::TestEnvironment env;
        ::setenv("XDG_CACHE_HOME", c.cacheHome, 1);
        ::setenv("XDG_CONFIG_DIRS", c.configDirs, 1);
        ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        auto e = Environment::fromProcess();
        EXPECT_EQ(e.cacheHome, c.expectedCache.starts_with('/') ? std::filesystem::path(c.expectedCache)
                                                                 : env.home() / c.expectedCache);
        // The state home follows the same rule, and the runtime folder, which has no default.
        ::setenv("XDG_STATE_HOME", c.cacheHome, 1);
        ::setenv("XDG_RUNTIME_DIR", c.cacheHome, 1);
        // The state home falls back to .local/state like the cache home. The runtime folder has no
        // fallback, so a relative or empty value gives an empty path.
        const auto again = Environment::fromProcess();
        EXPECT_EQ(again.stateHome, c.expectedCache.starts_with('/') ? std::filesystem::path(c.expectedCache)
                                                                    : env.home() / ".local/state");
        EXPECT_EQ(again.runtimeDir, c.expectedCache.starts_with('/') ? std::filesystem::path(c.expectedCache)
                                                                     : std::filesystem::path());
        std::vector<std::filesystem::path> dirs;
        for (const auto& dir : c.expectedDirs)
            dirs.push_back(env.systemRoot() / dir);
        EXPECT_EQ(e.configDirs, dirs);
        EXPECT_EQ(e.currentDesktops, c.expectedDesktops);
    }
}

// systemPath strips leading slashes before joining, so "/Applications", "//Library/LaunchAgents"
// and "Volumes" all land under the root.
TEST(Environment, SystemAndHomePaths)
{
    Environment e;
    e.systemRoot = "/tmp/demo/root";
    e.home = "/tmp/demo/home";
    EXPECT_EQ(e.systemPath("/Applications"), "/tmp/demo/root/Applications");
    EXPECT_EQ(e.systemPath("//Library/LaunchAgents"), "/tmp/demo/root/Library/LaunchAgents");
    EXPECT_EQ(e.systemPath("Volumes"), "/tmp/demo/root/Volumes");
    EXPECT_EQ(e.homePath("Library/Caches"), "/tmp/demo/home/Library/Caches");
}

// ORMELIN_SYSTEM_ROOT is read by programs run from their build folder (this test is one),
// never by an installed one (tests/app/install_test.cpp runs one).
TEST(Environment, OnlyAProgramInItsBuildFolderReadsTheSystemRootVariable)
{
    // Both paths must be absolute. The executable must lie strictly below the folder, compared
    // component by component, so a trailing slash on the folder is fine. A sibling such as
    // "build-asan", the folder itself, and a path that climbs out with ".." are all outside.
    struct Case {
        const char* executable;
        const char* buildFolder;
        bool inside;
    };
    const Case cases[] = {
        {"/home/user/src/ormelin/build/src/app/ormelin", "/home/user/src/ormelin/build", true},
        {"/home/user/src/ormelin/build/tests/platform/platform_tests", "/home/user/src/ormelin/build/", true},
        {"/usr/bin/ormelin", "/home/user/src/ormelin/build", false},
        {"/home/me/.local/bin/ormelin", "/home/user/src/ormelin/build", false},
        {"/home/user/src/ormelin/build-asan/src/app/ormelin", "/home/user/src/ormelin/build", false},  // a neighbour, not inside
        {"/home/user/src/ormelin/build", "/home/user/src/ormelin/build", false},
        {"/home/user/src/ormelin/build/../install/bin/ormelin", "/home/user/src/ormelin/build", false},
        {"ormelin", "/home/user/src/ormelin/build", false},
        {"/home/user/src/ormelin/build/src/app/ormelin", "build", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(Environment::liesInside(c.executable, c.buildFolder), c.inside);
    }
    EXPECT_TRUE(Environment::systemRootVariableHonoured()) << "this test runs from its build folder";
}

TEST(Environment, ClockIsInjectable)
{
    Environment e;
    auto fixed = Environment::Clock::time_point(std::chrono::seconds(1'700'000'000));
    // A set clock replaces the real one; setting it to nullptr falls back to the system clock,
    // which is later than the fixed point.
    e.clock = [fixed] { return fixed; };
    EXPECT_EQ(e.now(), fixed);
    e.clock = nullptr;
    EXPECT_GT(e.now(), fixed);
}

}  // namespace
}  // namespace ormelin::platform
