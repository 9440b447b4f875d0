// The uninstall of what installs from the build folder made, as the README gives it: each
// place stays removable, and nothing outside the place it names is ever removed, whatever its
// record says or whoever could have changed it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "install_run.h"
#include "support/fake_program.h"
#include "support/fixture_tree.h"

namespace ormelin::app {
namespace {

namespace fs = std::filesystem;
using namespace install_run;

// A user id with no account, for files another account may have written.
constexpr uid_t someUser = 4242;

void expectInstalled(const fs::path& prefix, bool installed)
{
    for (const auto& file : installedFiles)
        EXPECT_EQ(fs::exists(prefix / file), installed) << prefix / file;
}

void writeText(const fs::path& file, const std::string& text)
{
    ormelin::test::writeFixtureEntry(file.parent_path(), {file.filename().native(), ormelin::test::Text{text}});
}

// Two places installed from one build folder: the uninstall that names none removes
// nothing and names each place with the command that removes it; each is then removed
// whole by naming it, the other still named as installed.
TEST(Uninstall, EveryPlaceInstalledFromABuildFolderStaysRemovable)
{
    ormelin::test::ScratchFolder scratch;
    const fs::path base = scratch.path();
    const fs::path first = base / "first/local";
    const fs::path second = base / "second/local";
    fs::create_directories(base / "first");
    fs::create_directories(base / "second");
    const auto had = entriesBelow(base);
    InstallTurn turn;
    ASSERT_EQ(install(first).exitStatus, 0);
    ASSERT_EQ(install(second).exitStatus, 0);

    const auto unnamed = uninstall();
    EXPECT_NE(unnamed.exitStatus, 0);
    for (const auto& place : {first, second})
        EXPECT_NE(unnamed.output.find(place.native() + ": " + (byRoot ? "sudo " : "") +
                                      "bash scripts/uninstall.sh " ORMELIN_BUILD_DIR " " + place.native()),
                  std::string::npos)
            << unnamed.output;
    expectInstalled(first, true);
    expectInstalled(second, true);

    const auto one = uninstall(first);
    EXPECT_EQ(one.exitStatus, 0) << one.output;
    EXPECT_NE(one.output.find("Removed 9 files"), std::string::npos) << one.output;
    EXPECT_NE(one.output.find("Still installed from this build folder:\n"), std::string::npos) << one.output;
    EXPECT_NE(one.output.find("  " + second.native() + ": "), std::string::npos) << one.output;
    EXPECT_FALSE(fs::exists(first)) << "made by the install, removed with it";
    expectInstalled(second, true);

    const auto two = uninstall(second);
    EXPECT_EQ(two.exitStatus, 0) << two.output;
    EXPECT_EQ(entriesBelow(base), had) << two.output;
}

// A record that names anything outside its place, or leads out of it through "..", is
// refused whole: nothing is removed, in the place or outside it. The record set right again,
// the install is removed whole.
TEST(Uninstall, ARecordThatNamesAnythingOutsideItsPlaceRemovesNothing)
{
    const struct {
        const char* name;
        const char* part;   // the list of the record that is added to
        std::string added;  // "@": the scratch folder, "^": the install place
    } cases[] = {
        {"a file outside", "files", "@/outside/victim"},
        {"a file reached through ..", "files", "^/../outside/victim"},
        {"a file reached through .", "files", "^/./bin/../../outside/victim"},
        {"a folder outside", "folders", "@/outside/empty"},
        {"the folder above the place", "folders", "@"},
        {"a folder named with an empty name", "folders", "^//share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::ScratchFolder scratch;
        const fs::path base = scratch.path();
        const fs::path prefix = base / "local";
        writeText(base / "outside/victim", "the user's\n");
        fs::create_directories(base / "outside/empty");
        fs::create_directories(prefix);
        const auto had = entriesBelow(base);
        InstallTurn turn;
        ASSERT_EQ(install(prefix).exitStatus, 0);
        const auto record = recordOf(prefix, c.part);
        ASSERT_FALSE(record.empty());
        const auto original = ormelin::test::readText(record);
        std::string added = c.added;
        if (added.starts_with('@'))
            added = base.native() + added.substr(1);
        else
            added = prefix.native() + added.substr(1);
        writeText(record, original + added + "\n");

        const auto refused = uninstall(prefix);
        EXPECT_NE(refused.exitStatus, 0);
        EXPECT_NE(refused.output.find("Nothing was removed: the record " + record.native() + " names " + added +
                                      ", which is not inside the install place " + prefix.native() + "."),
                  std::string::npos)
            << refused.output;
        expectInstalled(prefix, true);
        EXPECT_TRUE(fs::exists(base / "outside/victim"));
        EXPECT_TRUE(fs::exists(base / "outside/empty"));

        writeText(record, original);
        const auto uninstalled = uninstall(prefix);
        EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
        EXPECT_EQ(entriesBelow(base), had) << uninstalled.output;
    }
}

// A folder of the place replaced by a link to the user's folder: what the record names below
// it is the user's now and stays, and the uninstall says so and keeps its record.
TEST(Uninstall, NothingIsRemovedThroughALinkBelowThePlace)
{
    ormelin::test::ScratchFolder scratch;
    const fs::path base = scratch.path();
    const fs::path prefix = base / "local";
    fs::create_directories(prefix);
    fs::create_directories(base / "outside");
    const auto had = entriesBelow(base);
    InstallTurn turn;
    ASSERT_EQ(install(prefix).exitStatus, 0);
    fs::rename(prefix / "share/icons", base / "outside/icons");
    fs::create_directory_symlink(base / "outside/icons", prefix / "share/icons");
    const auto icons = entriesBelow(base / "outside");

    const auto uninstalled = uninstall(prefix);
    EXPECT_NE(uninstalled.exitStatus, 0);
    EXPECT_NE(uninstalled.output.find("Removed 5 files"), std::string::npos) << uninstalled.output;
    EXPECT_NE(uninstalled.output.find("4 files were left: a folder on their way inside " + prefix.native() +
                                      " is a symbolic link"),
              std::string::npos)
        << uninstalled.output;
    EXPECT_EQ(entriesBelow(base / "outside"), icons) << "the icons where the link led";

    fs::remove(prefix / "share/icons");
    fs::rename(base / "outside/icons", prefix / "share/icons");
    const auto again = uninstall(prefix);
    EXPECT_EQ(again.exitStatus, 0) << again.output;
    EXPECT_EQ(entriesBelow(base), had) << again.output;
}

// After an install with root's rights, a process of the user replaces the record the build
// folder would hold with one that names files and a folder outside the place: the uninstall
// with root's rights reads the record the install kept in its place, and removes the install
// whole and nothing else. A record in the build folder that another account could have
// written is not read at all: nothing is removed.
TEST(Uninstall, WithRootsRightsOnlyARecordNoOtherAccountCouldHaveWrittenIsRead)
{
    if (!byRoot)
        GTEST_SKIP() << "needs root, to install with root's rights and give a record to another account";
    ormelin::test::ScratchFolder scratch;
    const fs::path base = scratch.path();
    const fs::path prefix = base / "local";
    writeText(base / "outside/victim", "root's\n");
    writeText(base / "outside/other", "root's\n");
    fs::create_directories(base / "outside/empty");
    fs::create_directories(prefix);
    const auto had = entriesBelow(base);
    InstallTurn turn;
    ASSERT_EQ(install(prefix).exitStatus, 0);
    const auto pointer = [&] {
        for (const auto& entry : fs::directory_iterator(ORMELIN_BUILD_DIR))
            if (entry.path().filename().native().ends_with("-destination.txt") &&
                ormelin::test::readText(entry.path()) == prefix.native() + "\n")
                return entry.path();
        return fs::path();
    }();
    ASSERT_FALSE(pointer.empty()) << "the build folder names the place";
    const auto planted = pointer.native().substr(0, pointer.native().size() - std::string("destination.txt").size());
    writeText(planted + "files.txt", (base / "outside/victim").native() + "\n" + (prefix / "../outside/other").native() + "\n");
    writeText(planted + "folders.txt", (base / "outside/empty").native() + "\n");
    for (const auto& file : {fs::path(planted + "files.txt"), fs::path(planted + "folders.txt"), pointer})
        ASSERT_EQ(::chown(file.c_str(), someUser, someUser), 0);

    const auto uninstalled = uninstall(prefix);
    EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
    EXPECT_NE(uninstalled.output.find("Removed 9 files"), std::string::npos) << uninstalled.output;
    EXPECT_EQ(entriesBelow(base), had) << uninstalled.output;

    // A record in the build folder, of another account's, for a place never installed into.
    const fs::path place = base / "elsewhere";
    writeText(place / "bin/ormelin", "the user's\n");
    const fs::path foreign = fs::path(ORMELIN_BUILD_DIR) / ("install-foreign" + std::to_string(::getpid()) + "-");
    writeText(foreign.native() + "destination.txt", place.native() + "\n");
    writeText(foreign.native() + "files.txt", (place / "bin/ormelin").native() + "\n");
    writeText(foreign.native() + "folders.txt", (place / "bin").native() + "\n");
    for (const char* part : {"destination.txt", "files.txt", "folders.txt"})
        ASSERT_EQ(::chown((foreign.native() + part).c_str(), someUser, someUser), 0);
    const auto refused = uninstall(place);
    for (const char* part : {"destination.txt", "files.txt", "folders.txt"})
        fs::remove(foreign.native() + part);
    EXPECT_NE(refused.exitStatus, 0);
    EXPECT_NE(refused.output.find("Nothing was removed: the record of the install into " + place.native()),
              std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("could have been written by another account than root"), std::string::npos)
        << refused.output;
    EXPECT_TRUE(fs::exists(place / "bin/ormelin"));
}

}  // namespace
}  // namespace ormelin::app
