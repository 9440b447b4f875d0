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
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/administrator_action.h"

int main(int argc, char* argv[])
{
    using namespace ormelin::platform;
    ::umask(022);
    // pkexec names the user who asked; run by anyone else, or without the rights, the helper
    // does nothing. That is the one thing read from the environment: it is replaced before
    // anything else happens, so no variable of the caller's reaches a decision or a program.
    const bool granted = ::geteuid() == 0 && std::getenv("PKEXEC_UID") != nullptr;
    enterAdministratorEnvironment();
    const std::vector<std::string> request(argv + 1, argv + argc);
    return runAdministratorHelper(request, AdministratorSystem{.tools = ChildProcessRunner(administratorToolFolders())},
                                  granted, [](const std::string& text) {
                                      std::fwrite(text.data(), 1, text.size(), stdout);
                                      std::fflush(stdout);
                                  });
}
