// ormelin-admin-helper ACTION [ARGUMENT…]
//
// Started by the program through pkexec, so polkit asks for the administrator's password
// for the action's own policy first. Runs one of the fixed command lines of
// platform/administrator_action.h and nothing else: every request is checked against that
// table before anything runs, programs are taken only from the distribution's program
// folders and started directly (never through a shell), with a fixed environment.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/administrator_action.h"
#include "platform/platform_error.h"

namespace {

using namespace ormelin::platform;

void say(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The environment every command starts with: the distribution's program folders, messages
// in plain English, and no questions from package tools.
void setFixedEnvironment()
{
    ::clearenv();
    ::setenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("DEBIAN_FRONTEND", "noninteractive", 1);
    ::setenv("APT_LISTCHANGES_FRONTEND", "none", 1);
}

}  // namespace

int main(int argc, char* argv[])
{
    ::umask(022);
    if (argc < 2) {
        say("Usage: ormelin-admin-helper ACTION [ARGUMENT...]\n");
        return administratorRefusedStatus;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    const ChildProcessRunner tools(administratorToolFolders());
    const auto plan = planAdministratorCommand(argv[1], arguments, AdministratorSystem{.tools = tools});
    if (const auto* refusal = std::get_if<AdministratorRefusal>(&plan)) {
        say(refusal->message + "\n");
        return refusal->kind == AdministratorRefusal::Kind::refused ? administratorRefusedStatus
                                                                    : administratorUnavailableStatus;
    }
    // pkexec names the user who asked; run by anyone else, or without the rights, it does nothing.
    if (::geteuid() != 0 || std::getenv("PKEXEC_UID") == nullptr) {
        say("ormelin-admin-helper runs only through pkexec, with administrator rights.\n");
        return administratorNoPermissionStatus;
    }
    setFixedEnvironment();
    say(std::string(administratorStartedLine) + "\n");
    try {
        const auto outcome = runAdministratorSteps(std::get<std::vector<AdministratorStep>>(plan), tools);
        say(outcome.output);
        return outcome.exitStatus;
    } catch (const PlatformError& error) {
        say(std::string(error.what()) + "\n");
        return administratorUnavailableStatus;
    }
}
