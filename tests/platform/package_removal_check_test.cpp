// The administrator helper's check before a package removal: what dpkg says of each
// confirmed package, and what apt-get's simulation of the removal would do. dpkg-query and
// apt-get are recording fakes; nothing of the machine's runs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/package_removal_check.h"
#include "support/fake_program.h"

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::FakePackageRecord;
using test::readText;
using Strings = std::vector<std::string>;

// Builds a DpkgPackage with the values of an ordinary installed amd64 package, so each row below
// states only how it differs.
DpkgPackage record(std::string name, std::string priority = "optional", bool essential = false,
                   bool isProtected = false, std::string architecture = "amd64",
                   std::string status = "install ok installed")
{
    return DpkgPackage{.name = std::move(name), .architecture = std::move(architecture), .essential = essential,
                       .protectedPackage = isProtected, .priority = std::move(priority), .status = std::move(status)};
}

// A line is kept only when it has exactly six tab-separated fields, both flags are yes, no or
// empty, and the name is lower-case. A line with a seventh field is dropped too. That leaves five
// of the ten lines: apt, base-files, libgcc-s1, the not-installed nano with its empty fields, and
// systemd, whose line has no newline.
TEST(PackageRemovalCheck, ReadsDpkgQuerysLinesAndNothingElse)
{
    // As dpkg-query 1.21 prints them for this format (Essential and Protected say "no").
    const auto records = PackageRemovalCheck::parseDpkgQuery(
        "apt\tamd64\tinstall ok installed\tno\tno\trequired\n"
        "base-files\tamd64\tinstall ok installed\tyes\tno\trequired\n"
        "libgcc-s1\tamd64\tinstall ok installed\tno\tyes\toptional\n"
        "nano\t\tunknown ok not-installed\t\t\t\n"
        "dpkg-query: no packages found matching init\n"
        "vim\tamd64\tinstall ok installed\tno\n"                     // cut short
        "vim-tiny\tamd64\tinstall ok installed\tmaybe\tno\toptional\n"  // not a flag
        "Vim\tamd64\tinstall ok installed\tno\tno\toptional\n"       // not a package name
        "less\tamd64\tinstall ok installed\tno\tno\timportant\textra\n"
        "systemd\tamd64\tinstall ok installed\tno\tno\timportant");
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].name, "apt");
    EXPECT_EQ(records[0].priority, "required");
    EXPECT_TRUE(records[1].essential);
    EXPECT_TRUE(records[2].protectedPackage);
    EXPECT_FALSE(records[3].isInstalled());
    EXPECT_EQ(records[4].name, "systemd");
    EXPECT_EQ(records[4].priority, "important");
    // The format prints the same six fields in the order the parser reads them, one line per
    // package. The -- keeps any package name from being taken as an option.
    EXPECT_EQ(PackageRemovalCheck::dpkgQueryArguments({"vim", "libfoo:i386"}),
              (Strings{"-W", "-f=${Package}\\t${Architecture}\\t${Status}\\t${Essential}\\t${Protected}\\t${Priority}\\n",
                       "--", "vim", "libfoo:i386"}));
}

// The packages the system needs are never removed, whether named or taken along.
TEST(PackageRemovalCheck, RefusesAnyPackageTheSystemNeedsOrThatIsNotInstalled)
{
    // libfoo has two records, an optional amd64 one and a required i386 one, so a name's
    // architecture decides its outcome. tzdata is listed but not installed.
    const std::vector<DpkgPackage> records = {
        record("editor"),
        record("libother"),
        record("base-files", "required", /*essential=*/true),
        record("libgcc-s1", "optional", false, /*isProtected=*/true),
        record("apt", "required"),
        record("systemd", "important"),
        record("gone", "optional", false, false, "amd64", "deinstall ok config-files"),
        record("libfoo", "optional", false, false, "amd64"),
        record("libfoo", "required", false, false, "i386"),
        record("libbar", "optional", false, false, "i386"),
        record("tzdata", "important", false, false, "all", "install ok not-installed"),
    };
    struct Case {
        Strings confirmed;
        std::optional<std::string> refusal;
    };
    const std::string same = " Nothing was changed.";
    // A package that is essential, protected, or of priority required or important refuses the
    // whole set, as does a name that is absent or not installed. The message names the package
    // exactly as it was confirmed.
    const Case cases[] = {
        {{"editor", "libother"}, std::nullopt},
        {{"base-files"}, "The package base-files is one the system needs (essential)." + same},
        {{"libgcc-s1"}, "The package libgcc-s1 is one the system needs (protected)." + same},
        {{"apt"}, "The package apt is one the system needs (of priority required)." + same},
        {{"systemd"}, "The package systemd is one the system needs (of priority important)." + same},
        {{"editor", "systemd"}, "The package systemd is one the system needs (of priority important)." + same},
        {{"gone"}, "The package gone is not installed." + same},
        {{"nothere"}, "The package nothere is not installed." + same},
        {{"tzdata"}, "The package tzdata is not installed." + same},
        {{"libfoo:amd64"}, std::nullopt},
        {{"libfoo:i386"}, "The package libfoo:i386 is one the system needs (of priority required)." + same},
        {{"libfoo"}, "The package libfoo is one the system needs (of priority required)." + same},  // either may go
        {{"libbar:i386"}, std::nullopt},
        {{"libbar:amd64"}, "The package libbar:amd64 is not installed." + same},
    };
    for (const auto& c : cases) {
        // Each case is labelled by its last confirmed name.
        SCOPED_TRACE(c.confirmed.back());
        EXPECT_EQ(PackageRemovalCheck::refusalOfRecords(c.confirmed, records), c.refusal);
    }
}

// The packages the simulation would remove, counting Remv and Purg lines alike, must equal the
// confirmed set in any order. An extra removal, a missing removal, or any install, upgrade or
// configure line each cause a refusal.
TEST(PackageRemovalCheck, TheSimulationMustRemoveExactlyTheConfirmedSetAndChangeNothingElse)
{
    struct Case {
        const char* name;
        Strings confirmed;
        std::string simulation;
        std::optional<std::string> refusal;
    };
    const std::string same = " Nothing was changed.";
    // Extra removals are joined with commas and a final "and", in the simulation's order. An Inst
    // line with a bracketed old version counts as an upgrade, one without counts as an install,
    // and a Conf line for a package already installed or upgraded is not listed again. A summary
    // line with no Remv removes nothing.
    const Case cases[] = {
        {"the same set", {"libother", "editor"}, "Remv editor [1]\nRemv libother [1]\n", std::nullopt},
        {"a purge is a removal", {"editor"}, "Purg editor [1]\n", std::nullopt},
        {"a dependant taken along", {"editor", "libother"}, "Remv editor [1]\nRemv libother [1]\nRemv libthird [1]\n",
         "The removal would also remove libthird, which was not confirmed." + same},
        {"the systemd case",
         {"systemd"},
         "Remv dbus-user-session [1]\nRemv pkexec [122-3]\nRemv polkitd [122-3]\nRemv systemd [252]\n",
         "The removal would also remove dbus-user-session, pkexec and polkitd, which were not confirmed." + same},
        {"one confirmed package stays", {"editor", "libother"}, "Remv editor [1]\n",
         "The removal would not remove libother, which was confirmed." + same},
        {"an install and upgrades, each configured",
         {"gpgv", "gnupg"},
         "Inst gpgv1 (1.4.23-1.1+b1 Debian:12.15/oldstable [amd64])\n"
         "Conf gpgv1 (1.4.23-1.1+b1 Debian:12.15/oldstable [amd64])\n"
         "Inst libapt-pkg6.0 [2.6.1] (2.6.2 Debian-Security:12/oldstable-security [amd64])\n"
         "Conf libapt-pkg6.0 (2.6.2 Debian-Security:12/oldstable-security [amd64])\n"
         "Inst apt [2.6.1] (2.6.2 Debian-Security:12/oldstable-security [amd64])\n"
         "Conf apt (2.6.2 Debian-Security:12/oldstable-security [amd64])\n"
         "Remv gnupg [2.2.40-1.1+deb12u2]\nRemv gpgv [2.2.40-1.1+deb12u2]\n",
         "The removal would also change other packages (install: gpgv1; upgrade: libapt-pkg6.0, apt); only removals "
         "go ahead." + same},
        {"a package left half configured", {"editor"}, "Remv editor [1]\nConf libhalf (2.0 Debian:12 [amd64])\n",
         "The removal would also change other packages (configure: libhalf); only removals go ahead." + same},
        {"nothing at all", {"editor"}, "0 upgraded, 0 newly installed, 0 to remove.\n",
         "The removal would not remove editor, which was confirmed." + same},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackageRemovalCheck::refusalOfSimulation(c.confirmed, SimulatedRemoval::parse(c.simulation)), c.refusal);
    }
}

// The whole check against recording fakes, in the order the helper runs it.
TEST(PackageRemovalCheck, AsksDpkgFirstThenSimulatesTheVeryRemoval)
{
    QTemporaryDir dir;
    const fs::path bin = fs::path(dir.path().toStdString()) / "bin";
    // The fake dpkg-query knows three installed packages; base-files is the only one marked
    // essential.
    test::writeFakeDpkgQuery(bin, {{.name = "editor"}, {.name = "libother"}, {.name = "base-files", .essential = true}});
    // As the checks below show, removing editor also takes libother, while removing libother takes
    // only itself.
    test::writeFakeAptGet(bin, "editor: editor libother\nlibother: libother");
    // The runner looks for programs only in bin.
    const ChildProcessRunner runner({bin});
    // Each check builds a PackageRemovalCheck for the given confirmed set and runs refusal through
    // the same runner.
    auto check = [&](Strings packages) {
        return PackageRemovalCheck{.dpkgQuery = bin / "dpkg-query", .aptGet = bin / "apt-get", .packages = packages}
            .refusal(runner);
    };

    EXPECT_EQ(check({"editor", "libother"}), std::nullopt);
    // The simulation receives exactly the confirmed names after --, with recommends and
    // auto-removal switched off, the same options the real removal uses in the package tools test.
    EXPECT_EQ(readText(bin / "apt-get.args"), "-s remove --no-install-recommends --no-auto-remove -- editor libother\n");
    // The first argument dpkg-query received is -W, the first of dpkgQueryArguments.
    EXPECT_EQ(readText(bin / "dpkg-query.args").substr(0, 3), "-W\n");

    // Deleting the record lets its absence below show that apt-get was never run for the two sets
    // dpkg's answer refused.
    fs::remove(bin / "apt-get.args");
    EXPECT_EQ(check({"editor", "base-files"}),
              "The package base-files is one the system needs (essential). Nothing was changed.");
    EXPECT_EQ(check({"editor", "nothere"}), "The package nothere is not installed. Nothing was changed.");
    EXPECT_FALSE(fs::exists(bin / "apt-get.args")) << "dpkg's answer alone refuses";

    // dpkg accepts editor alone, but the simulation would also remove libother, so this refusal
    // comes from the second step.
    EXPECT_EQ(check({"editor"}), "The removal would also remove libother, which was not confirmed. Nothing was changed.");

    // apt-get now exits with status 100. The refusal quotes its E: line without the trailing
    // newline and leaves out the Reading line before it.
    test::writeRecordingProgram(bin, "apt-get", 100, "Reading package lists...\nE: Unable to lock directory /var/lib/apt/lists/\n");
    EXPECT_EQ(check({"editor", "libother"}),
              "apt-get could not work out the removal: E: Unable to lock directory /var/lib/apt/lists/. Nothing was "
              "changed.");
    // dpkg-query exits with status 2 even though its output includes a well-formed line. The
    // refusal neither uses that line nor quotes any of the output.
    test::writeRecordingProgram(bin, "dpkg-query", 2, "editor\tamd64\tinstall ok installed\tno\tno\toptional\n\x1b[2J\n");
    EXPECT_EQ(check({"editor"}), "dpkg-query could not say which packages are installed. Nothing was changed.");
}

}  // namespace
}  // namespace ormelin::platform
