#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStringList>

#include "app/sidebar_footer_model.h"
#include "apps/applications_coordinator.h"
#include "apps/installed_apps_scanner.h"
#include "apps/record_key.h"
#include "screens/apps/applications_list_view_model.h"
#include "screens/apps/update_opener.h"
#include "ui/kit/byte_count_formatter.h"
#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "screens/overview/dashboard_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "system/disk_stats_scanner.h"
#include "system/memory_stats_scanner.h"
#include "ui/kit/byte_count_formatter.h"
#include "system/launch_agents_scanner.h"
#include "system/login_items_scanner.h"
#include "system/system_probe.h"
#include "platform/systemd_units.h"
#include "storage/disk_map_scanner.h"

#include <QTest>

#include <filesystem>
#include <map>
#include <set>

#include <cstdio>
#include <cstdlib>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// A manual check of what the Linux sources find on the machine it runs on: the caches,
// browser caches, login items, launch agents and applications of the real home and system
// (only read), the disk figures beside `df -B1`, the disk and memory figures the screens
// show beside `df --output=pcent,used,avail` and `free -b`, the enabled systemd units beside
// `systemctl list-unit-files`, and a Disk Map of /usr beside `du`. Skipped unless
// ORMELIN_REAL_MACHINE_CHECK=1:
//   ORMELIN_REAL_MACHINE_CHECK=1 build/tests/app/app_tests --gtest_filter='RealMachine.*'

namespace ormelin {
namespace {

bool enabled()
{
    const char* value = std::getenv("ORMELIN_REAL_MACHINE_CHECK");
    return value && std::string_view(value) == "1";
}

// Size, Used and Available of `df -B1 <path>`.
std::optional<std::array<std::uint64_t, 3>> df(const std::filesystem::path& path)
{
    QProcess process;
    process.start(QStringLiteral("df"), {QStringLiteral("-B1"), QString::fromStdString(path.native())});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    const auto lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return std::nullopt;
    const auto fields = lines.last().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 6)
        return std::nullopt;
    return std::array<std::uint64_t, 3>{fields[1].toULongLong(), fields[2].toULongLong(), fields[3].toULongLong()};
}

TEST(RealMachine, DiskFiguresAgreeWithDf)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();
    const auto storage = system::SystemProbe::storage(environment);
    const auto disk = system::DiskStatsScanner().scan(environment, "/");
    const auto home = df(environment.home);
    const auto root = df("/");
    ASSERT_TRUE(home && root) << "df could not be run";
    app::SidebarFooterModel footer([&] { return app::SidebarFooterModel::Reading{storage.used, storage.total, storage.available}; });
    std::printf("home volume: used %lld available %lld total %lld; df: used %llu available %llu size %llu\n",
                (long long)storage.used, (long long)storage.available, (long long)storage.total,
                (unsigned long long)(*home)[1], (unsigned long long)(*home)[2], (unsigned long long)(*home)[0]);
    std::printf("footer: %s free, %s\n", qPrintable(footer.percentText()), qPrintable(footer.usageText()));
    std::printf("/: used %llu free %llu total %llu (%.1f%% used); df: used %llu available %llu size %llu\n",
                (unsigned long long)disk.usedBytes, (unsigned long long)disk.freeBytes,
                (unsigned long long)disk.totalBytes, disk.usedFraction() * 100, (unsigned long long)(*root)[1],
                (unsigned long long)(*root)[2], (unsigned long long)(*root)[0]);
    // Files change between the two readings, but the total and used + available do not.
    EXPECT_EQ(std::uint64_t(storage.total), (*home)[0]);
    EXPECT_EQ(std::uint64_t(storage.used + storage.available), (*home)[1] + (*home)[2]);
    EXPECT_EQ(disk.totalBytes, (*root)[0]);
    EXPECT_EQ(disk.usedBytes + disk.freeBytes, (*root)[1] + (*root)[2]);
}

// Use% (without its sign), Used and Avail of `df -B1 --output=pcent,used,avail <path>`.
struct DfUse {
    int percent = 0;
    std::uint64_t used = 0;
    std::uint64_t available = 0;
};
std::optional<DfUse> dfUse(const std::filesystem::path& path)
{
    QProcess process;
    process.start(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=pcent,used,avail"),
                                         QString::fromStdString(path.native())});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    const auto lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto fields = lines.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() < 3 || !fields[0].endsWith(QLatin1Char('%')))
        return std::nullopt;
    return DfUse{fields[0].chopped(1).toInt(), fields[1].toULongLong(), fields[2].toULongLong()};
}

std::optional<QStringList> outputLines(const QString& program, const QStringList& arguments);

// Total and available of the Mem: line of `free -b`.
std::optional<std::pair<std::uint64_t, std::uint64_t>> freeMemory()
{
    const auto lines = outputLines(QStringLiteral("free"), {QStringLiteral("-b")});
    if (!lines)
        return std::nullopt;
    for (const auto& line : *lines) {
        const auto fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.value(0) == QStringLiteral("Mem:") && fields.size() >= 7)
            return std::pair{fields[1].toULongLong(), fields[6].toULongLong()};
    }
    return std::nullopt;
}

// What the screens show of the disk and the memory, against df and free: the same Use% on
// the sidebar (as its free share), in Tune Up and on the Dashboard, the free bytes Tune Up
// shows in the decimal units df's own -H uses, and the same memory figure in the same unit
// on Tune Up and the Dashboard. Files and memory change between two readings, so a figure
// agrees when it equals what df or free said just before or just after it was read.
TEST(RealMachine, ScreensShowTheFiguresDfAndFreeShow)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();

    const auto before = dfUse(environment.home);
    const auto disk = system::DiskStatsScanner().scan(environment, environment.home);
    const auto storage = system::SystemProbe::storage(environment);
    const auto after = dfUse(environment.home);
    ASSERT_TRUE(before && after) << "df could not be run";
    const auto tuneUp = screens::tuneup::diskCell(disk);
    const auto dashboard = screens::overview::storageGauge(storage);
    app::SidebarFooterModel footer(
        [&] { return app::SidebarFooterModel::Reading{storage.used, storage.total, storage.available}; });
    std::printf("df: %d%% used, %s available; Tune Up: %s, %s; Dashboard: %s, %s; sidebar: %s free, %s\n",
                before->percent, qPrintable(ui::formatByteCount(qint64(before->available))), qPrintable(tuneUp.value),
                qPrintable(tuneUp.detail), qPrintable(dashboard.valueText), qPrintable(dashboard.detail),
                qPrintable(footer.percentText()), qPrintable(footer.usageText()));
    const auto either = [&](auto figure) { return QStringList{figure(*before), figure(*after)}; };
    EXPECT_TRUE(either([](const DfUse& df) { return QString::number(df.percent) + '%'; }).contains(tuneUp.value));
    EXPECT_TRUE(either([](const DfUse& df) { return QString::number(df.percent) + '%'; }).contains(dashboard.valueText));
    EXPECT_TRUE(either([](const DfUse& df) { return QString::number(100 - df.percent) + '%'; }).contains(footer.percentText()));
    EXPECT_TRUE(either([](const DfUse& df) { return ui::formatByteCount(qint64(df.available)) + " free"; })
                    .contains(tuneUp.detail));

    const auto freeBefore = freeMemory();
    const auto memory = system::MemoryStatsScanner(QStringLiteral("Memory")).scan(environment);
    const auto probe = system::SystemProbe::memory(environment);
    const auto freeAfter = freeMemory();
    ASSERT_TRUE(freeBefore && freeAfter) << "free could not be run";
    const QString tuneUpMemory = screens::tuneup::usedOfTotalText(memory);
    const QString dashboardMemory = screens::overview::memoryGauge(probe).detail;
    std::printf("free: %llu of %llu bytes used; Tune Up: %s; Dashboard: %s\n",
                (unsigned long long)(freeBefore->first - freeBefore->second), (unsigned long long)freeBefore->first,
                qPrintable(tuneUpMemory), qPrintable(dashboardMemory));
    const auto memoryText = [](const std::pair<std::uint64_t, std::uint64_t>& free) {
        return ui::formatByteCount(qint64(free.first - free.second), ui::ByteCountStyle::memory) + " of " +
               ui::formatByteCount(qint64(free.first), ui::ByteCountStyle::memory);
    };
    const QStringList shown{memoryText(*freeBefore), memoryText(*freeAfter)};
    EXPECT_TRUE(shown.contains(tuneUpMemory)) << tuneUpMemory.toStdString();
    EXPECT_TRUE(shown.contains(dashboardMemory)) << dashboardMemory.toStdString();
}

TEST(RealMachine, LinuxSourcesFindTheirEntries)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();
    auto running = std::make_shared<cleanup::RunningAppRegistry>(environment);
    cleanup::CacheScanner caches(cleanup::CleanupCategory::userCaches, cleanup::ScannerRegistry::neverTouchCaches(),
                                 environment, running);
    for (const auto& item : caches.scan({}, {}))
        std::printf("cache: %s, %lld bytes%s\n", item.url.c_str(), (long long)item.sizeBytes,
                    item.isExcludedByRule ? ", excluded (its program runs)" : "");
    for (const auto& browser : cleanup::BrowserCacheScanner(environment, running).scan({}, {}))
        for (const auto& item : browser.children)
            std::printf("browser cache: %s (%s), %lld bytes%s\n", item.displayName.c_str(), item.url.c_str(),
                        (long long)item.sizeBytes, item.isExcludedByRule ? ", held back (the browser runs)" : "");
    for (const auto& item : system::LoginItemsScanner().scan(environment))
        std::printf("login item: %s (%s)%s, %s\n", qPrintable(item.name), item.isEnabled ? "on" : "off",
                    item.isAutostartEntry ? ", autostart entry" : "", item.source ? item.source->c_str() : "-");
    for (const auto& item : system::LaunchAgentsScanner().scan(environment))
        std::printf("launch agent: %s, %s, %s%s%s\n", qPrintable(item.label), qPrintable(item.programPath.value_or("-")),
                    item.plistURL.c_str(), item.isSuspicious ? ", suspicious" : "", item.isDisabled ? ", disabled" : "");
}

// The applications of this machine: every desktop application it has (Flatpaks, AppImages,
// packages' desktop entries) with a name and a size.
TEST(RealMachine, ListsThisMachinesApplications)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();
    const auto apps = apps::InstalledAppsScanner(apps::ApplicationsCoordinator::ignoredBundleIDs()).scan(environment);
    static const char* const kinds[] = {"bundle", "AppImage", "Flatpak", "package"};
    for (const auto& app : apps) {
        std::printf("app: %s (%s%s), %lld bytes + %lld of leftovers in %zu items, %s, last opened %s%s, updates via %s\n",
                    qPrintable(app.name), kinds[int(app.kind)],
                    app.packageName ? (" " + *app.packageName).c_str() : "", (long long)app.bundleSizeBytes,
                    (long long)app.leftoverSizeBytes, app.leftoverPaths.size(), app.bundleURL.c_str(),
                    app.lastOpened ? qPrintable(QDateTime::fromSecsSinceEpoch(std::chrono::duration_cast<std::chrono::seconds>(
                                                   app.lastOpened->time_since_epoch()).count()).toString(Qt::ISODate))
                                   : "never",
                    app.isRunning ? ", running" : "",
                    app.updateChannel ? qPrintable(app.updateChannel->origin + QStringLiteral(" (") +
                                                   app.updateChannel->address.value_or(QStringLiteral("-")) + QLatin1Char(')'))
                                      : "-");
        for (const auto& leftover : app.leftoverPaths)
            std::printf("  leftover: %s\n", leftover.c_str());
        EXPECT_FALSE(app.name.isEmpty()) << app.bundleURL;
        EXPECT_GT(app.bundleSizeBytes, 0) << app.name.toStdString();
    }
    EXPECT_FALSE(apps.empty()) << "no applications found on this machine";
}

// What `du -sxB1 ITEM` counts: a folder's own blocks and everything below it on its device
// (hidden entries too, a file with several links inside it once), or the item itself. What
// the Apps module shows as an application's or a leftover's size. du exits 1 on folders it
// cannot read while printing its total: the total is taken.
std::optional<std::int64_t> duBytes(const std::filesystem::path& item)
{
    QProcess process;
    process.start(QStringLiteral("du"), {QStringLiteral("-sxB1"), QStringLiteral("--"), QString::fromStdString(item.native())});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    const auto total = QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\t'), 0, 0);
    bool number = false;
    const auto bytes = total.toLongLong(&number);
    return number ? std::optional<std::int64_t>(bytes) : std::nullopt;
}

// What dpkg-query says a package takes ("Installed-Size", KiB), in bytes.
std::optional<std::int64_t> dpkgInstalledSize(const std::string& package)
{
    QProcess process;
    process.start(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("--showformat=${Installed-Size}"),
                                                 QString::fromStdString(package)});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toLongLong() * 1024;
}

// The Apps list page as a person reads it after a scan of this machine: each row's size, the
// "Occupies" figure and the updater rows, beside what dpkg-query and du count.
TEST(RealMachine, TheAppsSizesOnScreenAgreeWithDpkgAndDu)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    apps::ApplicationsCoordinator coordinator(platform::Environment::fromProcess());
    screens::apps::ApplicationsListViewModel page;
    page.setCoordinator(&coordinator);
    coordinator.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.stateKind() == apps::ApplicationsCoordinator::StateKind::ready; },
                                600000));

    std::map<QString, const apps::InstalledApp*> byKey;
    for (const auto& app : coordinator.apps())
        byKey[apps::recordKey(app.id)] = &app;
    auto* rows = page.visibleApps();
    std::int64_t occupies = 0;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const auto index = rows->index(row, 0);
        const auto key = index.data(int(apps::InstalledAppListModel::Role::key)).toString();
        const auto shown = index.data(int(screens::apps::VisibleAppsModel::Role::totalText)).toString();
        const auto* app = byKey.at(key);
        std::optional<std::int64_t> bundle;
        if (app->kind == apps::AppKind::package && app->packageName)
            bundle = dpkgInstalledSize(*app->packageName);
        else
            bundle = duBytes(app->bundleURL);
        std::int64_t leftovers = 0;
        for (const auto& leftover : app->leftoverPaths)
            leftovers += duBytes(leftover).value_or(-1);
        ASSERT_TRUE(bundle) << app->name.toStdString();
        const auto expected = ui::formatByteCount(*bundle + leftovers);
        std::printf("row %s: shows %s; dpkg-query/du: %s (%lld + %lld bytes)\n", qPrintable(app->name), qPrintable(shown),
                    qPrintable(expected), (long long)*bundle, (long long)leftovers);
        EXPECT_EQ(app->bundleSizeBytes, *bundle) << app->name.toStdString();
        EXPECT_EQ(app->leftoverSizeBytes, leftovers) << app->name.toStdString();
        EXPECT_EQ(shown, expected) << app->name.toStdString();
        occupies += *bundle + leftovers;
    }
    EXPECT_EQ(rows->rowCount(), int(coordinator.apps().size()));
    std::printf("Occupies: shows %s; dpkg-query/du: %s\n", qPrintable(page.occupiesText()),
                qPrintable(ui::formatByteCount(occupies)));
    EXPECT_EQ(page.occupiesText(), ui::formatByteCount(occupies));
    for (const auto& row : page.updateRows())
        std::printf("update row: %s, %s [%s]\n", qPrintable(row.title), qPrintable(row.subtitle), qPrintable(row.action));
    for (const auto& orphan : coordinator.orphans())
        std::printf("orphan: %s, %lld bytes\n", orphan.url.c_str(), (long long)orphan.sizeBytes);
}

// The output lines of a program, or nothing when it cannot be run or fails. A program that
// exits with status 1 and prints nothing found nothing (systemctl list-unit-files does so).
std::optional<QStringList> outputLines(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    const auto lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (process.exitCode() == 0 || (process.exitCode() == 1 && lines.isEmpty()))
        return lines;
    return std::nullopt;
}

// The names of the alias links of a manager's unit folders (a link to a unit of another name).
std::set<std::string> aliasNames(const platform::Environment& environment, platform::SystemdManager manager)
{
    std::set<std::string> out;
    for (const auto& folder : platform::systemdUnitFolders(environment, manager)) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, error)) {
            std::error_code linkError;
            const auto target = std::filesystem::read_symlink(entry.path(), linkError);
            const auto name = entry.path().filename().native();
            if (!linkError && target != "/dev/null" && target.filename() != name && platform::isSystemdUnitName(name)
                && name.find("@.") == std::string::npos)
                out.insert(name);
        }
    }
    return out;
}

TEST(RealMachine, EnabledUnitsAreListedOnceEach)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();
    const auto items = system::LaunchAgentsScanner().scan(environment);
    std::map<std::pair<bool, QString>, int> listed;  // (system unit, name) → times listed
    for (const auto& item : items) {
        if (item.isSystemdUnit)
            ++listed[{item.scope == system::LaunchAgentItem::Scope::globalDaemon, item.label}];
    }
    for (const auto& [key, count] : listed)
        EXPECT_EQ(count, 1) << key.second.toStdString() << " is listed more than once";

    struct Manager {
        platform::SystemdManager manager;
        QStringList scope;  // systemctl's option for the unit files it reads offline
    };
    for (const auto& [manager, scope] : {Manager{platform::SystemdManager::system, {QStringLiteral("--root=/")}},
                                         Manager{platform::SystemdManager::user, {QStringLiteral("--user"), QStringLiteral("--root=/")}}}) {
        const bool systemUnits = manager == platform::SystemdManager::system;
        const auto aliases = aliasNames(environment, manager);
        for (const auto& alias : aliases)
            EXPECT_FALSE(listed.count({systemUnits, QString::fromStdString(alias)})) << alias << " is an alias";
        const auto enabledFiles = outputLines(QStringLiteral("systemctl"),
                                              scope + QStringList{QStringLiteral("list-unit-files"),
                                                                  QStringLiteral("--type=service,timer"),
                                                                  QStringLiteral("--state=enabled"),
                                                                  QStringLiteral("--no-legend")});
        if (enabledFiles && enabledFiles->isEmpty())
            std::printf("no enabled %s services or timers\n", systemUnits ? "system" : "user");
        if (!enabledFiles) {
            std::printf("systemctl %s list-unit-files could not be run\n", qPrintable(scope.join(' ')));
            continue;
        }
        for (const auto& line : *enabledFiles) {
            const QString name = line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
            if (aliases.count(name.toStdString()))
                continue;  // systemctl lists an enabled alias under its own name too
            std::printf("%s unit enabled: %s\n", systemUnits ? "system" : "user", qPrintable(name));
            if (name.contains(QStringLiteral("@."))) {
                // A template: its enabled instances are listed.
                const QString prefix = name.left(name.indexOf(QLatin1Char('@')) + 1);
                const bool instance = std::any_of(listed.begin(), listed.end(), [&](const auto& entry) {
                    return entry.first.first == systemUnits && entry.first.second.startsWith(prefix);
                });
                EXPECT_TRUE(instance) << name.toStdString() << ": no instance listed";
                continue;
            }
            const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) {
                return item.isSystemdUnit && item.label == name
                       && (item.scope == system::LaunchAgentItem::Scope::globalDaemon) == systemUnits;
            });
            ASSERT_NE(found, items.end()) << name.toStdString() << " is enabled but not listed";
            EXPECT_FALSE(found->isDisabled) << name.toStdString() << " is listed as disabled";
        }
    }
}

// The test process gives up root's right to pass over permission bits (see test_main.cpp);
// `du` runs with it. While this lives, the calling thread (and the threads it starts) has it
// back, as the program itself has when it runs as root.
class FileAccessAsTheProgramHasIt {
public:
    FileAccessAsTheProgramHasIt()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct raised[2] = {saved_[0], saved_[1]};
        for (auto& set : raised)
            set.effective = set.permitted;
        raised_ = ::syscall(SYS_capset, &header_, raised) == 0;
    }
    ~FileAccessAsTheProgramHasIt()
    {
        if (raised_)
            ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool raised_ = false;
};

TEST(RealMachine, DiskMapOfUsrTotalsWhatDuCounts)
{
    if (!enabled())
        GTEST_SKIP() << "set ORMELIN_REAL_MACHINE_CHECK=1 to check this machine";
    const auto environment = platform::Environment::fromProcess();
    storage::DiskMapScanner scanner(environment);
    std::shared_ptr<storage::DiskMapTree> tree;
    {
        FileAccessAsTheProgramHasIt access;
        tree = scanner.scan("/usr");
    }
    // An ordinary user cannot read every folder of /usr: du then says which, ends with status
    // 1 and still prints the total of what it read, which is what the scan must have counted.
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("--block-size=1"), QStringLiteral("-x"),
                                    QStringLiteral("/usr")});
    ASSERT_TRUE(du.waitForFinished(120000) && du.exitStatus() == QProcess::NormalExit) << "du could not be run";
    const QString duOutput = QString::fromUtf8(du.readAllStandardOutput());
    ASSERT_TRUE(du.exitCode() == 0 || du.exitCode() == 1) << "du: " << du.readAllStandardError().toStdString();
    const QString duLine = duOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    ASSERT_TRUE(duLine.endsWith(QStringLiteral("\t/usr"))) << "du printed no total: " << duOutput.toStdString();
    const auto duTotal = duLine.split(QLatin1Char('\t')).value(0).toULongLong();
    if (du.exitCode() == 1)
        std::printf("du could not read everything: %s", du.readAllStandardError().left(400).constData());
    std::printf("Disk Map of /usr: %llu bytes in %zu nodes; du -s --block-size=1 -x /usr: %llu\n",
                (unsigned long long)tree->root().size(), tree->nodeCount(), (unsigned long long)duTotal);
    EXPECT_EQ(tree->root().size(), duTotal);
}

}  // namespace
}  // namespace ormelin
