// The Apps module's inventory over 200 fixture applications with their leftovers and 100
// orphaned leftovers: the installed-applications scan, the orphan scan, and the whole
// two-stage scan of the coordinator. And the inventory of a Linux machine: 2,000 desktop
// entries of dpkg packages (among 3,000 packages) and 200 Flatpaks (goal: under a second,
// warm).
//   build-x/bench/apps_inventory_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/app_leftovers_scanner.h"
#include "apps/applications_coordinator.h"
#include "apps/installed_apps_scanner.h"
#include "bench_support.h"
#include "platform/environment.h"
#include "platform/property_list.h"

namespace {

namespace fs = std::filesystem;
using namespace ormelin;

constexpr int applicationCount = 200;
constexpr int orphanCount = 100;

// Creates the parent folders, then creates or truncates the file and reserves `bytes` with
// posix_fallocate, so the file has its full size without any data being written. A failed open or
// allocation is not reported: the file is then absent or shorter than asked.
void writeFile(const fs::path& path, std::int64_t bytes)
{
    fs::create_directories(path.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // Zero or a negative count leaves an empty file.
    if (bytes > 0)
        (void)::posix_fallocate(fd, 0, bytes);
    ::close(fd);
}

// A home and system root holding 200 applications (a quarter in Utilities, a tenth in the
// home folder's Applications), each a bundle of 24 files with an Info.plist (every other
// one binary), two or three leftovers in the Library, and 100 orphans.
struct Inventory {
    // Removed with its contents when the fixture is destroyed; the fixture is a function-local
    // static, so that happens at program exit.
    QTemporaryDir dir;
    platform::Environment environment;

    Inventory()
    {
        // Every path lies below the temporary folder; the /proc folder is created there.
        environment = bench::fixtureEnvironment(dir.path().toStdString());

        const auto library = environment.home / "Library";
        for (int i = 0; i < applicationCount; ++i) {
            const auto name = "Example " + std::to_string(i);
            const auto identifier = "com.example.app" + std::to_string(i);
            // Placement by index: i % 4 == 1 gives the 50 in Utilities. The home folder takes i %
            // 10 == 3 only where that first test failed. Example: 3, 23 and 43 go home, but 13 and
            // 33 (13 % 4 == 1) go to Utilities, so the home folder gets 10 of the 20 candidates.
            fs::path folder = environment.systemRoot / "Applications";
            if (i % 4 == 1)
                folder /= "Utilities";
            else if (i % 10 == 3)
                folder = environment.home / "Applications";
            const auto bundle = folder / (name + ".app");
            // A 256 KiB executable and 22 resources of 8 KiB; with the Info.plist they make the
            // bundle's 24 files.
            writeFile(bundle / "Contents/MacOS" / name, 256 << 10);
            for (int r = 0; r < 22; ++r)
                writeFile(bundle / "Contents/Resources" / ("resource" + std::to_string(r) + ".bin"), 8 << 10);
            QVariantMap info{{"CFBundleIdentifier", QString::fromStdString(identifier)},
                             {"CFBundleName", QString::fromStdString(name)},
                             {"CFBundleShortVersionString", "1.0"},
                             {"CFBundleVersion", "100"}};
            // Every third application, counting from 0, also carries a feed key.
            if (i % 3 == 0)
                info.insert("SUFeedURL", "https://example.com/appcast.xml");
            // The last argument is true for even indices, so the two property-list formats
            // alternate from one application to the next.
            platform::writePropertyList(bundle / "Contents/Info.plist", info, i % 2 == 0);

            // Every application has a cache folder and a preferences file named by its identifier;
            // even indices add an Application Support folder, named by the display name, of ten 16
            // KiB files.
            writeFile(library / "Caches" / identifier / "cache.db", 64 << 10);
            writeFile(library / "Preferences" / (identifier + ".plist"), 4 << 10);
            if (i % 2 == 0)
                for (int f = 0; f < 10; ++f)
                    writeFile(library / "Application Support" / name / ("file" + std::to_string(f)), 16 << 10);
        }
        // Orphans use identifiers that no application in the loop above declares, each a folder
        // holding one 128 KiB file.
        for (int i = 0; i < orphanCount; ++i)
            writeFile(library / "Application Support" / ("com.gone.app" + std::to_string(i)) / "data.bin", 128 << 10);
    }
};

// Built on the first call only; main calls it before any benchmark runs, so building the tree is
// never timed.
Inventory& inventory()
{
    static Inventory fixture;
    return fixture;
}

constexpr int desktopEntryCount = 2000;
constexpr int packageCount = 3000;  // a desktop machine has more packages than applications
constexpr int flatpakCount = 200;

// Writes through an ofstream; a file that cannot be opened is skipped without notice.
void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A system root with 2,000 application entries owned by dpkg packages, their programs and
// icons, dpkg's status and 3,000 file lists of 30 files each; 100 Flatpaks in the user's
// installation and 100 in the system's, each a deployment of 24 files with metadata,
// exported entry, icons and metainfo; XDG folders with 700 entries and a list of recently
// used files with 500 entries.
struct LinuxInventory {
    QTemporaryDir dir;
    platform::Environment environment;

    LinuxInventory()
    {
        environment = bench::fixtureEnvironment(dir.path().toStdString());
        // fixtureEnvironment leaves cacheHome unset; it is set here so the cache folders written
        // below land in the home folder.
        environment.cacheHome = environment.home / ".cache";
        const auto root = environment.systemRoot;
        std::string status;
        // One dpkg status stanza per package, each ended by a blank line and given its own
        // version, so all 3,000 packages appear as installed.
        for (int i = 0; i < packageCount; ++i) {
            const auto name = "package" + std::to_string(i);
            status += "Package: " + name + "\nStatus: install ok installed\nPriority: optional\nArchitecture: amd64\n"
                      "Installed-Size: 1234\nVersion: 1.0-" + std::to_string(i) + "\nDescription: a package\n more text\n\n";
            // Each file list starts with the shared parent folders, then 30 files unique to the
            // package.
            std::string list = "/.\n/usr\n/usr/share\n";
            for (int f = 0; f < 30; ++f)
                list += "/usr/share/" + name + "/file" + std::to_string(f) + "\n";
            // Only the first 2,000 packages own an application: their list names the program and
            // the desktop entry, so each entry's path appears in its owning package's file list.
            if (i < desktopEntryCount) {
                const auto app = "app" + std::to_string(i);
                list += "/usr/bin/" + app + "\n/usr/share/applications/org.example." + app + ".desktop\n";
                // The entry carries a German name beside the default one, an Exec with a field
                // code, and an icon name that matches the PNG written below.
                writeText(root / "usr/share/applications" / ("org.example." + app + ".desktop"),
                          "[Desktop Entry]\nType=Application\nName=Application " + std::to_string(i) + "\nName[de]=Anwendung " +
                              std::to_string(i) + "\nComment=Does things\nExec=" + app + " %U\nIcon=org.example." + app +
                              "\nCategories=Utility;\n");
                writeFile(root / "usr/bin" / app, 64 << 10);
                writeText(root / "usr/share/icons/hicolor/48x48/apps" / ("org.example." + app + ".png"), "png");
            }
            writeText(root / "var/lib/dpkg/info" / (name + ".list"), list);
            writeText(root / "var/lib/dpkg/info" / (name + ".md5sums"), "x\n");
        }
        // The status file is written once, after all stanzas are collected.
        writeText(root / "var/lib/dpkg/status", status);

        for (int i = 0; i < flatpakCount; ++i) {
            const auto id = "org.example.Flat" + std::to_string(i);
            // Odd indices go to the system installation and even ones to the user's, 100 each.
            const auto app = (i % 2 ? root / "var/lib/flatpak/app" : environment.dataHome / "flatpak/app") / id;
            const auto deployment = app / "x86_64/stable/0123abcd";
            fs::create_directories(deployment);
            // Relative links: current points at x86_64/stable and active at 0123abcd, so
            // app/current/active leads to the deployment.
            fs::create_directory_symlink("x86_64/stable", app / "current");
            fs::create_directory_symlink("0123abcd", app / "x86_64/stable/active");
            writeText(deployment / "metadata", "[Application]\nname=" + id + "\nruntime=org.example.Platform/x86_64/1\ncommand=flat\n");
            writeText(deployment / "export/share/applications" / (id + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=Flat " + std::to_string(i) + "\nIcon=" + id + "\n");
            writeText(deployment / "export/share/icons/hicolor/128x128/apps" / (id + ".png"), "png");
            // The release version differs per Flatpak (1.0, 1.1, …), taken from the index.
            writeText(deployment / "files/share/metainfo" / (id + ".metainfo.xml"),
                      "<component><id>" + id + "</id><releases><release version=\"1." + std::to_string(i) +
                          "\"/></releases></component>");
            writeFile(deployment / "files/bin/flat", 256 << 10);
            // f % 5 spreads the 20 libraries over five folders, four in each.
            for (int f = 0; f < 20; ++f)
                writeFile(deployment / "files/lib" / ("part" + std::to_string(f % 5)) / ("lib" + std::to_string(f) + ".so"), 32 << 10);
            // Only even indices, the user-installation Flatpaks, get a per-app data folder.
            if (i % 2 == 0)
                writeFile(environment.home / ".var/app" / id / "data/state.db", 64 << 10);
        }

        // 300 configuration folders, 200 cache and 200 data folders: the 700 XDG entries.
        for (int i = 0; i < 300; ++i)
            writeFile(environment.configHome / ("tool" + std::to_string(i)) / "settings.conf", 4 << 10);
        for (int i = 0; i < 200; ++i) {
            writeFile(environment.cacheHome / ("cache" + std::to_string(i)) / "data", 16 << 10);
            writeFile(environment.dataHome / ("data" + std::to_string(i)) / "data", 16 << 10);
        }
        // Each of the 500 bookmarks names an application appN with an Exec-style command, reusing
        // the names of the first 500 dpkg applications.
        std::string xbel = "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">\n";
        for (int i = 0; i < 500; ++i)
            xbel += "<bookmark href=\"file:///doc" + std::to_string(i) + "\"><info><metadata><bookmark:applications>"
                    "<bookmark:application name=\"app" + std::to_string(i) + "\" exec=\"'app" + std::to_string(i) +
                    " %u'\" modified=\"2024-05-01T12:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n";
        writeText(environment.dataHome / "recently-used.xbel", xbel + "</xbel>\n");
    }
};

// Same lazy static as inventory(); main builds it up front.
LinuxInventory& linuxInventory()
{
    static LinuxInventory fixture;
    return fixture;
}

void BM_LinuxInventoryScan(benchmark::State& state)
{
    // The scanner is built once, outside the timed loop; each iteration times only scan().
    const apps::InstalledAppsScanner scanner(apps::ApplicationsCoordinator::ignoredBundleIDs());
    std::size_t found = 0;
    for (auto _ : state)
        found = scanner.scan(linuxInventory().environment).size();
    // Holds the size of the last iteration's result.
    state.counters["apps"] = double(found);
}
BENCHMARK(BM_LinuxInventoryScan)->Unit(benchmark::kMillisecond);

void BM_InstalledAppsScan(benchmark::State& state)
{
    const apps::InstalledAppsScanner scanner(apps::ApplicationsCoordinator::ignoredBundleIDs());
    std::size_t found = 0;
    for (auto _ : state)
        found = scanner.scan(inventory().environment).size();
    state.counters["apps"] = double(found);
}
BENCHMARK(BM_InstalledAppsScan)->Unit(benchmark::kMillisecond);

void BM_OrphanedLeftoversScan(benchmark::State& state)
{
    // Exactly the 200 identifiers the fixture gives its applications, so every com.example
    // leftover is known and only the com.gone.app folders are not.
    std::set<std::string> known;
    for (int i = 0; i < applicationCount; ++i)
        known.insert("com.example.app" + std::to_string(i));
    const apps::AppLeftoversScanner scanner;
    std::size_t found = 0;
    for (auto _ : state)
        found = scanner.scan(inventory().environment, known).size();
    state.counters["orphans"] = double(found);
}
BENCHMARK(BM_OrphanedLeftoversScan)->Unit(benchmark::kMillisecond);

void BM_CoordinatorScan(benchmark::State& state)
{
    // One coordinator for all iterations; reset() before each scan starts it from the beginning.
    apps::ApplicationsCoordinator coordinator(inventory().environment);
    for (auto _ : state) {
        coordinator.reset();
        coordinator.scan();
        // The scan completes through the event loop: events are processed, blocking while none are
        // pending, until the state becomes Ready. Real time is measured because the waiting uses
        // little processor time on this thread.
        while (!std::holds_alternative<apps::ApplicationsCoordinator::Ready>(coordinator.state()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Taken after the last iteration's scan.
    state.counters["apps"] = double(coordinator.apps().size());
    state.counters["orphans"] = double(coordinator.orphans().size());
}
BENCHMARK(BM_CoordinatorScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Created first, so an event loop exists for the coordinator benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both fixtures are built before any benchmark, even one that a filter leaves out.
    inventory();
    linuxInventory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
