#include "platform/system_commands.h"

#include <cstdlib>

#include "platform/apple_script.h"
#include "platform/counted_text.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/text_trim.h"
#include "platform/trash.h"

namespace ormelin::platform {

namespace fs = std::filesystem;

namespace {

const char* const appleScriptDomain = "AppleScript";
// AppleScript's number for a script it cannot compile.
constexpr int syntaxErrorNumber = -2741;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

fs::path cacheHomeFromProcess()
{
    const char* value = std::getenv("XDG_CACHE_HOME");
    return value && *value == '/' ? fs::path(value) : fs::path();
}

}  // namespace

SystemCommands::SystemCommands(Environment environment, std::vector<fs::path> searchPath, fs::path cacheHome,
                               std::optional<fs::path> administratorHelper)
    : translation_(std::move(environment), ChildProcessRunner(searchPath), std::move(cacheHome)),
      administrator_(ChildProcessRunner(searchPath), std::move(administratorHelper),
                     translation_.environment().systemRoot, translation_.environment().procRoot)
{
}

SystemCommands SystemCommands::forProcess()
{
    return SystemCommands(Environment::fromProcess(), ChildProcessRunner::systemSearchPath(), cacheHomeFromProcess());
}

ProcessOutput SystemCommands::runProgram(const std::string& executable, const std::vector<std::string>& arguments) const
{
    const auto plan = translation_.program(executable, arguments);
    return std::visit(
        Overloaded{
            [&](const RunProgram& run) { return translation_.tools().run(run.program, run.arguments); },
            [&](const RunAppleScript& script) {
                try {
                    executeAppleScript(script.source);
                    return ProcessOutput{};
                } catch (const PlatformError& error) {
                    return ProcessOutput{.exitStatus = 1,
                                         .output = std::string("execution error: ") + error.what() + " (" +
                                                   std::to_string(error.code()) + ")\n"};
                }
            },
            [&](const MoveToTrash& move) {
                try {
                    moveToTrash(move.item);
                    return ProcessOutput{};
                } catch (const std::exception& error) {
                    return ProcessOutput{.exitStatus = 1, .output = std::string(error.what()) + "\n"};
                }
            },
            [](const NothingToDo&) { return ProcessOutput{}; },
            [&](const Unavailable& missing) -> ProcessOutput {
                throw PlatformError("SystemCommands", -1, missing.message);
            },
        },
        plan);
}

void SystemCommands::executeAppleScript(const std::string& source) const
{
    const auto statement = parseAppleScript(source);
    if (!statement)
        throw PlatformError(appleScriptDomain, syntaxErrorNumber, "This script is not supported on this system.");
    if (std::holds_alternative<EmptyTrashStatement>(*statement)) {
        emptyAllTrashes();
        return;
    }
    const auto& shell = std::get<ShellScriptStatement>(*statement);
    runShellLine(shell.commandLine, shell.withAdministratorPrivileges);
}

void SystemCommands::runShellLine(const std::string& macCommandLine, bool administrator) const
{
    if (administrator) {
        const auto request = CommandTranslation::administratorRequest(macCommandLine);
        if (!request)
            throw PlatformError(appleScriptDomain, -1,
                                "This command cannot be run with administrator rights on this system.");
        try {
            administrator_.run(request->action, request->arguments);
        } catch (const PlatformError& error) {
            throw PlatformError(appleScriptDomain, error.code(), error.what());
        }
        return;
    }
    const auto result = translation_.tools().run("/bin/sh", {"-c", macCommandLine});
    if (result.exitStatus != 0) {
        const std::string message(trimmed(result.text()));
        throw PlatformError(appleScriptDomain, result.exitStatus,
                            message.empty() ? "The command exited with a non-zero status." : message);
    }
}

void SystemCommands::emptyAllTrashes() const
{
    const Trash trash(translation_.environment());
    std::int64_t failed = 0;
    for (const auto& folder : trash.trashFolders()) {
        try {
            failed += trash.empty(folder.path).failedCount;
        } catch (const std::exception&) {
            ++failed;
        }
    }
    if (failed > 0)
        throw PlatformError(appleScriptDomain, -1,
                            countedNoun(failed, "item", "items") + " could not be removed from the Trash.");
}

void SystemCommands::moveToTrash(const fs::path& item) const
{
    if (!platform::exists(item))
        return;
    const Trash trash(translation_.environment());
    const auto moved = trash.move(item);
    if (!moved.ok())
        throw PlatformError("SystemCommands", -1, moved.error);
}

}  // namespace ormelin::platform
