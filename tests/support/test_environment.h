#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>


#include "platform/environment.h"
#include "support/fixture_tree.h"

namespace ormelin::test {

// A temporary home, system root, /proc and /sys for one test. The process environment
// (HOME, the XDG folders, ORMELIN_SYSTEM_ROOT) points at them while the object lives and is
// restored afterwards, so nothing touches the real home, Trash, caches or settings;
// XDG_CURRENT_DESKTOP is unset unless a test names desktops.
//   <tmp>/home       HOME
//   <tmp>/home/.local/share   XDG_DATA_HOME (the home Trash lives below it)
//   <tmp>/home/.config        XDG_CONFIG_HOME
//   <tmp>/home/.cache         XDG_CACHE_HOME (not created)
//   <tmp>/runtime             XDG_RUNTIME_DIR (mode 0700)
//   <tmp>/root/etc/xdg        XDG_CONFIG_DIRS (not created)
//   <tmp>/root       the system root ("/Applications" is <tmp>/root/Applications)
//   <tmp>/proc, <tmp>/sys     empty fixture roots
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The environment scanners take; clock is fixed at `now` when set.
    platform::Environment environment() const;
    void setNow(std::chrono::system_clock::time_point now) { now_ = now; }
    // The desktops environment() names as current (XDG_CURRENT_DESKTOP).
    void setCurrentDesktops(std::vector<std::string> desktops) { currentDesktops_ = std::move(desktops); }

    const std::filesystem::path& base() const { return base_; }
    std::filesystem::path home() const { return base_ / "home"; }
    std::filesystem::path systemRoot() const { return base_ / "root"; }
    std::filesystem::path procRoot() const { return base_ / "proc"; }
    std::filesystem::path sysRoot() const { return base_ / "sys"; }
    std::filesystem::path runtimeDir() const { return base_ / "runtime"; }

    // Adds entries relative to the home folder or the system root.
    std::filesystem::path addHome(const FixtureEntry& entry) { return writeFixtureEntry(home(), entry); }
    std::filesystem::path addSystem(const FixtureEntry& entry) { return writeFixtureEntry(systemRoot(), entry); }
    std::filesystem::path addProc(const FixtureEntry& entry) { return writeFixtureEntry(procRoot(), entry); }
    std::filesystem::path addSys(const FixtureEntry& entry) { return writeFixtureEntry(sysRoot(), entry); }

private:
    ScratchFolder dir_;
    std::filesystem::path base_;
    std::optional<std::chrono::system_clock::time_point> now_;
    std::vector<std::string> currentDesktops_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// True when permission bits are enforced for this process (false as root with
// CAP_DAC_OVERRIDE), so tests of unreadable folders can run.
bool permissionsEnforced();

}  // namespace ormelin::test
