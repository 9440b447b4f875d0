/*
 * Tests SystemdUnit::parse and SystemdUnit::read, which turn a unit file's text into the fields
 * the listing uses: program, wantedByTarget, hasInstallRules and timerUnit. parse returns nullopt
 * for text that is not a unit file. read also checks the file itself and follows a symlink only
 * when it ends at a regular file. The tables follow systemd's own rules: an empty assignment
 * clears a list, a key counts only in its own section, and comments and broken lines are skipped.
 */
#include <gtest/gtest.h>

#include "platform/systemd_unit.h"
#include "support/test_environment.h"

#include <sys/stat.h>

namespace ormelin::platform {
namespace {

using test::Symlink;
using test::TestEnvironment;
using test::Text;

// program is the first word of the first ExecStart left after any empty assignment resets the
// list, with prefix characters stripped, quotes and backslash escapes resolved and continued lines
// joined; specifiers such as %h stay unexpanded.
TEST(SystemdUnit, ProgramIsTheFirstWordOfTheFirstExecStart)
{
    struct Case {
        const char* name;
        std::string service;  // the [Service] section's lines
        std::optional<std::string> program;
    };
    const Case cases[] = {
        {"plain", "ExecStart=/usr/bin/syncd --verbose\n", "/usr/bin/syncd"},
        {"blanks around", "ExecStart =  /opt/x/bin/agent  \n", "/opt/x/bin/agent"},
        {"prefixes", "ExecStart=!!/lib/systemd/systemd-timesyncd\n", "/lib/systemd/systemd-timesyncd"},
        {"more prefixes", "ExecStart=-@:+/usr/bin/a b\n", "/usr/bin/a"},
        {"quoted", "ExecStart=\"/home/me/My Tools/run\" --now\n", "/home/me/My Tools/run"},
        {"single quotes and escapes", "ExecStart='/a b'/c\\ d e\n", "/a b/c d"},
        {"the first of several", "ExecStart=/usr/bin/one\nExecStart=/usr/bin/two\n", "/usr/bin/one"},
        {"an empty one clears the list", "ExecStart=/usr/bin/one\nExecStart=\nExecStart=/usr/bin/two\n", "/usr/bin/two"},
        {"continued lines", "ExecStart=/usr/bin/long \\\n  --option\n", "/usr/bin/long"},
        {"a command split before its program", "ExecStart=\\\n/usr/bin/late\n", "/usr/bin/late"},
        {"a specifier stays as written", "ExecStart=%h/.local/bin/tool\n", "%h/.local/bin/tool"},
        {"a bare name", "ExecStart=tool\n", "tool"},
        {"none", "Type=oneshot\nExecStop=/usr/bin/stop\n", std::nullopt},
        {"only an empty one", "ExecStart=\n", std::nullopt},
        {"only prefixes", "ExecStart=-\n", std::nullopt},
    };
    // Each case gets the same surrounding [Unit], [Service] and [Install] sections, so only the
    // [Service] lines differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = SystemdUnit::parse("[Unit]\nDescription=x\n\n[Service]\n" + c.service + "\n[Install]\n");
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->program, c.program);
    }
}

// An ExecStart under [Unit] and lines starting with # or ; are not taken.
TEST(SystemdUnit, OnlyExecStartOfTheServiceSectionCounts)
{
    auto unit = SystemdUnit::parse("[Unit]\nExecStart=/tmp/not-this\n[Service]\n# ExecStart=/tmp/comment\n"
                                   "; ExecStart=/tmp/other-comment\nExecStart=/usr/bin/this\n");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->program, "/usr/bin/this");
}

// RequiredBy counts as much as WantedBy; an empty value, a list reset by one, or no such key gives
// false.
TEST(SystemdUnit, WantedByATarget)
{
    struct Case {
        const char* install;
        bool wanted;
    };
    const Case cases[] = {
        {"WantedBy=default.target\n", true},
        {"RequiredBy=graphical-session.target\n", true},
        {"WantedBy=\n", false},
        {"WantedBy=a.target\nWantedBy=\n", false},  // an empty assignment clears the list
        {"Alias=x.service\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.install);
        // An ExecStart is always present, so only the [Install] lines vary.
        auto unit = SystemdUnit::parse(std::string("[Service]\nExecStart=/usr/bin/a\n[Install]\n") + c.install);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->wantedByTarget, c.wanted);
    }
    // WantedBy outside [Install] means nothing.
    EXPECT_FALSE(SystemdUnit::parse("[Service]\nWantedBy=default.target\n")->wantedByTarget);
}

// hasInstallRules holds for each of WantedBy, Alias, Also, UpheldBy and DefaultInstance when set
// in [Install] and not reset; timerUnit comes only from Unit= in a [Timer] section.
TEST(SystemdUnit, WhatEnableWouldLinkAndWhatATimerStarts)
{
    struct Case {
        const char* text;
        bool installRules;
        std::optional<std::string> timerUnit;
    };
    const Case cases[] = {
        {"[Service]\nExecStart=/a\n[Install]\nWantedBy=multi-user.target\n", true, std::nullopt},
        {"[Service]\nExecStart=/a\n[Install]\nAlias=b.service\n", true, std::nullopt},
        {"[Service]\nExecStart=/a\n[Install]\nAlso=c.socket\n", true, std::nullopt},
        {"[Service]\nExecStart=/a\n[Install]\nUpheldBy=x.target\n", true, std::nullopt},
        {"[Service]\nExecStart=/a@\n[Install]\nDefaultInstance=tty1\n", true, std::nullopt},
        {"[Service]\nExecStart=/a\n[Install]\nAlias=b.service\nAlias=\n", false, std::nullopt},
        {"[Service]\nExecStart=/a\n[Install]\n", false, std::nullopt},
        {"[Service]\nExecStart=/a\nWantedBy=x.target\n", false, std::nullopt},
        {"[Timer]\nOnCalendar=daily\nUnit=other.service\n[Install]\nWantedBy=timers.target\n", true, "other.service"},
        {"[Timer]\nUnit=one.service\nUnit=\n", false, std::nullopt},
        {"[Service]\nUnit=not-a-timer.service\n", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto unit = SystemdUnit::parse(c.text);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->hasInstallRules, c.installRules);
        EXPECT_EQ(unit->timerUnit, c.timerUnit);
    }
}

// Empty text, text with no section, invalid UTF-8 and a NUL byte each give nullopt.
TEST(SystemdUnit, TextsThatAreNoUnitFile)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty, as a masked unit reads", ""},
        {"no section", "ExecStart=/usr/bin/a\n"},
        {"not UTF-8", "[Service]\nExecStart=/usr/bin/caf\xE9\n"},
        {"a NUL byte", std::string("[Service]\nExecStart=/usr/bin/a") + '\0' + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemdUnit::parse(c.text), std::nullopt);
    }
    // Lines systemd skips with a warning do not spoil the rest.
    auto tolerant = SystemdUnit::parse("[Service]\njust words\n[Broken\nExecStart=/usr/bin/ok\n");
    ASSERT_TRUE(tolerant);
    EXPECT_EQ(tolerant->program, "/usr/bin/ok");
}

// An alias link is read through to its regular file; a link to /dev/null, a dangling link, a
// directory and a FIFO all give nullopt.
TEST(SystemdUnit, ReadFollowsLinksToRegularFilesOnly)
{
    TestEnvironment env;
    auto unit = env.addSystem({"lib/systemd/system/a.service", Text{"[Service]\nExecStart=/usr/bin/a\n"}});
    auto alias = env.addSystem({"etc/systemd/system/b.service", Symlink{unit.native()}});
    auto masked = env.addSystem({"etc/systemd/system/c.service", Symlink{"/dev/null"}});
    auto dangling = env.addSystem({"etc/systemd/system/d.service", Symlink{"/nowhere"}});
    // Adding a file inside e.service makes e.service a directory.
    env.addSystem({"etc/systemd/system/e.service/x", Text{"[Service]\n"}});
    EXPECT_EQ(SystemdUnit::read(alias)->program, "/usr/bin/a");
    EXPECT_EQ(SystemdUnit::read(masked), std::nullopt);
    EXPECT_EQ(SystemdUnit::read(dangling), std::nullopt);
    EXPECT_EQ(SystemdUnit::read(env.systemRoot() / "etc/systemd/system/e.service"), std::nullopt);
    ::mkfifo((env.systemRoot() / "etc/systemd/system/f.service").c_str(), 0644);
    EXPECT_EQ(SystemdUnit::read(env.systemRoot() / "etc/systemd/system/f.service"), std::nullopt);
}

}  // namespace
}  // namespace ormelin::platform
