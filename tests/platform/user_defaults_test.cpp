#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <QMutex>
#include <QStringList>

#include "platform/file_system.h"
#include "platform/user_defaults.h"
#include "support/fifo.h"
#include "support/test_environment.h"
#include "support/tmpfs_mount.h"

namespace ormelin::platform {
namespace {

using namespace std::chrono;

TEST(UserDefaults, StoresDataUnderTheConfigHome)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    EXPECT_EQ(defaults.filePath(), env.home() / ".config/Ormelin/Ormelin.conf");
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), std::nullopt);

    ASSERT_TRUE(defaults.setData("ormelin.dashboard.healthHistory", "[1,2,3]"));
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), QByteArray("[1,2,3]"));
    EXPECT_TRUE(std::filesystem::exists(defaults.filePath()));

    // A second store over the same file sees the value; a replaced value is gone.
    UserDefaults again(env.environment());
    EXPECT_EQ(again.data("ormelin.dashboard.healthHistory"), QByteArray("[1,2,3]"));
    again.setData("ormelin.dashboard.healthHistory", "[]");
    EXPECT_EQ(defaults.data("ormelin.dashboard.healthHistory"), QByteArray("[]"));
}

TEST(UserDefaults, KeepsArbitraryBytesAndKeysApart)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    const QByteArray bytes("{\"a\":\"\xC3\xA9\\n\"}\n\x00\xFF=;[x]", 20);
    defaults.setData("ormelin.dashboard.weekly", bytes);
    defaults.setData("ormelin.dashboard.activity", "not json");
    EXPECT_EQ(defaults.data("ormelin.dashboard.weekly"), bytes);
    EXPECT_EQ(defaults.data("ormelin.dashboard.activity"), QByteArray("not json"));
}

TEST(UserDefaults, UnwritableStoreReportsFailure)
{
    if (!test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    test::TestEnvironment env;
    std::filesystem::create_directories(env.home() / ".config/Ormelin");
    std::filesystem::permissions(env.home() / ".config/Ormelin", std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::owner_exec);
    UserDefaults defaults(env.environment());
    EXPECT_FALSE(defaults.setData("k", "v"));
    std::filesystem::permissions(env.home() / ".config/Ormelin", std::filesystem::perms::owner_all);
}

QMutex warningsLock;
QStringList* warnings = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker lock(&warningsLock);
    if (warnings && type == QtWarningMsg && context.category && QLatin1String(context.category) == "ormelin.platform")
        warnings->append(message);
}

// The platform's warnings while it lives.
class WarningLog {
public:
    WarningLog()
    {
        QMutexLocker lock(&warningsLock);
        warnings = &lines_;
        previous_ = qInstallMessageHandler(recordWarning);
    }
    ~WarningLog()
    {
        QMutexLocker lock(&warningsLock);
        qInstallMessageHandler(previous_);
        warnings = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&warningsLock);
        return lines_;
    }

private:
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

// Runs the work on a thread of its own and waits until it has ended, for a minute at most:
// work that waits for good fails the test instead of hanging it (its thread is left behind,
// with its own copy of what it works on).
template <class Work>
auto endsByItself(Work work) -> std::optional<decltype(work())>
{
    using Result = decltype(work());
    auto promise = std::make_shared<std::promise<Result>>();
    auto result = promise->get_future();
    std::thread([promise, work]() mutable { promise->set_value(work()); }).detach();
    if (result.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

// A FIFO in the settings file's place would keep QSettings waiting in open() for a writer
// that never comes: it is looked at without waiting and refused (once logged), while a
// link to a regular file (a settings file kept elsewhere) is followed.
TEST(UserDefaults, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    const auto fifo = test::makeFifo(defaults.filePath());
    QStringList logged;
    bool ended = false;
    auto work = std::async(std::launch::async, [&] {
        const auto value = defaults.data("ormelin.dashboard.weekly");
        const bool written = defaults.setData("ormelin.dashboard.weekly", "{}");
        return std::pair{value, written};
    });
    {
        WarningLog log;
        ended = test::endsWithoutAWriter(work, {fifo}, std::chrono::seconds(10));
        logged = log.lines();
    }
    ASSERT_TRUE(ended) << "it waited on the FIFO";
    const auto [value, written] = work.get();
    EXPECT_EQ(value, std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileInfo(fifo)->type, FileType::other);  // left as it is
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains("is not a regular file")) << logged[0].toStdString();

    // A link to a regular file is the file.
    std::filesystem::remove(fifo);
    const auto kept = env.base() / "dotfiles/Ormelin.conf";
    std::filesystem::create_directories(kept.parent_path());
    UserDefaults(env.environment()).setData("seed", "1");
    std::filesystem::rename(defaults.filePath(), kept);
    std::filesystem::create_symlink(kept, defaults.filePath());
    EXPECT_EQ(defaults.data("seed"), QByteArray("1"));
    EXPECT_TRUE(defaults.setData("ormelin.dashboard.weekly", "{}"));
}

// Each write locks the file with a lock file beside it, and QSettings waits as long as
// something is there that it can neither read as a lock nor remove. Such a thing (or the lock
// of a lock, which clearing a stale lock takes) keeps the settings from being saved, said once
// in the log, and is left as it is; reading goes on. A lock file left by a crash is no
// obstacle.
TEST(UserDefaults, AWriteNeverWaitsOnWhatIsInTheLockFilesPlace)
{
    namespace fs = std::filesystem;
    // The lock file of a process that no longer runs, as a crash leaves it.
    const auto staleLock = [](const fs::path& path) {
        test::writeFixtureEntry(path.parent_path(), {path.filename().string(), test::Text{"999999999\nghost\n\n"}});
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        bool saved;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& lock) { test::makeFifo(lock); }, false},
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }, false},
        {"a dangling link", [](const fs::path& lock) { fs::create_symlink("gone", lock); }, false},
        {"a link to /dev/zero", [](const fs::path& lock) { fs::create_symlink("/dev/zero", lock); }, false},
        {"a link to a lock file",
         [&](const fs::path& lock) {
             staleLock(lock.parent_path() / "elsewhere.lock");
             fs::create_symlink("elsewhere.lock", lock);
         },
         false},
        {"a file far too large for a lock",
         [](const fs::path& lock) {
             test::writeFixtureEntry(lock.parent_path(),
                                     {lock.filename().string(), test::Sparse{UserDefaults::largestLockFileBytes + 1}});
         },
         false},
        {"a stale lock with a FIFO for the lock of the lock",
         [&](const fs::path& lock) {
             staleLock(lock);
             test::makeFifo(fs::path(lock.native() + ".rmlock"));
         },
         false},
        {"a stale lock", [&](const fs::path& lock) { staleLock(lock); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEnvironment env;
        UserDefaults defaults(env.environment());
        ASSERT_TRUE(defaults.setData("seed", "1"));
        const fs::path lock = defaults.filePath().native() + ".lock";
        c.make(lock);
        const auto before = fileInfo(lock);

        WarningLog log;
        const auto written = endsByItself([defaults]() mutable {
            const bool first = defaults.setData("ormelin.dashboard.weekly", "{}");
            const bool second = defaults.setData("ormelin.dashboard.activity", "[]");
            return std::pair{first, second};
        });
        if (!written) {
            ADD_FAILURE() << "the write waited on the lock file";
            continue;
        }
        EXPECT_EQ(written->first, c.saved);
        EXPECT_EQ(written->second, c.saved);
        EXPECT_EQ(defaults.data("seed"), QByteArray("1")) << "reading takes no lock";
        EXPECT_EQ(defaults.data("ormelin.dashboard.weekly").has_value(), c.saved);
        const auto lines = log.lines();
        if (c.saved) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(lines.size(), 1) << "said once";
        EXPECT_TRUE(lines.value(0).contains("settings are not saved while")) << lines.value(0).toStdString();
        const auto after = fileInfo(lock);
        EXPECT_EQ(after.has_value(), before.has_value()) << "left as it is";
        if (before && after) {
            EXPECT_EQ(after->type, before->type) << "left as it is";
            EXPECT_EQ(after->inode, before->inode) << "left as it is";
        }
    }
}

// The first bytes of a file.
std::string beginning(const std::filesystem::path& file)
{
    std::string bytes(32, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// A settings file far larger than this program writes is not read into memory: it is moved
// aside whole under a name that says why, and the settings start afresh.
TEST(UserDefaults, AFileTooLargeForSettingsIsMovedAsideAndTheStoreStartsAfresh)
{
    namespace fs = std::filesystem;
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    const auto oversized = [&](const char* key) {
        UserDefaults(env.environment()).setData(key, "1");
        fs::resize_file(defaults.filePath(), UserDefaults::largestFileBytes + 1);  // sparse: no time, no space
        return beginning(defaults.filePath());
    };

    const std::string first = oversized("first");
    WarningLog log;
    EXPECT_EQ(defaults.data("first"), std::nullopt);
    const auto aside = fs::path(defaults.filePath().native() + ".too-large");
    ASSERT_EQ(fileInfo(aside).value_or(FileInfo{}).logicalSize, UserDefaults::largestFileBytes + 1);
    EXPECT_EQ(beginning(aside), first) << "kept as it was";
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains("moved aside to Ormelin.conf.too-large")) << log.lines()[0].toStdString();
    EXPECT_TRUE(defaults.setData("fresh", "2"));
    EXPECT_EQ(defaults.data("fresh"), QByteArray("2"));

    // Another one later goes beside the first, which stays.
    const std::string second = oversized("second");
    EXPECT_EQ(defaults.data("second"), std::nullopt);
    EXPECT_EQ(beginning(aside.native() + "-2"), second);
    EXPECT_EQ(beginning(aside), first);
    EXPECT_TRUE(defaults.setData("fresh", "3"));

    // A file of the largest size a settings file may have is read where it is.
    UserDefaults(env.environment()).setData("kept", "4");
    fs::resize_file(defaults.filePath(), UserDefaults::largestFileBytes);
    defaults.data("kept");
    EXPECT_TRUE(fs::exists(defaults.filePath()));
    EXPECT_FALSE(fs::exists(aside.native() + "-3"));
}

// A write to a full disk says so, and the value stored before stays whole.
TEST(UserDefaults, AFullDiskIsAFailedWrite)
{
    test::TestEnvironment env;
    test::TmpfsMount disk(env.base() / "config");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    auto environment = env.environment();
    environment.configHome = disk.path();
    UserDefaults defaults(environment);
    ASSERT_TRUE(defaults.setData("ormelin.dashboard.activity", "[1]"));
    const auto stored = readFile(defaults.filePath());
    disk.fill();
    EXPECT_FALSE(defaults.setData("ormelin.dashboard.activity", QByteArray(64 * 1024, 'x')));
    EXPECT_EQ(readFile(defaults.filePath()), stored);
}

TEST(ReferenceDate, ConvertsSecondsSince2001)
{
    struct Case {
        double seconds;
        sys_seconds expected;
    };
    const Case cases[] = {
        {0, sys_days{2001y / 1 / 1}},
        {86400, sys_days{2001y / 1 / 2}},
        {-978307200, sys_seconds{}},
        {757382400, sys_days{2025y / 1 / 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(time_point_cast<seconds>(dateFromReferenceSeconds(c.seconds)), c.expected);
        EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(c.expected), c.seconds);
    }
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(dateFromReferenceSeconds(1.5)), 1.5);
    // Absurd values neither overflow nor wrap around.
    EXPECT_GT(dateFromReferenceSeconds(1e300), dateFromReferenceSeconds(0));
    EXPECT_LT(dateFromReferenceSeconds(-1e300), dateFromReferenceSeconds(0));
}

}  // namespace
}  // namespace ormelin::platform
