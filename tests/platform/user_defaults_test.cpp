#include <gtest/gtest.h>

#include <chrono>
#include <future>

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

// A FIFO in the settings file's place would keep QSettings waiting in open() for a writer
// that never comes: it is looked at without waiting and refused (once logged), while a
// link to a regular file (a settings file kept elsewhere) is followed.
TEST(UserDefaults, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    test::TestEnvironment env;
    UserDefaults defaults(env.environment());
    const auto fifo = test::makeFifo(defaults.filePath());
    QStringList logged;
    {
        QMutexLocker lock(&warningsLock);
        warnings = &logged;
    }
    const auto previous = qInstallMessageHandler(recordWarning);
    auto work = std::async(std::launch::async, [&] {
        const auto value = defaults.data("ormelin.dashboard.weekly");
        const bool written = defaults.setData("ormelin.dashboard.weekly", "{}");
        return std::pair{value, written};
    });
    const bool ended = test::endsWithoutAWriter(work, {fifo}, std::chrono::seconds(10));
    qInstallMessageHandler(previous);
    {
        QMutexLocker lock(&warningsLock);
        warnings = nullptr;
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
