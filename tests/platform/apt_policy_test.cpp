// Where apt takes a package's candidate version from, as `apt-cache policy` prints it: read
// by position, so a translated apt reads the same; asked once, without privileges.
#include <gtest/gtest.h>

#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include "platform/apt_policy.h"
#include "support/fake_program.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

using test::Folder;
using test::TestEnvironment;

constexpr const char* policyOutput = R"(chromium:
  Installed: 120.0.6099.224-1~deb12u1
  Candidate: 120.0.6099.224-1~deb12u1
  Version table:
 *** 120.0.6099.224-1~deb12u1 500
        500 http://deb.debian.org/debian-security bookworm-security/main amd64 Packages
        100 /var/lib/dpkg/status
     120.0.6099.199-1~deb12u1 500
        500 http://deb.debian.org/debian bookworm/main amd64 Packages
gnome-calculator:
  Installé : 1:43.0.1-2
  Candidat : 1:43.0.1-2
  Table de version :
 *** 1:43.0.1-2 500
        500 http://deb.debian.org/debian bookworm/main amd64 Packages
        100 /var/lib/dpkg/status
vlc:
  Installed: 3.0.20-0+deb12u1
  Candidate: 3.0.21-1
  Package pin: 3.0.21-1
  Version table:
     3.0.21-1 990
        990 https://repo.example.org/vlc ./ Packages
 *** 3.0.20-0+deb12u1 500
        500 http://deb.debian.org/debian bookworm/main amd64 Packages
        100 /var/lib/dpkg/status
local-tool:
  Installed: 1.0
  Candidate: 1.0
  Version table:
 *** 1.0 100
        100 /var/lib/dpkg/status
gone:
  Installed: (none)
  Candidate: (none)
  Version table:
N: Unable to locate package nothing-here
libfoo:amd64:
  Installed: 2.0-1
  Candidate: 2.0-1
  Version table:
 *** 2.0-1 500
        500 file:/srv/mirror stable/contrib amd64 Packages
        100 /var/lib/dpkg/status
)";

TEST(AptPolicy, TheCandidatesOriginIsItsFirstList)
{
    const auto origins = AptPolicy::parse(policyOutput);
    const std::map<std::string, AptOrigin, std::less<>> expected{
        // The installed version is the candidate; its first list is the security archive.
        {"chromium", {"http://deb.debian.org/debian-security", "bookworm-security", "main"}},
        // Apt's words in another language.
        {"gnome-calculator", {"http://deb.debian.org/debian", "bookworm", "main"}},
        // A pinned newer version from a flat repository.
        {"vlc", {"https://repo.example.org/vlc", "", ""}},
        {"libfoo", {"file:/srv/mirror", "stable", "contrib"}},
        // local-tool: only the installed copy, from no list; gone: no candidate.
    };
    EXPECT_EQ(origins, expected);
    EXPECT_TRUE(AptPolicy::parse("").empty());
    EXPECT_TRUE(AptPolicy::parse("E: something went wrong\n").empty());
}

TEST(AptPolicy, AskedOnceForEveryValidNameBelowTheSystemRoot)
{
    TestEnvironment env;
    const auto bin = env.base() / "bin";
    const auto argsFile = bin / "apt-cache.args";
    test::writeFakeProgram(bin, "apt-cache",
                           "printf '%s\\n' \"$@\" > '" + argsFile.native() + "'\n"
                           "echo call >> '" + (bin / "apt-cache.calls").native() + "'\n"
                           "cat <<'EOF'\nchromium:\n  Installed: 1\n  Candidate: 1\n  Version table:\n *** 1 500\n"
                           "        500 http://deb.example.org/debian stable/main amd64 Packages\nEOF\n");
    const ChildProcessRunner runner({bin});

    // No package lists: apt knows no archive, and is not asked.
    const auto unasked = AptPolicy::read(env.environment(), runner, {"chromium"});
    EXPECT_TRUE(unasked.origins.empty());
    EXPECT_EQ(unasked.failure, "");
    EXPECT_FALSE(std::filesystem::exists(argsFile));

    env.addSystem({"var/lib/apt/lists", Folder{}});
    const auto answer = AptPolicy::read(env.environment(), runner, {"chromium", "-o", "bad;name", "vlc"});
    EXPECT_EQ(answer.failure, "");
    const auto& origins = answer.origins;
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins.at("chromium").archive, "http://deb.example.org/debian");
    EXPECT_EQ(test::readText(argsFile),
              "-o\nDir=" + env.systemRoot().native() + "\npolicy\nchromium\nvlc\n");
    EXPECT_EQ(test::readText(bin / "apt-cache.calls"), "call\n");

    // Nothing valid to ask about: apt-cache is not asked, and nothing failed.
    const auto nothingValid = AptPolicy::read(env.environment(), runner, {"--help"});
    EXPECT_TRUE(nothingValid.origins.empty());
    EXPECT_EQ(nothingValid.failure, "");
    EXPECT_EQ(test::readText(bin / "apt-cache.calls"), "call\n");
}

// An apt-cache that answers for chromium, whose candidate comes from the list of `source`
// ("500 http://…", or "100 /var/lib/dpkg/status" when apt has only dpkg's status).
ChildProcessRunner aptCacheAnswering(const std::filesystem::path& bin, const std::string& source)
{
    test::writeFakeProgram(bin, "apt-cache",
                           "cat <<'EOF'\nchromium:\n  Installed: 1\n  Candidate: 1\n  Version table:\n *** 1 500\n"
                           "        " + source + "\nEOF\n");
    return ChildProcessRunner({bin});
}

// apt reaches its lists through a symbolic link as through a folder: so are they read here.
// A link that leads nowhere apt can read is said, never taken for "no channels".
TEST(AptPolicy, ListsBehindALinkAreReadAndABrokenOneIsSaid)
{
    TestEnvironment env;
    const auto runner =
        aptCacheAnswering(env.base() / "bin", "500 http://deb.example.org/debian stable/main amd64 Packages");
    env.addSystem({"srv/apt-lists", Folder{}});
    env.addSystem({"var/lib/apt/lists", test::Symlink{(env.systemRoot() / "srv/apt-lists").native()}});
    const auto answer = AptPolicy::read(env.environment(), runner, {"chromium"});
    EXPECT_EQ(answer.failure, "");
    ASSERT_EQ(answer.origins.size(), 1u);
    EXPECT_EQ(answer.origins.at("chromium").archive, "http://deb.example.org/debian");

    TestEnvironment broken;
    broken.addSystem({"var/lib/apt/lists", test::Symlink{"/nowhere/at/all"}});
    const auto unread = AptPolicy::read(broken.environment(), runner, {"chromium"});
    EXPECT_TRUE(unread.origins.empty());
    EXPECT_EQ(unread.failure, "apt's package lists (" + (broken.systemRoot() / "var/lib/apt/lists").native() +
                                  ") could not be read: No such file or directory.");
}

// A lists folder this user may not list or enter leaves apt-cache with dpkg's status alone:
// it answers, and every package would seem to have no channel. That is said instead.
TEST(AptPolicy, ListsThisUserCannotReadAreSaid)
{
    TestEnvironment env;
    // As apt-cache answers without its lists: the installed copy from dpkg's status only.
    const auto runner = aptCacheAnswering(env.base() / "bin", "100 /var/lib/dpkg/status");
    const auto lists = env.addSystem({"var/lib/apt/lists", Folder{}});
    struct Case {
        const char* name;
        std::filesystem::perms mode;
        std::string failure;  // empty: read
    };
    const std::string unread = "apt's package lists (" + lists.native() + ") could not be read: ";
    const Case cases[] = {
        {"readable", std::filesystem::perms(0755), ""},
        {"no permissions at all", std::filesystem::perms(0), unread + "Permission denied."},
        {"entered but not listed", std::filesystem::perms(0311), unread + "Permission denied."},
        {"listed but not entered", std::filesystem::perms(0644), unread + "Permission denied."},
    };
    std::filesystem::permissions(lists, std::filesystem::perms(0));
    if (const int fd = ::open(lists.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::close(fd);
        std::filesystem::permissions(lists, std::filesystem::perms(0755));
        GTEST_SKIP() << "this process reads any folder whatever its permissions";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(lists, c.mode);
        const auto answer = AptPolicy::read(env.environment(), runner, {"chromium"});
        EXPECT_EQ(answer.failure, c.failure);
        EXPECT_TRUE(answer.origins.empty());
    }
    std::filesystem::permissions(lists, std::filesystem::perms(0755));
}

// The platform's warnings, while a test records them (read runs on the test's thread).
QStringList* platformWarnings = nullptr;

void recordPlatformWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (platformWarnings && type == QtWarningMsg && context.category &&
        QLatin1String(context.category) == QLatin1String("ormelin.platform"))
        platformWarnings->append(message);
}

// An apt-cache that fails, or none at all, gives no origins and says why, in the log too, so
// the Updater does not report that there are no channels.
TEST(AptPolicy, AFailureSaysWhy)
{
    TestEnvironment env;
    env.addSystem({"var/lib/apt/lists", Folder{}});
    const auto bin = env.base() / "bin";
    struct Case {
        const char* name;
        std::string body;  // of the fake apt-cache; none written when empty
        std::string failure;
    };
    const Case cases[] = {
        {"apt's own words", "echo 'Reading package lists...'; echo 'E: Could not get lock /var/lib/apt/lists/lock' >&2; exit 100",
         "apt-cache policy failed with status 100: E: Could not get lock /var/lib/apt/lists/lock"},
        {"no words", "exit 2", "apt-cache policy failed with status 2."},
        {"killed", "kill -9 $$", "apt-cache policy failed with status 137."},
        {"no apt-cache", "", "apt-cache is not installed."},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caseBin = bin / std::to_string(index++);
        std::filesystem::create_directories(caseBin);
        if (!c.body.empty())
            test::writeFakeProgram(caseBin, "apt-cache", c.body);
        QStringList logged;
        platformWarnings = &logged;
        const auto previous = qInstallMessageHandler(recordPlatformWarning);
        const auto answer = AptPolicy::read(env.environment(), ChildProcessRunner({caseBin}), {"chromium"});
        qInstallMessageHandler(previous);
        platformWarnings = nullptr;
        EXPECT_TRUE(answer.origins.empty());
        EXPECT_EQ(answer.failure, c.failure);
        EXPECT_EQ(logged.join('\n').toStdString(),
                  "the update channels of the packages are unknown: " + c.failure);
    }
}

}  // namespace
}  // namespace ormelin::platform
