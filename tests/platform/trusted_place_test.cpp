#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/trusted_place.h"
#include "support/fixture_tree.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;

// A user id no account has, from `from` on.
uid_t unusedUid(uid_t from)
{
    while (::getpwuid(from))
        ++from;
    return from;
}

// Who an entry of a place is given to. Run as root, "the user" is an id no account has,
// which the rules trust as they trust the user who runs the program, and "another user" one
// they do not trust. Run as anyone else, root's entries and the user's are the runner's, and
// nothing can be given to another user.
enum class Owner { root, user, other };

struct Entry {
    const char* path;   // below the case's folder
    unsigned mode = 0755;
    Owner owner = Owner::root;
    const char* linkTo = nullptr;  // a symbolic link to this target ("@" stands for the case's folder)
    bool file = false;             // a file (a shell script) rather than a folder
};

struct Case {
    const char* name;
    std::vector<Entry> entries;
    const char* helper;    // what is checked
    const char* expected;  // where it leads when trusted, else part of the problem ("@": the case's folder)
    bool trusted;
};

class TrustedPlaceTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch{"ormelin-place"};
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? unusedUid(60123) : ::getuid();
    const uid_t other = root ? unusedUid(user + 1) : ::getuid();
    TrustedPlaceRules rules{.owners = {0, user}, .checkedBelow = scratch.path()};

    uid_t uidOf(Owner owner) const
    {
        switch (owner) {
        case Owner::root: return root ? 0 : ::getuid();
        case Owner::user: return user;
        case Owner::other: return other;
        }
        return 0;
    }

    // Builds the entries under `folder`, in their order (a folder before what it holds), and
    // then gives them to their owners: the test process may not write in another's folder.
    void build(const fs::path& folder, const std::vector<Entry>& entries)
    {
        for (const auto& entry : entries) {
            const auto path = folder / entry.path;
            if (entry.linkTo) {
                std::string target = entry.linkTo;
                if (target.starts_with('@'))
                    target = folder.native() + target.substr(1);
                fs::create_symlink(target, path);
                continue;
            }
            if (entry.file)
                test::writeFixtureEntry(folder, {entry.path, test::Text{"#!/bin/sh\nexit 0\n"}});
            else
                fs::create_directory(path);
            ASSERT_EQ(::chmod(path.c_str(), entry.mode), 0) << path;
        }
        if (root)
            giveTo(folder, entries, [&](const Entry& entry) { return uidOf(entry.owner); });
    }

    // lchown of every entry to the owner `ownerOf` says.
    template <class OwnerOf>
    void giveTo(const fs::path& folder, const std::vector<Entry>& entries, OwnerOf ownerOf)
    {
        for (const auto& entry : entries) {
            const auto path = folder / entry.path;
            ASSERT_EQ(::lchown(path.c_str(), ownerOf(entry), gid_t(-1)), 0) << path;
        }
    }

    // Builds each case in a folder of its own and checks its helper.
    void check(const std::vector<Case>& cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.name);
            const fs::path folder = scratch.path() / std::to_string(i);
            fs::create_directory(folder);
            build(folder, c.entries);
            const auto place = TrustedPlace::of(folder / c.helper, rules);
            EXPECT_EQ(place.trusted(), c.trusted) << place.problem;
            std::string expected = c.expected;
            if (const auto at = expected.find("@uid"); at != std::string::npos)
                expected.replace(at, 4, std::to_string(other));
            if (const auto at = expected.find('@'); at != std::string::npos)
                expected.replace(at, 1, folder.native());
            if (c.trusted)
                EXPECT_EQ(place.path, folder / expected);
            else
                EXPECT_NE(place.problem.find(expected), std::string::npos) << place.problem;
            if (root)  // back to the test process, which removes the folder at the end
                giveTo(folder, c.entries, [](const Entry&) { return ::geteuid(); });
        }
    }
};

TEST_F(TrustedPlaceTest, TrustsOnlyAPlaceThatNoOneButRootAndTheUserCanChange)
{
    check({
        {"root's place", {{"usr"}, {"usr/libexec"}, {"usr/libexec/helper", 0755, Owner::root, nullptr, true}},
         "usr/libexec/helper", "usr/libexec/helper", true},
        {"the user's place",
         {{"home", 0755, Owner::user}, {"home/.local", 0755, Owner::user},
          {"home/.local/helper", 0755, Owner::user, nullptr, true}},
         "home/.local/helper", "home/.local/helper", true},
        {"the user's file in root's folder", {{"bin"}, {"bin/helper", 0555, Owner::user, nullptr, true}},
         "bin/helper", "bin/helper", true},
        {"a folder its group may write",
         {{"opt", 0775}, {"opt/bin"}, {"opt/bin/helper", 0755, Owner::root, nullptr, true}}, "opt/bin/helper",
         "may write in the folder “@/opt”", false},
        {"a file its group may change", {{"bin"}, {"bin/helper", 0775, Owner::root, nullptr, true}}, "bin/helper",
         "may change it", false},
        {"a folder others may write",
         {{"opt", 0757}, {"opt/bin"}, {"opt/bin/helper", 0755, Owner::root, nullptr, true}}, "opt/bin/helper",
         "everyone may write in the folder “@/opt”", false},
        {"a file others may change", {{"bin"}, {"bin/helper", 0757, Owner::root, nullptr, true}}, "bin/helper",
         "everyone may change it", false},
        // Nobody may remove another's files from a sticky folder, but anyone may put a name in it.
        {"below a sticky folder everyone may write",
         {{"shared", 01777}, {"shared/ormelin"}, {"shared/ormelin/helper", 0755, Owner::root, nullptr, true}},
         "shared/ormelin/helper", "everyone may write in the folder “@/shared” (a shared folder, as /tmp is)", false},
        {"a link in a safe folder to a helper in an unsafe one",
         {{"shared", 01777}, {"shared/helper", 0755, Owner::root, nullptr, true}, {"bin"},
          {"bin/helper", 0, Owner::root, "../shared/helper"}},
         "bin/helper", "everyone may write in the folder “@/shared”", false},
        {"a link in an unsafe folder to a helper in a safe one",
         {{"bin"}, {"bin/helper", 0755, Owner::root, nullptr, true}, {"shared", 01777},
          {"shared/helper", 0, Owner::root, "@/bin/helper"}},
         "shared/helper", "everyone may write in the folder “@/shared”", false},
        {"links in safe folders to a helper in a safe one",
         {{"real"}, {"real/libexec"}, {"real/libexec/helper", 0755, Owner::root, nullptr, true}, {"usr"},
          {"usr/libexec", 0, Owner::root, "../real/libexec"}, {"bin"},
          {"bin/helper", 0, Owner::root, "@/usr/libexec/./helper"}},
         "bin/helper", "real/libexec/helper", true},
        {"links that lead to each other", {{"bin"}, {"bin/a", 0, Owner::root, "b"}, {"bin/b", 0, Owner::root, "a"}},
         "bin/a", "too many symbolic links", false},
        {"a folder where the helper should be", {{"bin"}, {"bin/helper"}}, "bin/helper", "not a regular file", false},
        {"nothing there", {{"bin"}}, "bin/helper", "“@/bin/helper” cannot be read (No such file or directory)",
         false},
    });
}

TEST_F(TrustedPlaceTest, AnotherUsersFileOrFolderIsNoSafePlace)
{
    if (!root)
        GTEST_SKIP() << "needs root to give files to another user";
    check({
        {"another user's file", {{"bin"}, {"bin/helper", 0755, Owner::other, nullptr, true}}, "bin/helper",
         "it belongs to another user (user id @uid)", false},
        {"another user's folder above it",
         {{"opt", 0755, Owner::other}, {"opt/bin"}, {"opt/bin/helper", 0755, Owner::root, nullptr, true}},
         "opt/bin/helper", "the folder “@/opt” belongs to another user (user id @uid)", false},
        {"a link in another user's folder",
         {{"bin"}, {"bin/helper", 0755, Owner::root, nullptr, true}, {"theirs", 0755, Owner::other},
          {"theirs/helper", 0, Owner::root, "../bin/helper"}},
         "theirs/helper", "the folder “@/theirs” belongs to another user", false},
    });
}

// The check that counts by default starts at / and trusts root and the user: a folder that
// everyone may write makes a place unsafe wherever the test's folder lies.
TEST_F(TrustedPlaceTest, TheRealCheckIsTheDefault)
{
    const TrustedPlaceRules defaults;
    EXPECT_EQ(defaults.owners, (std::vector<uid_t>{0, ::getuid()}));
    EXPECT_EQ(defaults.checkedBelow, "/");
    build(scratch.path(), {{"shared", 01777}, {"shared/bin"}, {"shared/bin/helper", 0755, Owner::root, nullptr, true}});
    EXPECT_FALSE(TrustedPlace::of(scratch.path() / "shared/bin/helper").trusted());

    // The system's own programs are root's, reached through /bin, a link on most systems.
    if (!fs::exists("/bin/sh"))
        GTEST_SKIP() << "this system has no /bin/sh";
    const auto shell = TrustedPlace::of("/bin/sh");
    EXPECT_TRUE(shell.trusted()) << shell.problem;
    EXPECT_EQ(shell.path, fs::canonical("/bin/sh"));
}

}  // namespace
}  // namespace ormelin::platform
