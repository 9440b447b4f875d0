#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/access_list.h"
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
    // Named entries of an access control list given to it, with the mask they need; the
    // owning group keeps the rights its mode bits give it.
    std::vector<AccessList::Entry> acl = {};
};

// Who belongs to the group the case's entries get (the test process's): the tables the check
// is given.
enum class Members {
    shared,        // the user's primary group, and bob's
    privateGroup,  // the user's primary group, nobody else's
    listsAnother,  // the user's primary group, and it lists carol, whom no account is
    listsTheUser,  // nobody's primary group, and it lists the user alone
    rootAlone,     // root's primary group, nobody else's
    nobody,        // nobody's primary group, and it lists nobody
};

struct Case {
    const char* name;
    std::vector<Entry> entries;
    const char* helper;    // what is checked
    const char* expected;  // where it leads when trusted, else part of the problem ("@": the case's folder)
    bool trusted;
    Members members = Members::shared;
    const char* remedy = nullptr;  // what the remedy says ("@": the case's folder); nullptr: not checked
};

class TrustedPlaceTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch{"ormelin-place"};
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? unusedUid(60123) : ::getuid();
    const uid_t other = root ? unusedUid(user + 1) : ::getuid();
    // A user and a group no account has, which an access control list may name.
    const uid_t stranger = unusedUid(61234);
    const gid_t group = ::getegid();
    TrustedPlaceRules rules{.owners = {0, user}, .checkedBelow = scratch.path(), .accounts = tables(Members::shared)};

    AccountTables tables(Members members) const
    {
        const bool userPrimary = members == Members::shared || members == Members::privateGroup ||
                                 members == Members::listsAnother;
        AccountTables t{.accounts = {{.name = "root", .uid = 0, .primaryGroup = members == Members::rootAlone ? group : 60999},
                                     {.name = "ursula", .uid = user, .primaryGroup = userPrimary ? group : 60998},
                                     {.name = "bob", .uid = user + 7, .primaryGroup = members == Members::shared ? group : 60997}},
                        .groups = {{.name = "crew", .gid = group}}};
        if (members == Members::listsAnother)
            t.groups[0].members = {"carol"};
        if (members == Members::listsTheUser)
            t.groups[0].members = {"ursula"};
        return t;
    }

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
            if (!entry.acl.empty())
                giveList(path, entry.mode, entry.acl);
        }
        if (root)
            giveTo(folder, entries, [&](const Entry& entry) { return uidOf(entry.owner); });
    }

    // Gives `path` an access control list with the named `entries`, the rights of its mode
    // bits (`mode`) for the owner, its group and others, and a mask of every named right.
    void giveList(const fs::path& path, unsigned mode, const std::vector<AccessList::Entry>& entries)
    {
        using Tag = AccessList::Tag;
        AccessList list{.entries = {{.tag = Tag::owner, .permissions = (mode >> 6) & 7}}};
        unsigned mask = (mode >> 3) & 7;
        for (const auto& entry : entries)
            if (entry.tag == Tag::user)
                list.entries.push_back(entry);
        list.entries.push_back({.tag = Tag::owningGroup, .permissions = (mode >> 3) & 7});
        for (const auto& entry : entries) {
            if (entry.tag == Tag::group)
                list.entries.push_back(entry);
            if (entry.tag != Tag::mask)
                mask |= entry.permissions;
        }
        for (const auto& entry : entries)
            if (entry.tag == Tag::mask)
                mask = entry.permissions;
        list.entries.push_back({.tag = Tag::mask, .permissions = mask});
        list.entries.push_back({.tag = Tag::others, .permissions = mode & 7});
        const auto bytes = list.encoded();
        if (::lsetxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) != 0) {
            if (errno == ENOTSUP)
                GTEST_SKIP() << "the file system of " << path << " keeps no access control lists";
            FAIL() << "cannot give " << path << " an access control list: " << std::strerror(errno);
        }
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

    // `text` with "@uid", "@stranger" and "@gid" given their ids and every other "@" the
    // case's folder.
    std::string filledIn(std::string text, const fs::path& folder) const
    {
        for (const auto& [mark, value] : std::vector<std::pair<std::string, std::string>>{
                 {"@uid", std::to_string(other)}, {"@stranger", std::to_string(stranger)},
                 {"@gid", std::to_string(group)}, {"@", folder.native()}})
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
                text.replace(at, mark.size(), value);
        return text;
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
            if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure())
                return;
            auto caseRules = rules;
            caseRules.accounts = tables(c.members);
            const auto place = TrustedPlace::of(folder / c.helper, caseRules);
            EXPECT_EQ(place.trusted(), c.trusted) << place.problem;
            const auto expected = filledIn(c.expected, folder);
            if (c.trusted)
                EXPECT_EQ(place.path, folder / expected);
            else
                EXPECT_NE(place.problem.find(expected), std::string::npos) << place.problem;
            if (c.remedy) {
                EXPECT_EQ(place.remedy, filledIn(c.remedy, folder));
            }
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
        // Only root may take the group's right away: the user is told to install elsewhere.
        {"root's folder that a shared group may write",
         {{"opt", 0775}, {"opt/bin"}, {"opt/bin/helper", 0755, Owner::root, nullptr, true}}, "opt/bin/helper",
         "the members of the group crew (group id @gid), bob among them, may write in the folder “@/opt”", false,
         Members::shared, ""},
        {"the user's folder in root's that a shared group may write",
         {{"opt", 0775}, {"opt/bin", 0755, Owner::user}, {"opt/bin/helper", 0755, Owner::user, nullptr, true}},
         "opt/bin/helper", "may write in the folder “@/opt”", false, Members::shared, ""},
    });
}

// A group counts as the owners' own when none but they belong to it, as the group of one's
// own that many systems give each user (with a umask of 002, everything the user makes is
// writable by it); an access control list's entries count as the mode bits do, within its
// mask. Whatever the user can set right is named with the commands that do, every step.
TEST_F(TrustedPlaceTest, AGroupOrAccessListLetsOnlyTheOwnersWrite)
{
    using Tag = AccessList::Tag;
    const std::vector<Entry> groupWritable = {{"home", 0755, Owner::user}, {"home/.local", 0775, Owner::user},
                                              {"home/.local/helper", 0775, Owner::user, nullptr, true}};
    auto withList = [](std::vector<AccessList::Entry> acl, unsigned mode = 0755) {
        return std::vector<Entry>{{"home", 0755, Owner::user},
                                  {"home/.local", mode, Owner::user, nullptr, false, std::move(acl)},
                                  {"home/.local/helper", 0755, Owner::user, nullptr, true}};
    };
    const AccessList::Entry strangerWrites{.tag = Tag::user, .permissions = 7, .id = stranger};
    const AccessList::Entry userWrites{.tag = Tag::user, .permissions = 7, .id = user};
    const AccessList::Entry crewWrites{.tag = Tag::group, .permissions = 7, .id = group};
    const AccessList::Entry strangersGroupWrites{.tag = Tag::group, .permissions = 7, .id = stranger};
    const AccessList::Entry readOnlyMask{.tag = Tag::mask, .permissions = 5};
    const AccessList::Entry strangerReads{.tag = Tag::user, .permissions = 5, .id = stranger};
    check({
        {"the user's own group", groupWritable, "home/.local/helper", "home/.local/helper", true,
         Members::privateGroup},
        {"a group that lists the user alone", groupWritable, "home/.local/helper", "home/.local/helper", true,
         Members::listsTheUser},
        {"root's own group", groupWritable, "home/.local/helper", "home/.local/helper", true, Members::rootAlone},
        {"a group another account has as its own", groupWritable, "home/.local/helper",
         "the members of the group crew (group id @gid), bob among them, may write in the folder “@/home/.local”",
         false, Members::shared, "chmod g-w “@/home/.local” “@/home/.local/helper”"},
        {"a group that lists a name of no account", groupWritable, "home/.local/helper", "carol among them", false,
         Members::listsAnother, "chmod g-w “@/home/.local” “@/home/.local/helper”"},
        {"a group nobody belongs to", groupWritable, "home/.local/helper",
         "the members of the group crew (group id @gid) may write in the folder “@/home/.local”", false,
         Members::nobody, "chmod g-w “@/home/.local” “@/home/.local/helper”"},
        {"the user's folder everyone may write, in the user's own group",
         {{"home", 0777, Owner::user}, {"home/.local", 0775, Owner::user},
          {"home/.local/helper", 0755, Owner::user, nullptr, true}},
         "home/.local/helper", "everyone may write in the folder “@/home”", false, Members::privateGroup,
         "chmod o-w “@/home”"},
        {"every kind of right to take away",
         {{"home", 0757, Owner::user}, {"home/.local", 0775, Owner::user, nullptr, false, {strangerWrites}},
          {"home/.local/helper", 0775, Owner::user, nullptr, true}},
         "home/.local/helper", "everyone may write in the folder “@/home”", false, Members::shared,
         "chmod o-w “@/home”; setfacl -x u:@stranger “@/home/.local”; chmod g-w “@/home/.local” "
         "“@/home/.local/helper”"},
        {"a list that lets another user write", withList({strangerWrites}), "home/.local/helper",
         "another user (user id @stranger), may write in the folder “@/home/.local”, by the folder's access "
         "control list",
         false, Members::privateGroup, "setfacl -x u:@stranger “@/home/.local”"},
        {"a list that lets another user read", withList({strangerReads}), "home/.local/helper", "home/.local/helper",
         true, Members::shared},
        {"a list whose mask takes another user's write away", withList({strangerWrites, readOnlyMask}),
         "home/.local/helper", "home/.local/helper", true, Members::shared},
        {"a list that lets the user write", withList({userWrites}), "home/.local/helper", "home/.local/helper", true,
         Members::shared},
        {"a list that lets the user's own group write", withList({crewWrites}), "home/.local/helper",
         "home/.local/helper", true, Members::privateGroup},
        {"a list that lets a shared group write", withList({crewWrites}), "home/.local/helper",
         "the members of the group crew (group id @gid), bob among them, may write in the folder “@/home/.local”, "
         "by the folder's access control list",
         false, Members::shared, "setfacl -x g:crew “@/home/.local”"},
        {"a list that lets a group of nobody's write", withList({strangersGroupWrites}), "home/.local/helper",
         "the members of a group (group id @stranger) may write in the folder “@/home/.local”, by the folder's "
         "access control list", false, Members::privateGroup,
         "setfacl -x g:@stranger “@/home/.local”"},
        {"a list whose owning group writes, its group the user's own", withList({strangerReads}, 0775),
         "home/.local/helper", "home/.local/helper", true, Members::privateGroup},
        {"a list whose owning group writes, its group shared", withList({strangerReads}, 0775), "home/.local/helper",
         "bob among them, may write in the folder “@/home/.local”", false, Members::shared,
         "chmod g-w “@/home/.local”"},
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

// A place laid out as an install made with a umask of 002, its folders and the helper
// writable by the test process's group: trusted by the system's own account and group tables
// while that group is the user's alone, and refused, every step named, once another account
// has it as its own.
TEST(TrustedPlaceOfTheSystem, AnInstallMadeWithUmask002InTheUsersOwnGroup)
{
    const auto system = AccountTables::ofSystem();
    const std::vector<uid_t> owners = {0, ::getuid()};
    if (!system.privateTo(::getegid(), owners))
        GTEST_SKIP() << "the group of this test (group id " << ::getegid()
                     << ") has members besides this user and root, so no place of the user's own group can be made";
    test::ScratchFolder scratch{"ormelin-umask"};
    const fs::path home = scratch.path() / "home";
    const fs::path helper = home / ".local/libexec/ormelin/ormelin-admin-helper";
    const std::vector<fs::path> steps = {home, home / ".local", home / ".local/libexec", helper.parent_path(), helper};
    const auto umask = ::umask(002);
    fs::create_directories(helper.parent_path());
    const int fd = ::open(helper.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0777);
    ::umask(umask);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    for (const auto& step : steps)
        ASSERT_EQ(fs::status(step).permissions() & fs::perms::group_write, fs::perms::group_write) << step;

    const auto place = TrustedPlace::of(helper, {.checkedBelow = scratch.path()});
    EXPECT_TRUE(place.trusted()) << place.problem;
    EXPECT_EQ(place.path, helper);

    auto shared = system;
    shared.accounts.push_back({.name = "intruder", .uid = unusedUid(62000), .primaryGroup = ::getegid()});
    const auto refused = TrustedPlace::of(helper, {.checkedBelow = scratch.path(), .accounts = shared});
    EXPECT_FALSE(refused.trusted());
    EXPECT_NE(refused.problem.find("intruder among them, may write in the folder \u201C" + home.native() + "\u201D"),
              std::string::npos)
        << refused.problem;
    // Root's folders are set right by installing elsewhere; the user's by taking the right away.
    std::string remedy = "chmod g-w";
    for (const auto& step : steps)
        remedy += " \u201C" + step.native() + "\u201D";
    EXPECT_EQ(refused.remedy, ::getuid() == 0 ? "" : remedy);
}

}  // namespace
}  // namespace ormelin::platform
