/*
 * Writes fixture entries into a demo home and system root that look like years of use, each with a
 * long name a person might give it. Dates come from daysAgo, counted back from the caller's `now`,
 * so the ages do not depend on when the test runs. Property lists go through the local plist
 * helper, which serializes a QVariantMap and writes it as a text entry. Most paths reuse three
 * shared names, so the bundle, caches, logs, autostart entry, launch agent and documents point at
 * one another.
 */
#include "support/lived_in_home.h"

#include "platform/property_list.h"
#include "platform/trash.h"
#include "support/fixture_tree.h"

#include <QVariantList>
#include <QVariantMap>

#include <string>

namespace ormelin::test {

namespace fs = std::filesystem;

namespace {

// Decimal megabytes (10^6 bytes), unlike the MiB and KiB used elsewhere here: 120 * MB is
// 120,000,000 bytes.
constexpr std::int64_t MB = 1000 * 1000;

// Whole days as 24-hour spans with no calendar arithmetic: daysAgo(now, 90) is now minus 2160
// hours.
std::chrono::system_clock::time_point daysAgo(std::chrono::system_clock::time_point now, int days)
{
    return now - std::chrono::hours(24 * days);
}

// Serializes the map with platform::serializePropertyList and writes the result as a text entry at
// `path` under `root`.
void plist(const fs::path& root, const std::string& path, const QVariantMap& values)
{
    writeFixtureEntry(root, {path, Text{platform::serializePropertyList(values)}});
}

}  // namespace

// The whiteboard name and identifier are reused below, so the bundle, support folder, cache, log,
// autostart entry and launch agent all refer to one program.
void addLivedInNames(const fs::path& home, const fs::path& systemRoot, std::chrono::system_clock::time_point now)
{
    const std::string whiteboard = "Collaborative Whiteboard and Meeting Notes for Distributed Teams";
    const std::string whiteboardId = "com.example.collaborative-whiteboard-and-meeting-notes";
    const std::string statements = "Quarterly financial statements and supporting workpapers 2023";

    // Junk: an old large download, a cache, a log, an old mail attachment, an item in the Trash.
    writeFixtureEntry(home, {"Downloads/debian-12.5.0-amd64-DVD-1 installation image with every package for "
                             "offline use.iso",
                             Allocated{120 * MB}, daysAgo(now, 90)});
    // The cache folder is named after the launch agent's label below, so both belong to the same
    // helper.
    writeFixtureEntry(home, {"Library/Caches/" + whiteboardId + ".synchronisation-helper/Cache.db", 9 * MiB});
    writeFixtureEntry(home, {"Library/Logs/" + whiteboard + "/synchronisation with the company directory, "
                             "June 2024.log",
                             3 * MiB});
    // The Attachments folder gets its 60-day date from the Folder entry written after the PDF.
    // Adding a file inside the folder afterwards would move its modification time to now.
    const std::string mailbox = "Library/Mail/V10/6B1D2C44-0E7A-4F11-9C3B-2D5E8A7F1C90/Newsletters.mbox/Attachments";
    writeFixtureEntry(home, {mailbox + "/5/1/Invoice and delivery note for order number 2024-10047 from the office "
                                       "supplies shop.pdf",
                             4 * MiB});
    writeFixtureEntry(home, {mailbox, Folder{}, daysAgo(now, 60)});
    const std::string trashed = "Minutes of the annual general meeting of the regional cooperative (draft, not "
                                "approved).odt";
    // The pair follows the freedesktop Trash layout: files/NAME with info/NAME.trashinfo. The info
    // records an original path inside the statements folder and a deletion 4 days ago.
    writeFixtureEntry(home, {".local/share/Trash/files/" + trashed, 2 * MiB});
    writeFixtureEntry(home, {".local/share/Trash/info/" + trashed + ".trashinfo",
                             Text{platform::trashInfoText((home / "Documents" / statements / trashed).native(),
                                                          daysAgo(now, 4))}});

    // An application with a long name, leftovers of one no longer installed.
    const std::string bundle = "Applications/" + whiteboard + ".app/Contents/";
    // The bundle's Info.plist, executable and resources go under the system root, while the
    // program's data lives in the home.
    plist(systemRoot, bundle + "Info.plist",
          {{"CFBundleIdentifier", QString::fromStdString(whiteboardId)},
           {"CFBundleName", QString::fromStdString(whiteboard)},
           {"CFBundleExecutable", "Whiteboard"},
           {"CFBundleShortVersionString", "2024.11.3 (build 20241103.1842)"}});
    writeFixtureEntry(systemRoot, {bundle + "MacOS/Whiteboard", 5 * MiB});
    writeFixtureEntry(systemRoot, {bundle + "Resources/en.lproj/Localizable.strings", 300 * KiB});
    writeFixtureEntry(home, {"Library/Application Support/" + whiteboardId + "/boards.sqlite", 3 * MiB});
    // No bundle is written for this identifier, so its support data and preferences have no
    // installed application to belong to.
    const std::string goneId = "com.example.photo-library-manager-and-raw-developer-suite";
    writeFixtureEntry(home, {"Library/Application Support/" + goneId + "/previews.db", 6 * MiB});
    plist(home, "Library/Preferences/" + goneId + ".plist", {{"LastCatalogue", "Family photographs 1998-2024"}});

    // Background items: a login item and a launch agent.
    writeFixtureEntry(home, {".config/autostart/" + whiteboardId + ".desktop",
                             Text{"[Desktop Entry]\nType=Application\nName=" + whiteboard +
                                  " (synchronisation in the background)\nExec=/opt/whiteboard/bin/whiteboard "
                                  "--background --synchronise-with-the-company-directory\n"}});
    // The label matches the cache folder name above. ProgramArguments names the executable at the
    // bundle path written under the system root.
    plist(home, "Library/LaunchAgents/" + whiteboardId + ".synchronisation-helper.plist",
          {{"Label", QString::fromStdString(whiteboardId + ".synchronisation-helper")},
           {"ProgramArguments",
            QVariantList{QString::fromStdString("/Applications/" + whiteboard + ".app/Contents/MacOS/Whiteboard"),
                         "--synchronise-with-the-company-directory"}},
           {"RunAtLoad", true}});

    // Personal files: copies of a document and a deep folder.
    const std::string report = "Annual report of the regional cooperative for the board meeting in November "
                               "(final revised version).pdf";
    // 300 * 1024 bytes of 'r' go into both copies, so their contents match byte for byte while
    // their dates differ (300 and 310 days ago).
    const std::string copy(300 * 1024, 'r');
    writeFixtureEntry(home, {"Desktop/" + report, Text{copy}, daysAgo(now, 300)});
    writeFixtureEntry(home, {"Documents/" + statements + "/" + report, Text{copy}, daysAgo(now, 310)});
    writeFixtureEntry(home, {"Documents/" + statements + "/Supporting workpapers for the auditors/General ledger "
                             "with every journal entry of the year.xlsx",
                             4 * MiB});
}

}  // namespace ormelin::test
