// ormelin-admin-helper-for-tests TOOLS ACTION [ARGUMENT…]
//
// The administrator helper as the tests run it: the helper's own request handling, checks
// and fixed environment, run as the test's user with the fake programs of the folder TOOLS
// in place of the distribution's program folders, and TOOLS/root and TOOLS/proc as the
// system root and /proc, so nothing of this machine is read as a decision or changed.
// writeDispatchingAdministratorHelper starts it as the helper that fake pkexec programs run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/administrator_action.h"

int main(int argc, char* argv[])
{
    using namespace ormelin::platform;
    if (argc < 2 || argv[1][0] != '/') {
        std::fputs("usage: ormelin-admin-helper-for-tests /TOOLS ACTION [ARGUMENT...]\n", stderr);
        return administratorRefusedStatus;
    }
    const std::filesystem::path tools = argv[1];
    enterAdministratorEnvironment();
    const std::vector<std::string> request(argv + 2, argv + argc);
    const AdministratorSystem system{.tools = ChildProcessRunner({tools}), .root = tools / "root", .procRoot = tools / "proc"};
    return runAdministratorHelper(request, system, /*granted=*/true, [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    });
}
