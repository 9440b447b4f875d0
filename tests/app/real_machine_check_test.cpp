#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStringList>

#include "app/sidebar_footer_model.h"
#include "apps/applications_coordinator.h"
#include "apps/installed_apps_scanner.h"
#include "cleanup/engine/browser_cache_scanner.h"
#include "cleanup/engine/cache_scanner.h"
#include "cleanup/engine/scanner_registry.h"
#include "system/disk_stats_scanner.h"
#include "system/launch_agents_scanner.h"
#include "system/login_items_scanner.h"
#include "system/system_probe.h"

#include <cstdio>
#include <cstdlib>

// A manual check of what the Linux sources find on the machine it runs on: the caches,
// browser caches, login items, launch agents and applications of the real home and system
// (only read), and the disk figures beside `df -B1`. Skipped unless ORMELIN_REAL_MACHINE_CHECK=1:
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
    const auto disk = system::DiskStatsScanner().scan("/");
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
    for (const auto& browser : cleanup::BrowserCacheScanner(environment).scan({}, {}))
        for (const auto& item : browser.children)
            std::printf("browser cache: %s, %lld bytes\n", item.url.c_str(), (long long)item.sizeBytes);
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
        std::printf("app: %s (%s%s), %lld bytes + %lld of leftovers in %zu items, %s, last opened %s\n",
                    qPrintable(app.name), kinds[int(app.kind)],
                    app.packageName ? (" " + *app.packageName).c_str() : "", (long long)app.bundleSizeBytes,
                    (long long)app.leftoverSizeBytes, app.leftoverPaths.size(), app.bundleURL.c_str(),
                    app.lastOpened ? qPrintable(QDateTime::fromSecsSinceEpoch(std::chrono::duration_cast<std::chrono::seconds>(
                                                   app.lastOpened->time_since_epoch()).count()).toString(Qt::ISODate))
                                   : "never");
        EXPECT_FALSE(app.name.isEmpty()) << app.bundleURL;
        EXPECT_GT(app.bundleSizeBytes, 0) << app.name.toStdString();
    }
    EXPECT_FALSE(apps.empty()) << "no applications found on this machine";
}

}  // namespace
}  // namespace ormelin
