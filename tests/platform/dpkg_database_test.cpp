// dpkg's record of installed packages: the status file and the file lists, read from a
// fixture /var/lib/dpkg below the test's system root.
#include <gtest/gtest.h>

#include "platform/dpkg_database.h"
#include "support/test_environment.h"

namespace ormelin::platform {
namespace {

using test::TestEnvironment;
using test::Text;

// Six stanzas separated by blank lines. The indented " Package: not-a-stanza" is a continuation of
// Description, not a new stanza. The fixture also holds one package left with only config files,
// and libfoo twice for two architectures, one naming a source with a version.
constexpr const char* statusText = R"(Package: vim-common
Status: install ok installed
Priority: important
Architecture: all
Version: 2:9.0.1378-2
Installed-Size: 386
Description: Vi IMproved - Common files
 Vim is an almost compatible version of the UNIX editor Vi.
 .
 Package: not-a-stanza

Package: base-files
Essential: yes
Status: install ok installed
Priority: required
Installed-Size: 341
Version: 12.4

Package: coreutils
Status: install ok installed
Priority: required
Installed-Size: 18062

Package: gone
Status: deinstall ok config-files
Installed-Size: 10

Package: libfoo
Status: install ok installed
Architecture: i386
Installed-Size: 1

Package: libfoo
Status: install ok installed
Architecture: amd64
Source: foo (1.2-3)
Installed-Size: 2
)";

TEST(DpkgDatabase, ReadsEachStanzaOfTheStatusFile)
{
    const auto packages = DpkgDatabase::parseStatus(statusText);
    ASSERT_EQ(packages.size(), 6u);
    EXPECT_EQ(packages[0].name, "vim-common");
    EXPECT_EQ(packages[0].version, "2:9.0.1378-2");
    // Installed-Size is in KiB, so 386 gives 386 * 1024 = 395264 bytes.
    EXPECT_EQ(packages[0].installedSizeBytes(), 386 * 1024);
    EXPECT_EQ(packages[0].priority, "important");
    EXPECT_TRUE(packages[1].essential);
    EXPECT_FALSE(packages[2].essential);
    EXPECT_FALSE(packages[3].isInstalled());  // only its configuration is left
    EXPECT_TRUE(packages[0].isInstalled());
}

// Essential, protected, required and important packages are the ones the system needs.
TEST(DpkgDatabase, PackagesTheSystemNeeds)
{
    // Seven stanzas, one per rule. Essential: yes, Protected: yes, Priority required and Priority
    // important each make a system package. Optional, standard and extra do not, nor do explicit
    // "no" values.
    const auto packages = DpkgDatabase::parseStatus("Package: a\nPriority: optional\n\n"
                                                    "Package: b\nEssential: yes\nPriority: optional\n\n"
                                                    "Package: c\nProtected: yes\n\n"
                                                    "Package: d\nPriority: required\n\n"
                                                    "Package: e\nPriority: important\n\n"
                                                    "Package: f\nPriority: standard\nEssential: no\nProtected: no\n\n"
                                                    "Package: g\nPriority: extra\n");
    const std::vector<bool> needed = {false, true, true, true, true, false, false};
    ASSERT_EQ(packages.size(), needed.size());
    for (std::size_t i = 0; i < needed.size(); ++i)
        EXPECT_EQ(packages[i].isSystemPackage(), needed[i]) << packages[i].name;
    EXPECT_TRUE(packages[2].protectedPackage);
}

TEST(DpkgDatabase, FindsInstalledPackagesByNameOrByNameAndArchitecture)
{
    const auto database = DpkgDatabase::fromStatus(statusText);
    struct Case {
        const char* name;
        const char* architecture;  // nullptr: none found
    };
    // "name:arch" picks that architecture only. A bare name gives the first installed stanza in
    // file order, which for libfoo is the i386 one. A package that is not installed is never
    // found.
    const Case cases[] = {
        {"vim-common", "all"},
        {"gone", nullptr},
        {"missing", nullptr},
        {"libfoo:amd64", "amd64"},
        {"libfoo:i386", "i386"},
        {"libfoo:arm64", nullptr},
        {"libfoo", "i386"},  // the first installed one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns a pointer into the database, or nullptr when nothing matches.
        const auto* found = database.installed(c.name);
        ASSERT_EQ(found != nullptr, c.architecture != nullptr);
        if (found) {
            EXPECT_EQ(found->architecture, c.architecture);
        }
    }
}

TEST(DpkgDatabase, TheFileListsNameTheOwnerOfEachPath)
{
    TestEnvironment env;
    env.addSystem({"var/lib/dpkg/status", Text{statusText}});
    // The list holds "/.", the folder and the file, one path per line. Only regular *.list files
    // directly in info are read: the md5sums file and the folder named x.list are ignored, so
    // other.desktop has no owner.
    env.addSystem({"var/lib/dpkg/info/vim-common.list",
                   Text{"/.\n/usr\n/usr/share/applications\n/usr/share/applications/vim.desktop\n"}});
    // The owner name is the list file's name without ".list", architecture included.
    env.addSystem({"var/lib/dpkg/info/libfoo:amd64.list", Text{"/usr/share/applications/foo.desktop\n"}});
    env.addSystem({"var/lib/dpkg/info/vim-common.md5sums", Text{"/usr/share/applications/other.desktop\n"}});
    env.addSystem({"var/lib/dpkg/info/x.list/inner", Text{"/usr/share/applications/other.desktop\n"}});

    // Only queried paths that some list names appear in the result, folders included; an empty
    // query gives an empty map.
    const auto owners = DpkgDatabase::owners(
        env.environment(), {"/usr/share/applications/vim.desktop", "/usr/share/applications/foo.desktop",
                            "/usr/share/applications/other.desktop", "/usr/share/applications"});
    const std::map<std::string, std::string, std::less<>> expected{
        {"/usr/share/applications", "vim-common"},
        {"/usr/share/applications/foo.desktop", "libfoo:amd64"},
        {"/usr/share/applications/vim.desktop", "vim-common"},
    };
    EXPECT_EQ(owners, expected);
    EXPECT_EQ(DpkgDatabase::read(env.environment()).packages().size(), 6u);
    EXPECT_TRUE(DpkgDatabase::owners(env.environment(), {}).empty());

    // A list read whole, by the owner's name; no list, or a name that would leave the folder, gives nothing.
    EXPECT_EQ(DpkgDatabase::files(env.environment(), "libfoo:amd64"),
              (std::set<std::string, std::less<>>{"/usr/share/applications/foo.desktop"}));
    // All four lines of vim-common.list count, "/." included.
    EXPECT_EQ(DpkgDatabase::files(env.environment(), "vim-common").size(), 4u);
    EXPECT_TRUE(DpkgDatabase::files(env.environment(), "missing").empty());
    // A name with a path separator fails the name check, so no file outside info is read even
    // though the target exists.
    EXPECT_TRUE(DpkgDatabase::files(env.environment(), "../info/vim-common").empty());
}

TEST(DpkgDatabase, TheSourcePackageIsNamedOrIsThePackageItself)
{
    const auto packages = DpkgDatabase::parseStatus(statusText);
    // With no Source field, the source is the package name.
    EXPECT_EQ(packages[0].source, "vim-common");
    EXPECT_EQ(packages[4].source, "libfoo");
    EXPECT_EQ(packages[5].source, "foo");  // "Source: foo (1.2-3)": built from foo at another version
}

// The version people know: without the epoch before ":" and the Debian revision after the
// last "-", as Debian policy splits [epoch:]upstream_version[-debian_revision].
TEST(DpkgDatabase, TheUpstreamVersionLeavesOutEpochAndRevision)
{
    // The epoch is cut at the first ":" only when it leads, and the revision at the last "-".
    // Worked example: "3:1.0:2-1" drops "3:" to "1.0:2-1", then "-1" to "1.0:2".
    const std::pair<const char*, const char*> cases[] = {
        {"1:43.0.1-2", "43.0.1"},
        {"2:9.0.1378-2", "9.0.1378"},
        {"120.0.6099.224-1~deb12u1", "120.0.6099.224"},
        {"2.10.34-1+deb12u2", "2.10.34"},
        {"1.2+dfsg-1", "1.2+dfsg"},
        {"1.0-beta-3", "1.0-beta"},  // hyphens of the upstream version stay
        {"12.4", "12.4"},            // a native package: no revision
        {"1:2.0", "2.0"},
        {"3:1.0:2-1", "1.0:2"},      // only a leading epoch is one
        {"", ""},
    };
    for (const auto& [version, upstream] : cases)
        EXPECT_EQ(DpkgPackage::upstreamVersionOf(version), upstream) << version;
}

TEST(DpkgDatabase, PackageNamesFollowDebiansRules)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // A valid name is lowercase, at least two characters, starts with a letter or digit, and uses
    // only letters, digits, "+", "-" and ".". It may carry one ":arch" suffix in lowercase.
    const Case cases[] = {
        {"vim", true},           {"g++", true},          {"libc6:amd64", true},   {"python3.11", true},
        {"0ad", true},           {"x", false},           {"", false},             {"-y", false},
        {"Vim", false},          {"vim common", false},  {"vim;rm", false},       {"$(id)", false},
        {"vim:", false},         {":amd64", false},      {"libc6:AMD64", false},  {"libc6:amd64:x", false},
        {"+plus", false},        {".dot", false},        {"a/b", false},          {"vim\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidPackageName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace ormelin::platform
