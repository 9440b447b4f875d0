#pragma once

#include <filesystem>

#include "support/fixture_tree.h"

namespace ormelin::test {

// A home of the test process's own, in a scratch folder removed at the process's end. While
// the object lives HOME, the XDG folders (runtime folder included) and the QML disk cache
// point into it, so nothing a test process runs writes into the home of whoever runs the
// tests: Qt's caches, fontconfig's, a session bus started on demand, a test that forgot
// its TestEnvironment. Made first thing in main(); TestEnvironment points HOME and the XDG
// folders on, at each test's own.
class ScratchHome {
public:
    ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    std::filesystem::path home() const { return dir_.path() / "home"; }

private:
    ScratchFolder dir_{"ormelin-test-home"};
};

}  // namespace ormelin::test
