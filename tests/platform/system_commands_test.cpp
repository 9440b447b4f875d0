/*
 * Tests SystemCommands, which runs the housekeeping commands. The four that carry a helper action
 * go through a fake pkexec and a fake administrator helper placed in a temporary bin folder, and
 * the rest act on the test home directly. Each test writes fake programs with writeFakeProgram or
 * writeRecordingProgram, runs one command and compares the returned CommandOutcome and its
 * description. callCount and the recorded pkexec.args file show whether pkexec was asked and with
 * what. The fixture's SystemCommands searches only that bin folder, so a test that rewrites a fake
 * there changes what the next run sees.
 */
#include <gtest/gtest.h>

#include "support/fake_program.h"
#include "platform/file_system.h"
#include "platform/system_commands.h"
#include "platform/trash.h"
#include "support/inode_flag.h"
#include "support/test_environment.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;
using test::callCount;
using test::readText;
using test::writeFakeAdministratorHelper;
using test::writeFakeProgram;
using test::writeRecordingProgram;

// Member order matters here: env must exist before bin and helper are derived from its base, and
// commands is built last from all three.
class SystemCommandsTest : public ::testing::Test {
protected:
    test::TestEnvironment env;
    fs::path bin = env.base() / "bin";
    fs::path helper = bin / "ormelin-admin-helper";
    // The empty third argument leaves the cache home unset; the thumbnail test shows the home's
    // .cache being used then.
    SystemCommands commands{env.environment(), {bin}, {}, helper};

    void SetUp() override
    {
        // The plain tools succeed by default and the daily cron folder exists under the system
        // root, so a test only writes the fakes whose behaviour it checks.
        for (const char* tool : {"resolvectl", "updatedb", "run-parts"})
            writeFakeProgram(bin, tool, "exit 0");
        fs::create_directories(env.systemRoot() / "etc/cron.daily");
    }
};

// An empty action in the table marks a command that must neither need administrator rights nor
// call pkexec.
TEST_F(SystemCommandsTest, OnlyTheAdministratorCommandsAskForThePasswordEachWithItsHelperAction)
{
    struct Case {
        HousekeepingCommand command;
        std::string action;  // the helper's action; empty for a command run without a prompt
    };
    const Case cases[] = {
        {HousekeepingCommand::flushDnsCache, "flush-dns"},
        {HousekeepingCommand::dropFileCaches, "relieve-memory"},
        {HousekeepingCommand::rebuildFileIndex, "search-index"},
        {HousekeepingCommand::runPeriodicScripts, "maintenance"},
        {HousekeepingCommand::emptyTrashFolders, ""},
        {HousekeepingCommand::clearThumbnailCache, ""},
        {HousekeepingCommand::returnUnusedMemory, ""},
        {HousekeepingCommand::verifyStartupVolume, ""},
    };
    // Keeps the table in step with housekeepingCommands, so a command added later cannot slip past
    // this check.
    ASSERT_EQ(std::size(cases), housekeepingCommands.size());
    // It records what it was asked and answers as the helper does once it started.
    writeRecordingProgram(bin, "pkexec", 0, std::string(administratorStartedLine) + "\n");
    writeFakeAdministratorHelper(bin);
    // prompts counts the pkexec calls expected so far; a command without an action must leave the
    // count where it was.
    int prompts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.empty() ? "no prompt" : c.action);
        EXPECT_EQ(needsAdministrator(c.command), !c.action.empty());
        const auto outcome = commands.run(c.command);
        // For these commands only the absence of a prompt is checked here; their outcomes are
        // tested separately below.
        if (c.action.empty()) {
            EXPECT_EQ(callCount(bin, "pkexec"), prompts);
            continue;
        }
        EXPECT_EQ(outcome, CommandOutcome::done());
        EXPECT_EQ(callCount(bin, "pkexec"), ++prompts);
        // The fake writes one argument per line: the flag that turns off pkexec's own agent, then
        // the helper's path, then the single action word.
        EXPECT_EQ(readText(bin / "pkexec.args"), "--disable-internal-agent\n" + helper.native() + "\n" + c.action + "\n");
    }
}

// Every case runs flushDnsCache with its own SystemCommands, searching a fresh numbered bin
// folder, so the fakes of one case cannot leak into the next.
TEST_F(SystemCommandsTest, HowAnAdministratorCommandEnds)
{
    struct Case {
        const char* name;
        int pkexecStatus;      // -1: no pkexec
        std::string output;    // what pkexec prints
        std::string removeTool;  // taken out of the search path first
        CommandOutcome outcome;
        std::string description;
    };
    // Both texts come with pkexec status 127, so for that status the wording decides between a
    // refusal and a missing agent; empty output counts as a refusal.
    const std::string refused = "Error executing command as another user: Not authorized\n\nThis incident has been reported.";
    const std::string noAgent = "Error executing command as another user: No authentication agent found.";
    const std::string started = std::string(administratorStartedLine) + "\n";
    // Status 126 is a dismissed prompt. Status 0 counts as done only when the helper's started
    // line appears in the output; without it the run is a failure with status -1.
    const Case cases[] = {
        {"done", 0, started, "", CommandOutcome::done(), ""},
        // pkexec ended well, but the helper never said it started the command: not done.
        {"ended well without the helper's start", 0, "", "",
         CommandOutcome::failed(-1, "The administrator helper ended without starting the command. Nothing was changed."),
         "The administrator helper ended without starting the command. Nothing was changed."},
        {"dismissed prompt", 126, "", "", CommandOutcome::dismissed(), "Cancelled."},
        {"rights refused", 127, refused, "", CommandOutcome::notAuthorized("Administrator rights were not granted."),
         "Administrator rights were not granted."},
        {"no authentication agent", 127, noAgent, "", CommandOutcome::noAuthenticationAgent(noAgent),
         noAuthenticationAgentText},
        {"rights refused silently", 127, "", "", CommandOutcome::notAuthorized(""),
         "Administrator rights could not be obtained."},
        {"no pkexec", -1, "", "",
         CommandOutcome::toolMissing(
             "pkexec",
             "Administrator rights are not available: this system has no pkexec (polkit). Install the pkexec package."),
         "Administrator rights are not available: this system has no pkexec (polkit). Install the pkexec package."},
        {"no resolvectl", 0, started, "resolvectl",
         CommandOutcome::toolMissing(
             "resolvectl", "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have."),
         "Flushing the DNS cache needs systemd-resolved (resolvectl), which this system does not have."},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // index++ gives folders named 0, 1, 2 and so on under bin, one for each case.
        const auto caseBin = bin / std::to_string(index++);
        writeFakeAdministratorHelper(caseBin);
        // The fixture's bin, with its own resolvectl, is not on this runner's path, so leaving
        // resolvectl out here makes it truly missing.
        if (c.removeTool.empty())
            writeFakeProgram(caseBin, "resolvectl", "exit 0");
        // pkexecStatus -1 writes no pkexec at all, so the search finds none.
        if (c.pkexecStatus >= 0)
            writeRecordingProgram(caseBin, "pkexec", c.pkexecStatus, c.output);
        const SystemCommands here(env.environment(), {caseBin}, {}, caseBin / "ormelin-admin-helper");
        const auto outcome = here.run(HousekeepingCommand::flushDnsCache);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(outcome.description(), c.description);
        // In the missing-tool case a working pkexec is present, so a zero call count shows the
        // tool was looked for before anyone was asked for a password.
        if (!c.removeTool.empty())
            EXPECT_EQ(callCount(caseBin, "pkexec"), 0) << "no prompt for what cannot run";
    }
}

// The helper's exit status and output go into failed with the trailing blank lines trimmed; with
// no output, description falls back to a generic sentence.
TEST_F(SystemCommandsTest, AFailingCommandKeepsItsStatusAndItsOwnWords)
{
    // With this pkexec body the rights are granted at once, so whatever the helper returns becomes
    // the command's outcome.
    writeFakeProgram(bin, "pkexec", test::grantingPkexecBody);
    writeFakeAdministratorHelper(bin, 1, "run-parts: /etc/cron.daily/a exited with return code 1\n\n");
    EXPECT_EQ(commands.run(HousekeepingCommand::runPeriodicScripts),
              CommandOutcome::failed(1, "run-parts: /etc/cron.daily/a exited with return code 1"));

    // Rewriting the helper with status 4 and no output reaches the fallback description.
    writeFakeAdministratorHelper(bin, 4);
    const auto silent = commands.run(HousekeepingCommand::runPeriodicScripts);
    EXPECT_EQ(silent, CommandOutcome::failed(4, ""));
    EXPECT_EQ(silent.description(), "The command exited with a non-zero status.");
}

// Emptying the Trash needs no rights; the bytes it frees are measured beforehand with
// Trash::contents and must match deletedBytes exactly.
TEST_F(SystemCommandsTest, EmptyingTheTrashFoldersTakesNoPrompt)
{
    writeRecordingProgram(bin, "pkexec");
    const auto trash = env.home() / ".local/share/Trash";
    env.addHome({".local/share/Trash/files/old.txt", test::Text{"x"}});
    env.addHome({".local/share/Trash/files/folder/inner.bin", 4 * test::KiB});
    env.addHome({".local/share/Trash/info/old.txt.trashinfo", test::Text{"[Trash Info]\n"}});
    const auto measured = Trash(env.environment()).contents(trash).sizeBytes();
    // More than the 4 KiB file alone shows the measurement also counted the other entries, so the
    // equality below checks a full count.
    ASSERT_GT(measured, 4 * test::KiB);
    // The outcome says how much went for good.
    auto emptied = CommandOutcome::done();
    emptied.deletedBytes = measured;
    EXPECT_EQ(commands.run(HousekeepingCommand::emptyTrashFolders), emptied);
    // Both the files and info folders must be left without entries.
    EXPECT_TRUE(listDirectory(trash / "files").empty());
    EXPECT_TRUE(listDirectory(trash / "info").empty());
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

// Entries that cannot be deleted are each named with why, as a clean of the Trash names them,
// a long list cut short with a count of the rest; what went is counted as freed all the same.
TEST_F(SystemCommandsTest, EntriesThatStayAreNamedWithWhyAfterWhatWasFreed)
{
    // Five 64 KiB files are moved into the Trash to be locked, and one 1 MiB file to be deleted.
    const auto trash = env.home() / ".local/share/Trash";
    const Trash home(env.environment());
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
        env.addHome({name, 64 * test::KiB});
        ASSERT_TRUE(home.move(env.home() / name).ok());
    }
    env.addHome({"gone.bin", 1 * test::MiB});
    ASSERT_TRUE(home.move(env.home() / "gone.bin").ok());
    // Each InodeFlag sits in the vector for the whole test, so every lock object outlives the run
    // of the command.
    std::vector<std::unique_ptr<test::InodeFlag>> locks;
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
        locks.push_back(std::make_unique<test::InodeFlag>(trash / "files" / name, FS_IMMUTABLE_FL));
        // The expected line count needs all five files locked, so a single failure to set the flag
        // skips the whole test.
        if (!locks.back()->set())
            GTEST_SKIP() << "cannot mark a file immutable here (chattr +i needs CAP_LINUX_IMMUTABLE)";
    }
    const auto outcome = commands.run(HousekeepingCommand::emptyTrashFolders);
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::failed);
    EXPECT_FALSE(platform::exists(trash / "files/gone.bin"));
    // The run failed, yet deletedBytes still counts what went, at least the 1 MiB file.
    EXPECT_GE(outcome.deletedBytes, 1 * test::MiB);
    const auto lines = QString::fromStdString(outcome.description()).split('\n');
    // Five stuck entries give three named lines and one summary: the list is cut after three, and
    // the remaining 5 - 3 = 2 are counted in the last line.
    ASSERT_EQ(lines.size(), 4) << outcome.description();
    // Only the shared ending is compared, so the check does not depend on which file each line
    // names.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].endsWith(" in Local Trash could not be deleted because it is marked immutable: nobody "
                                      "can delete it, not even its owner or an administrator, until that mark is "
                                      "removed (chattr -i)."))
            << lines[i].toStdString();
    EXPECT_EQ(lines[3], "And 2 more items could not be deleted.");
}

// The thumbnail cache is moved into the Trash, not deleted outright, and a second run with nothing
// left reports doneWithNothingToDo.
TEST_F(SystemCommandsTest, TheThumbnailCacheGoesToTheTrash)
{
    env.addHome({".cache/thumbnails/normal/a.png", test::Text{"png"}});
    EXPECT_EQ(commands.run(HousekeepingCommand::clearThumbnailCache), CommandOutcome::done());
    EXPECT_FALSE(platform::exists(env.home() / ".cache/thumbnails"));
    // The whole thumbnails folder arrives under Trash/files with its subfolders kept.
    EXPECT_TRUE(platform::exists(env.home() / ".local/share/Trash/files/thumbnails/normal/a.png"));
    // With nothing cached there is nothing to do, and the outcome says so.
    EXPECT_EQ(commands.run(HousekeepingCommand::clearThumbnailCache), CommandOutcome::doneWithNothingToDo());

    // The cache home the program was given, not the home's .cache.
    env.addHome({"cache/thumbnails/large/b.png", test::Text{"png"}});
    // This file in the home's .cache must survive, which shows that only the given cache home is
    // touched.
    env.addHome({".cache/thumbnails/normal/kept.png", test::Text{"png"}});
    const SystemCommands elsewhere(env.environment(), {bin}, env.home() / "cache", helper);
    // cacheFolder joins the given cache home with the folder name.
    EXPECT_EQ(elsewhere.cacheFolder("thumbnails"), env.home() / "cache/thumbnails");
    EXPECT_EQ(elsewhere.run(HousekeepingCommand::clearThumbnailCache), CommandOutcome::done());
    EXPECT_FALSE(platform::exists(env.home() / "cache/thumbnails"));
    EXPECT_TRUE(platform::exists(env.home() / ".cache/thumbnails/normal/kept.png"));
}

// On this system verifyStartupVolume reports diskutil as the missing tool, while
// returnUnusedMemory succeeds; pkexec is never reached by either.
TEST_F(SystemCommandsTest, WhatThisSystemCannotDoSaysWhatItLacks)
{
    writeRecordingProgram(bin, "pkexec");
    const auto outcome = commands.run(HousekeepingCommand::verifyStartupVolume);
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::toolMissing);
    EXPECT_EQ(outcome.tool, "diskutil");
    EXPECT_EQ(outcome.description(), "Verifying a volume is not available: this system has no diskutil, and its "
                                     "startup volume cannot be checked while it is mounted.");
    EXPECT_EQ(commands.run(HousekeepingCommand::returnUnusedMemory), CommandOutcome::done());
    EXPECT_EQ(callCount(bin, "pkexec"), 0);
}

}  // namespace
}  // namespace ormelin::platform
