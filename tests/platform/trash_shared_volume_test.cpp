// Two users of one volume: one moves the files of a private folder to the Trash while the
// other rearranges the volume's Trash folders to capture them. Each runs as a process of its
// own user (the test starts them as root); where users cannot be switched the test skips.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/trash.h"
#include "support/enforced_permissions.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ormelin::platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t victimId = 60001;
constexpr uid_t attackerId = 60002;
constexpr int fileCount = 400;

// A child process that runs `body` as another user and ends with what it returns.
class UserProcess {
public:
    UserProcess(uid_t user, const std::function<int()>& body)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            const bool switched = ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
            ::_exit(switched ? body() : 90);
        }
    }
    ~UserProcess() { stop(); }
    UserProcess(const UserProcess&) = delete;
    UserProcess& operator=(const UserProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits for the end; its exit status, or -1 when it was killed.
    int wait()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }

private:
    pid_t pid_ = -1;
};

// A folder of the attacker's that the victim may write into, shaped like a Trash folder.
bool makeDecoy(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 && ::mkdir((path / "files").c_str(), 0777) == 0
        && ::mkdir((path / "info").c_str(), 0777) == 0;
}

enum class Attack {
    swapSharedFolder,  // swap the victim's .Trash/<uid> with a folder of the attacker's
    swapOwnFolder,     // swap the victim's .Trash-<uid> with a link to a folder of the attacker's
};

struct Scenario {
    const char* what;
    mode_t topMode;                // of the volume's top folder
    std::optional<uid_t> sharedOwner;  // owner of a sticky .Trash, when there is one
    Attack attack;
    bool allMove;  // the attack cannot even get in the way
};

// What the attacker runs until it is stopped: the victim's Trash folder and a lure swapped
// at once (renameat2 RENAME_EXCHANGE), back and forth, so that at every moment one of the
// two stands at the victim's path.
int attack(const fs::path& top, Attack how, int readyFd)
{
    ::umask(0);
    // The lure lies beside the victim's folder: a folder is moved to another parent only by
    // whoever may write into it, but renamed within one by whoever may write there.
    const auto uid = std::to_string(victimId);
    fs::path target = top / ".Trash" / uid;
    fs::path lure = top / ".Trash/decoy";
    if (how == Attack::swapOwnFolder) {
        target = top / (".Trash-" + uid);
        lure = top / "lure";
        if (!makeDecoy(top / "decoy") || ::symlink("decoy", lure.c_str()) != 0)
            return 92;
    } else if (!makeDecoy(lure)) {
        return 92;
    }
    const char ready = 'r';
    if (::write(readyFd, &ready, 1) != 1)
        return 91;
    for (;;)
        ::renameat2(AT_FDCWD, lure.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
}

// What the victim runs: every file of its private folder to the Trash, one by one, each
// result written to `report` as "<name> moved" or "<name> stayed".
int moveAll(Environment environment, const fs::path& folder, const fs::path& report)
{
    const Trash trash(environment);
    std::ofstream out(report);
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = "secret-" + std::to_string(i) + ".txt";
        const auto moved = trash.move(folder / name);
        out << name << (moved.ok() ? " moved\n" : " stayed\n");
    }
    return out.good() ? 0 : 93;
}

TEST(TrashOnASharedVolume, AnotherUserCannotCaptureTrashedFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run processes of two other users";
    const std::vector<Scenario> scenarios{
        // Its owner may rearrange it at will: not used, the user's own .Trash-<uid> is.
        {"another user owns the shared .Trash", 01777, attackerId, Attack::swapSharedFolder, true},
        // Sticky: no user can rename another's folder in it (one the attacker made first for
        // the victim's id is not the victim's, so the victim's own .Trash-<uid> is used).
        {"the administrator's sticky .Trash", 01777, 0, Attack::swapSharedFolder, true},
        // The attacker can rename the victim's folder and leave a link: a move either uses
        // the victim's folder it opened or refuses the link.
        {"the user's .Trash-<uid> on a top folder open to all", 0777, std::nullopt, Attack::swapOwnFolder, false},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        // The test sets up and inspects the files of both users as the superuser can.
        test::FileAccessOverride superuser;
        test::TestEnvironment env;
        ::chmod(env.base().c_str(), 0711);
        test::TmpfsMount volume(env.base() / "vol");
        if (!volume.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const auto top = volume.path();
        ::chmod(top.c_str(), scenario.topMode);
        if (scenario.sharedOwner) {
            ASSERT_EQ(::mkdir((top / ".Trash").c_str(), 0777), 0);
            ASSERT_EQ(::chmod((top / ".Trash").c_str(), 01777), 0);
            ASSERT_EQ(::chown((top / ".Trash").c_str(), *scenario.sharedOwner, *scenario.sharedOwner), 0);
        }
        const auto folder = top / "private";
        fs::create_directories(folder);
        for (int i = 0; i < fileCount; ++i)
            test::writeFixtureEntry(folder, {"secret-" + std::to_string(i) + ".txt", test::Text{"secret"}});
        const auto home = env.base() / "victim";
        fs::create_directories(home);
        for (const auto& path : {folder, home}) {
            ::chmod(path.c_str(), 0700);
            ASSERT_EQ(::chown(path.c_str(), victimId, victimId), 0);
        }
        for (const auto& entry : fs::directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), victimId, victimId), 0);

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        UserProcess attacker(attackerId, [&] { return attack(top, scenario.attack, ready[1]); });
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the attacker did not start";
        ::close(ready[0]);
        auto environment = env.environment();
        environment.home = home;
        environment.dataHome = home / ".local/share";
        environment.userId = victimId;
        const auto report = home / "report";
        UserProcess victim(victimId, [&] { return moveAll(environment, folder, report); });
        ASSERT_EQ(victim.wait(), 0);
        attacker.stop();

        // Every file is in its folder or in a Trash folder of the victim's, where the
        // victim's move says it is; none in a folder of the attacker's.
        std::map<std::string, fs::path> found;
        for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_symlink() || !it->is_regular_file())
                continue;
            const auto name = it->path().filename().native();
            if (name.starts_with("secret-"))
                found[name] = it->path();
        }
        std::ifstream in(report);
        std::string name, outcome;
        int moved = 0, results = 0, kept = 0, captured = 0;
        while (in >> name >> outcome) {
            SCOPED_TRACE(name);
            ++results;
            ASSERT_TRUE(found.count(name)) << "lost";
            const auto where = found[name];
            if (outcome == "stayed") {
                EXPECT_EQ(where, folder / name);
                continue;
            }
            ++moved;
            ASSERT_EQ(where.parent_path().filename(), "files") << where;
            const auto trashFolder = fileInfo(where.parent_path().parent_path());
            ASSERT_TRUE(trashFolder);
            EXPECT_EQ(trashFolder->owner, victimId) << "captured: " << where;
            ++(trashFolder->owner == victimId ? kept : captured);
            EXPECT_EQ(trashFolder->mode & 0777, 0700u) << where;
        }
        EXPECT_EQ(results, fileCount);
        EXPECT_TRUE(!scenario.allMove || moved == fileCount) << moved;
        RecordProperty(std::string("moved: ") + scenario.what, moved);
        EXPECT_EQ(captured, 0) << kept << " moved files stayed the victim's";
    }
}

}  // namespace
}  // namespace ormelin::platform
