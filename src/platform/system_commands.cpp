/*
 * Carries out housekeeping commands by turning each into its route and dispatching on the route's
 * alternative. Administrator actions go to the AdministratorRunner built in the constructor, cache
 * folders and emptying go through Trash, and memory trimming acts on this process's own heap. run
 * wraps the dispatch so any exception becomes a failed outcome. Emptying every Trash adds up the
 * counts of each Trash folder and folds what could not be deleted into one message.
 */
#include "platform/system_commands.h"

#include <cstdlib>
#include <exception>

#include <malloc.h>

#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/trash.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

// The usual overload set for std::visit: one visitor type that inherits each lambda's call
// operator.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Only an absolute $XDG_CACHE_HOME counts; an unset, empty or relative value gives an empty path,
// which cacheFolder reads as home/.cache.
fs::path cacheHomeFromProcess()
{
    const char* value = std::getenv("XDG_CACHE_HOME");
    return value && *value == '/' ? fs::path(value) : fs::path();
}

// What emptying left: each entry by its name with why, one a line, as a clean of the Trash
// says them; a long list names the first few and counts the rest.
std::string whatStaysText(const std::vector<StayingEntry>& stays)
{
    // With five entries in stays, the first three reasons are joined by line breaks, and the items
    // of the last two are added up into the closing "And N more items" sentence.
    constexpr std::size_t named = 3;
    std::string text;
    std::int64_t more = 0;
    for (std::size_t i = 0; i < stays.size(); ++i) {
        if (i < named)
            text += (text.empty() ? "" : "\n") + stays[i].reason;
        else
            more += stays[i].items;
    }
    if (more > 0)
        text += "\nAnd " + countedNoun(more, "more item", "more items") + " could not be deleted.";
    return text;
}

}  // namespace

// environment_ is declared before administrator_, so it has already been moved in when its
// systemRoot and procRoot are handed to the administrator runner.
SystemCommands::SystemCommands(Environment environment, std::vector<fs::path> searchPath, fs::path cacheHome,
                               std::optional<fs::path> administratorHelper)
    : environment_(std::move(environment)),
      cacheHome_(std::move(cacheHome)),
      administrator_(ChildProcessRunner(std::move(searchPath)), std::move(administratorHelper),
                     environment_.systemRoot, environment_.procRoot)
{
}

SystemCommands SystemCommands::forProcess()
{
    return SystemCommands(Environment::fromProcess(), ChildProcessRunner::systemSearchPath(), cacheHomeFromProcess());
}

fs::path SystemCommands::cacheFolder(std::string_view name) const
{
    // With an empty cacheHome_, home /home/a and the name "thumbnails", the result is
    // /home/a/.cache/thumbnails.
    const auto cache = cacheHome_.empty() ? environment_.home / ".cache" : cacheHome_;
    return cache / name;
}

CommandOutcome SystemCommands::run(HousekeepingCommand command) const
{
    // describe and carryOut may both throw; any exception, standard or not, becomes a failure with
    // status -1.
    try {
        return carryOut(describe(command).route);
    } catch (const std::exception& error) {
        return CommandOutcome::failed(-1, error.what());
    } catch (...) {
        return CommandOutcome::failed(-1, "The command failed.");
    }
}

CommandOutcome SystemCommands::carryOut(const CommandRoute& route) const
{
    // Each alternative of CommandRoute needs a lambda of its own here, or the std::visit call does
    // not compile.
    return std::visit(Overloaded{
                          [&](const AsAdministrator& step) { return administrator_.attempt(step.action, {}); },
                          [&](const CacheFolderToTrash& step) { return moveToTrash(cacheFolder(step.folder)); },
                          [&](const EmptyEveryTrash&) { return emptyEveryTrash(); },
                          [](const TrimOwnMemory&) {
                              ::malloc_trim(0);
                              // The result of malloc_trim is not checked: trimming this process's
                              // heap counts as done whether or not memory went back to the system.
                              return CommandOutcome::done();
                          },
                          [](const NotOnThisSystem& missing) {
                              return CommandOutcome::toolMissing(std::string(missing.tool),
                                                                 std::string(missing.message));
                          },
                      },
                      route);
}

CommandOutcome SystemCommands::emptyEveryTrash() const
{
    const Trash trash(environment_);
    std::int64_t failed = 0;
    std::int64_t freed = 0;
    std::int64_t removed = 0;
    std::vector<StayingEntry> stays;  // what could not be deleted, with why
    // A folder that throws counts as one failure and is named with its error, and the loop goes on
    // with the other Trash folders.
    for (const auto& folder : trash.trashFolders()) {
        try {
            const auto result = trash.empty(folder.path);
            failed += result.failedCount;
            freed += result.freedBytes;
            removed += result.itemCount;
            for (auto& entry : whatStays(result, folder.displayName))
                stays.push_back(std::move(entry));
        } catch (const std::exception& error) {
            ++failed;
            stays.push_back({.name = folder.displayName, .reason = folder.displayName + ": " + error.what()});
        }
    }
    // All three counts at zero means no folder held anything and none failed.
    if (failed == 0 && removed == 0 && freed == 0)
        return CommandOutcome::doneWithNothingToDo();  // every Trash was empty
    // A single failure makes the whole outcome a failure, but the bytes freed by the folders that
    // did empty are still reported.
    auto outcome = failed > 0 ? CommandOutcome::failed(-1, whatStaysText(stays)) : CommandOutcome::done();
    outcome.deletedBytes = freed;
    return outcome;
}

CommandOutcome SystemCommands::moveToTrash(const fs::path& item) const
{
    // A cache folder that does not exist is nothing to do, not a failure.
    if (!platform::exists(item))
        return CommandOutcome::doneWithNothingToDo();
    const auto moved = Trash(environment_).move(item);
    // A move result that is not ok carries its error text into the failed outcome.
    if (!moved.ok())
        return CommandOutcome::failed(-1, moved.error);
    return CommandOutcome::done();
}

}  // namespace ormelin::platform
