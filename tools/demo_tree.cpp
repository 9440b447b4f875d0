/*
 * Writes a demo home and system root below a base folder: caches, logs, a Trash, mail attachments,
 * developer and browser data, downloads, application bundles, support files, launch agents and
 * personal files, each sized by allocating its blocks. A Writer creates files below one root, sums
 * the bytes it was asked to allocate and queues dates, which applyDates sets only after every
 * write. buildDemoTree accepts only a missing, empty or already marked folder, writes the marker
 * as writing first and as whole last, so keepOrBuildDemoTree reuses only a tree written to its end
 * and rebuilds any other. environmentIn points an Environment at the tree's folders.
 */
#include "tools/demo_tree.h"

#include "platform/file_system.h"
#include "platform/property_list.h"
#include "platform/trash.h"

#include <QDateTime>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ormelin::demo {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// KiB and MiB are binary units; MB is decimal, for sizes meant to sit on a threshold counted in
// millions of bytes, such as 100 * MB = 100,000,000.
constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t MB = 1000 * 1000;

// Whole 24-hour steps: daysAgo(now, 45) is exactly 1,080 hours before now, whatever the calendar
// does in between.
Clock::time_point daysAgo(Clock::time_point now, int days)
{
    return now - std::chrono::hours(24 * days);
}

// Writes files and remembers the dates to set once everything exists (creating an entry
// changes its folder's date, so dates are applied last).
class Writer {
public:
    explicit Writer(fs::path root) : root_(std::move(root)) {}

    // Creates every missing folder on the way; an existing folder is no error. An empty relative
    // path yields root_ itself, which is how trash() gets the home path.
    fs::path folder(const std::string& relative)
    {
        fs::path full = root_ / fs::path(relative);
        std::error_code ec;
        fs::create_directories(full, ec);
        if (ec)
            throw std::runtime_error("cannot create " + full.string() + ": " + ec.message());
        return full;
    }

    // A file whose blocks are allocated: its allocated size is `bytes` rounded up to blocks.
    fs::path allocated(const std::string& relative, std::int64_t bytes)
    {
        fs::path full = root_ / fs::path(relative);
        // The parent folders are made first so that O_CREAT can succeed however deep the file
        // lies.
        folder(fs::path(relative).parent_path().native());
        int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + full.string());
        // Zero bytes leave an empty file with no blocks; posix_fallocate returns an error number
        // instead of setting errno, hence the comparison with 0.
        if (bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot allocate " + full.string());
        }
        ::close(fd);
        // The requested figure is summed, not the blocks the file system rounded it up to.
        total_ += bytes;
        return full;
    }

    // A folder (`within`) that takes `total` bytes on the disk as du counts it: the file
    // `relative` below it holds what the blocks of the folders on its way leave.
    fs::path allocatedTotal(const std::string& within, const std::string& relative, std::int64_t total)
    {
        // Example: within "…/Drafts.mbox/Attachments", file "3/1/note.txt", total 1 MiB. The
        // folders 3/1, 3 and within itself are created and stat'ed; if each takes 4,096 bytes, the
        // file gets 1,048,576 − 12,288 = 1,036,288 bytes, so du shows the folder at 1 MiB.
        const fs::path file(relative);
        std::int64_t folders = 0;
        // Walks up the file's parents: "3/1", then "3", and stops at the empty path, so within
        // itself is counted separately below.
        for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            struct stat st;
            // this-> is needed because the loop variable named folder hides the member function.
            if (::lstat(this->folder((fs::path(within) / folder).native()).c_str(), &st) != 0)
                throw std::runtime_error("cannot read " + folder.string());
            // st_blocks counts 512-byte units.
            folders += std::int64_t(st.st_blocks) * 512;
        }
        struct stat st;
        if (::lstat(this->folder(within).c_str(), &st) != 0)
            throw std::runtime_error("cannot read " + within);
        folders += std::int64_t(st.st_blocks) * 512;
        return allocated((fs::path(within) / file).native(), total - folders);
    }

    fs::path text(const std::string& relative, const std::string& content, mode_t mode = 0644)
    {
        fs::path full = root_ / fs::path(relative);
        folder(fs::path(relative).parent_path().native());
        // The mode given to open is reduced by the umask; the fchmod below sets it exactly.
        int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (fd < 0)
            throw std::runtime_error("cannot create " + full.string());
        // A short write counts as failure; the descriptor is closed before the throw.
        bool ok = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
        ::fchmod(fd, mode);
        ::close(fd);
        if (!ok)
            throw std::runtime_error("cannot write " + full.string());
        return full;
    }

    fs::path plist(const std::string& relative, const QVariantMap& values, bool binary = false)
    {
        // Property lists are written as files through text(), in XML or binary form as the flag
        // asks.
        return text(relative, platform::serializePropertyList(values, binary));
    }

    // Only queued: writing into a folder later would reset its modification time, so dates wait
    // for applyDates.
    void date(const std::string& relative, Clock::time_point when) { dates_.emplace_back(root_ / fs::path(relative), when); }

    void applyDates() const
    {
        for (const auto& [path, when] : dates_) {
            // Access and modification times are both set to the same instant; AT_SYMLINK_NOFOLLOW
            // dates a symbolic link itself, not its target.
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
            struct timespec times[2];
            times[0].tv_sec = time_t(ns / 1000000000);
            times[0].tv_nsec = long(ns % 1000000000);
            times[1] = times[0];
            if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
                throw std::runtime_error("cannot date " + path.string());
        }
    }

    std::int64_t requestedBytes() const { return total_; }

private:
    fs::path root_;
    std::vector<std::pair<fs::path, Clock::time_point>> dates_;
    std::int64_t total_ = 0;
};

// Sizes sit on both sides of the 1 MiB threshold the comments name, and the dates below go on the
// bundle folders, not on their files.
void caches(Writer& home, Clock::time_point now)
{
    // Folders named by bundle identifiers, one per installed or running application.
    home.allocated("Library/Caches/com.example.editor/Cache.db", 6 * MiB);
    home.allocated("Library/Caches/com.example.editor/fsCachedData/3F2A", 2 * MiB);
    home.allocated("Library/Caches/com.example.mailclient/Cache.db", 12 * MiB);
    home.allocated("Library/Caches/com.example.cafeviewer/thumbnails/a.png", 3 * MiB);
    home.allocated("Library/Caches/com.example.gone/leftover.bin", 4 * MiB);  // app no longer installed
    home.allocated("Library/Caches/SomeTool/index", 2 * MiB);                 // no bundle identifier
    home.allocated("Library/Caches/com.example.tiny/small", 512 * KiB);      // below 1 MiB: not offered
    // allocatedTotal, not allocated, so the folder with its own blocks is exactly 1 MiB as du
    // counts it.
    home.allocatedTotal("Library/Caches/com.example.exact", "blob", 1 * MiB);  // exactly 1 MiB: not offered
    home.allocated("Library/Caches/com.apple.Safari/never-touch.db", 5 * MiB);
    home.allocated("Library/Caches/com.example.stale/.hidden-cache", 2 * MiB);  // hidden files count: they move with it
    home.allocated("Library/Caches/com.example.plugins/Renderer.bundle/Contents/blob", 2 * MiB);  // and package contents
    home.allocated("Library/Caches/Vid\xC3\xA9o Studio Cache/frames", 3 * MiB);
    home.allocated("Library/Caches/caf\xE9-bytes.cache/data", 2 * MiB);  // not UTF-8
    home.allocated("Library/Caches/stray.sqlite", 6 * MiB);                // a plain file: never offered
    home.allocated("Library/Caches/.hidden-folder/data", 2 * MiB);
    // Dated hours ago rather than days, for the most recently used caches.
    home.date("Library/Caches/com.example.mailclient", now - std::chrono::hours(3));
    home.date("Library/Caches/com.example.editor", now - std::chrono::hours(26));
}

void logs(Writer& home, Clock::time_point now)
{
    home.allocated("Library/Logs/JetBrains/IntelliJ/idea.log", 4 * MiB);
    home.allocated("Library/Logs/jetbrains-toolbox.log", 2 * MiB);
    home.allocated("Library/Logs/DiagnosticReports/Editor-2024.crash", 3 * MiB);
    home.allocated("Library/Logs/install.log", 1536 * KiB);
    home.allocated("Library/Logs/com.example.mailclient/sync.log", 5 * MiB);
    home.allocated("Library/Logs/r\xE9seau \xFF.log", 2 * MiB);  // not UTF-8
    home.allocated("Library/Logs/tiny.log", 10 * KiB);
    home.date("Library/Logs/install.log", daysAgo(now, 12));
}

// Each item becomes a file under Trash/files and an info file named after it plus ".trashinfo"
// under Trash/info, the layout of the freedesktop.org Trash.
void trash(Writer& home, Clock::time_point now)
{
    struct Item {
        std::string name;
        std::string origin;  // where it was when it was trashed, relative to home
        std::int64_t bytes;
    };
    // The two screenshots share one origin, as one path trashed twice under two names.
    const std::vector<Item> items{
        {"Old Presentation.key", "Documents/Old Presentation.key", 6 * MiB},
        {"\xC3\x9C" "bersicht 2023.pdf", "Documents/\xC3\x9C" "bersicht 2023.pdf", 2 * MiB},
        {"bad \xFF name.txt", "Desktop/bad \xFF name.txt", 1 * MiB},
        {"screenshot.png", "Desktop/screenshot.png", 3 * MiB},
        {"screenshot 2.png", "Desktop/screenshot.png", 3 * MiB},
    };
    // folder("") returns the home root itself, used to make the recorded origins absolute.
    const std::string home_ = home.folder("").native();
    for (const auto& item : items) {
        home.allocated(".local/share/Trash/files/" + item.name, item.bytes);
        // The origin is an absolute path below the demo home, normalised lexically, with a
        // deletion time three days back.
        home.text(".local/share/Trash/info/" + item.name + ".trashinfo",
                  platform::trashInfoText((fs::path(home_) / item.origin).lexically_normal().native(),
                                          daysAgo(now, 3)));
    }
    // A folder item: its files come first, then the single info file for the folder as a whole.
    home.allocated(".local/share/Trash/files/Old Project/src/main.c", 256 * KiB);
    home.allocated(".local/share/Trash/files/Old Project/build/app.o", 4 * MiB);
    home.text(".local/share/Trash/info/Old Project.trashinfo",
              platform::trashInfoText((fs::path(home_) / "Code/Old Project").lexically_normal().native(),
                                      daysAgo(now, 9)));
    ::chmod((fs::path(home_) / ".local/share/Trash").c_str(), 0700);
}

void mail(Writer& home, Clock::time_point now)
{
    // One account folder holds every mailbox; the dates below go on each Attachments folder, not
    // on the files.
    const std::string account = "Library/Mail/V10/6B1D2C44-0E7A-4F11-9C3B-2D5E8A7F1C90/";
    home.allocated(account + "INBOX.mbox/Attachments/1042/2/contract.pdf", 5 * MiB);
    home.allocated(account + "INBOX.mbox/Attachments/1043/1/photo.jpg", 3 * MiB);
    home.allocated(account + "Archive.mbox/Attachments/77/1/R\xC3\xA9sum\xC3\xA9.docx", 2 * MiB);
    home.allocated(account + "Sent.mbox/Attachments/12/1/slides.pdf", 4 * MiB);         // recent: kept
    home.allocatedTotal(account + "Drafts.mbox/Attachments", "3/1/note.txt", 1 * MiB);  // exactly 1 MiB: kept
    home.allocated(account + "Old Lists/attachments/Attachments/9/1/scan.tiff", 3 * MiB);  // found below "attachments"
    home.allocated(account + ".Hidden.mbox/Attachments/1/1/x.bin", 3 * MiB);            // hidden: never entered
    home.date(account + "INBOX.mbox/Attachments", daysAgo(now, 45));
    home.date(account + "Archive.mbox/Attachments", daysAgo(now, 120));
    home.date(account + "Sent.mbox/Attachments", daysAgo(now, 10));
    home.date(account + "Drafts.mbox/Attachments", daysAgo(now, 90));
    home.date(account + "Old Lists/attachments/Attachments", daysAgo(now, 31));
}

// No dates here: these entries keep the time they were written.
void developerTools(Writer& home)
{
    home.allocated("Library/Developer/Xcode/DerivedData/Editor-abcdefghijkl/Build/Products/Debug/Editor", 8 * MiB);
    home.allocated("Library/Developer/Xcode/DerivedData/Editor-abcdefghijkl/Index.noindex/DataStore/records", 6 * MiB);
    home.allocated("Library/Developer/Xcode/Archives/2024-05-02/Editor 02.05.24, 10.12.xcarchive/Products/app", 4 * MiB);
    home.allocated("Library/Developer/Xcode/iOS DeviceSupport/17.4 (21E219)/Symbols/dyld", 6 * MiB);
    home.allocated("Library/Developer/CoreSimulator/Caches/dyld/24E248/cache", 5 * MiB);
}

void browsers(Writer& home, Clock::time_point now)
{
    // Browser caches lie both under Library/Caches and under Application Support or a container,
    // so each location is represented.
    home.allocated("Library/Containers/com.apple.Safari/Data/Library/Caches/com.apple.Safari/WebKitCache/blob", 7 * MiB);
    home.allocated("Library/Caches/Google/Chrome/Default/Cache/Cache_Data/data_1", 12 * MiB);
    home.allocated("Library/Application Support/Google/Chrome/Default/Cache/Cache_Data/data_0", 9 * MiB);
    home.allocated("Library/Caches/Firefox/Profiles/x7k2.default-release/cache2/entries/A1", 11 * MiB);
    home.allocated("Library/Caches/Microsoft Edge/Default/Cache/data", 2 * MB);
    home.allocated("Library/Application Support/BraveSoftware/Brave-Browser/Default/Cache/data", 4 * MiB);
    // 900,000 bytes lies below the decimal threshold of 1,000,000 the comment names.
    home.allocated("Library/Caches/Arc/tiny", 900 * 1000);  // below 1,000,000 bytes: not offered
    home.date("Library/Caches/Google/Chrome", now - std::chrono::hours(1));
}

void downloads(Writer& home, Clock::time_point now)
{
    home.allocated("Downloads/Big Installer 4.2.dmg", 100 * MB);  // exactly the threshold: offered
    home.allocated("Downloads/Old Dataset/part-1.csv", 50 * MB);
    home.allocated("Downloads/Old Dataset/part-2.csv", 50 * MB);
    home.allocated("Downloads/fresh video.mp4", 100 * MB);  // large but recent: kept
    home.allocated("Downloads/Rechnung M\xE4rz.pdf", 2 * MiB);  // old but small; not UTF-8
    home.allocated("Downloads/.partial.crdownload", 4 * MiB);
    home.date("Downloads/Big Installer 4.2.dmg", daysAgo(now, 45));
    // The folder is dated a day after its files, so the folder and the files inside it carry
    // different ages.
    home.date("Downloads/Old Dataset", daysAgo(now, 60));
    home.date("Downloads/Old Dataset/part-1.csv", daysAgo(now, 61));
    home.date("Downloads/Old Dataset/part-2.csv", daysAgo(now, 61));
    home.date("Downloads/fresh video.mp4", daysAgo(now, 5));
    home.date("Downloads/Rechnung M\xE4rz.pdf", daysAgo(now, 200));
}

// One application bundle to write: its folder, its Info.plist values and form, each localisation
// with the bytes its folder takes, its executable size and whether it carries a store receipt.
struct Bundle {
    std::string folder;  // relative to its root
    QVariantMap info;
    bool binary;
    std::vector<std::pair<std::string, std::int64_t>> localisations;  // name.lproj and what it takes, as du counts it
    std::int64_t executableBytes;
    bool appStore = false;
};

// Writes Contents/Info.plist, the executable under Contents/MacOS named by CFBundleExecutable, an
// icon, each .lproj folder sized by allocatedTotal, and a receipt file only for store bundles.
void bundle(Writer& root, const Bundle& b)
{
    const std::string contents = b.folder + "/Contents/";
    root.plist(contents + "Info.plist", b.info, b.binary);
    const auto executable = b.info.value("CFBundleExecutable").toString().toStdString();
    root.allocated(contents + "MacOS/" + executable, b.executableBytes);
    ::chmod((root.folder(contents + "MacOS") / executable).c_str(), 0755);
    root.allocated(contents + "Resources/AppIcon.icns", 256 * KiB);
    for (const auto& [name, bytes] : b.localisations)
        root.allocatedTotal(contents + "Resources/" + name + ".lproj", "Localizable.strings", bytes);
    if (b.appStore)
        root.text(contents + "_MASReceipt/receipt", "receipt");
}

void applications(Writer& root, Writer& home)
{
    // Four bundles go under the system root and one under the home; plist forms, localisation sets
    // and sizes differ between them.
    bundle(root, {"Applications/Editor.app",
                  {{"CFBundleIdentifier", "com.example.editor"},
                   {"CFBundleName", "Editor"},
                   {"CFBundleExecutable", "Editor"},
                   {"CFBundleShortVersionString", "3.2.1"},
                   {"CFBundleVersion", "3210"},
                   {"SUFeedURL", "https://updates.example.com/editor/appcast.xml"}},
                  false,
                  {{"Base", 300 * KiB}, {"en", 700 * KiB}, {"de", 600 * KiB}, {"fr", 700 * KiB},
                   {"ja", 400 * KiB}, {"zh-Hans", 800 * KiB}, {"pt-BR", 500 * 1000}},
                  8 * MiB});
    bundle(root, {"Applications/Mail Client.app",
                  {{"CFBundleIdentifier", "com.example.mailclient"},
                   {"CFBundleDisplayName", "Mail Client"},
                   {"CFBundleExecutable", "MailClient"},
                   {"CFBundleShortVersionString", "1.8"},
                   {"CFBundleVersion", "180"}},
                  true,
                  {{"Base", 200 * KiB}, {"en", 600 * KiB}, {"fr", 1 * MiB}, {"es", 550 * KiB}, {"it", 480 * KiB}},
                  6 * MiB,
                  true});
    bundle(root, {"Applications/Caf\xC3\xA9 Viewer.app",
                  {{"CFBundleIdentifier", "com.example.cafeviewer"},
                   {"CFBundleName", QString::fromUtf8("Caf\xC3\xA9 Viewer")},
                   {"CFBundleExecutable", "CafeViewer"},
                   {"CFBundleShortVersionString", "0.9"}},
                  true,
                  {{"en", 100 * KiB}, {"ko", 900 * KiB}, {"nl", 499 * 1000}},
                  4 * MiB});
    bundle(root, {"Applications/Utilities/Disk Tool.app",
                  {{"CFBundleIdentifier", "com.example.disktool"},
                   {"CFBundleName", "Disk Tool"},
                   {"CFBundleExecutable", "DiskTool"},
                   {"CFBundleShortVersionString", "2.0"}},
                  false,
                  {{"en", 200 * KiB}, {"sv", 700 * KiB}},
                  6 * MiB});
    // The one bundle in the home's own Applications folder.
    bundle(home, {"Applications/Notes Lite.app",
                  {{"CFBundleIdentifier", "com.example.noteslite"},
                   {"CFBundleName", "Notes Lite"},
                   {"CFBundleExecutable", "NotesLite"},
                   {"CFBundleShortVersionString", "5.1"}},
                  true,
                  {{"en", 100 * KiB}, {"fi", 600 * KiB}},
                  3 * MiB});
    // A folder and a text file without bundles, next to the applications.
    root.folder("Applications/Not An App");  // a plain folder among the applications
    root.text("Applications/readme.txt", "Applications\n");
}

void supportFiles(Writer& home)
{
    home.allocated("Library/Application Support/com.example.editor/state.db", 2 * MiB);
    home.plist("Library/Preferences/com.example.editor.plist", {{"WindowWidth", 1200}, {"Theme", "dark"}}, true);
    home.allocated("Library/Application Support/com.example.gone/data.sqlite", 7 * MiB);  // orphaned
    home.plist("Library/Preferences/com.example.gone.plist", {{"LastRun", "2023-01-01"}});
    home.allocated("Library/Saved Application State/com.example.gone.savedState/windows.plist", 64 * KiB);
    home.allocated("Library/Containers/com.example.mailclient/Data/Library/mail.db", 3 * MiB);
}

void launchAgents(Writer& root, Writer& home)
{
    // Agents name their program either by Program or by ProgramArguments; one has a .disabled
    // suffix, one has no Label, and a plain text file sits among them.
    home.plist("Library/LaunchAgents/com.example.editor.helper.plist",
               {{"Label", "com.example.editor.helper"},
                {"Program", "/Applications/Editor.app/Contents/MacOS/Editor"},
                {"RunAtLoad", true}});
    home.plist("Library/LaunchAgents/com.example.updater.plist",
               {{"Label", "com.example.updater"},
                {"ProgramArguments", QVariantList{"/opt/updater/bin/check", "--quiet"}},
                {"RunAtLoad", true},
                {"StartInterval", 3600}},
               true);
    home.plist("Library/LaunchAgents/com.example.sync.plist.disabled",
               {{"ProgramArguments", QVariantList{"/usr/local/bin/sync-agent"}}});
    home.text("Library/LaunchAgents/notes.txt", "not a property list\n");
    // System-wide agents and daemons go under the root, not the home.
    root.plist("Library/LaunchAgents/com.example.mailclient.agent.plist",
               {{"Label", "com.example.mailclient.agent"},
                {"Program", "/Applications/Mail Client.app/Contents/MacOS/MailClient"},
                {"RunAtLoad", false}},
               true);
    root.plist("Library/LaunchDaemons/com.example.disktool.daemon.plist",
               {{"Label", "com.example.disktool.daemon"},
                {"ProgramArguments", QVariantList{"/Library/PrivilegedHelperTools/com.example.disktool.daemon"}},
                {"RunAtLoad", true}});
}

// Two text files with the same content in different folders, plus personal files with UTF-8 and
// non-UTF-8 names.
void personalFiles(Writer& home, Clock::time_point now)
{
    home.allocated("Documents/Reports/Annual Report 2023.pdf", 8 * MiB);
    home.text("Documents/Reports/summary.txt", "Figures for the year.\n");
    home.text("Documents/Copies/summary copy.txt", "Figures for the year.\n");
    home.allocated("Movies/Holiday \xC3\xA9t\xC3\xA9.mov", 10 * MiB);
    home.allocated("Desktop/Notes \xE9t\xE9.txt", 4 * KiB);  // not UTF-8
    home.date("Movies/Holiday \xC3\xA9t\xC3\xA9.mov", daysAgo(now, 400));
}

// True for a missing base, for any base with a marker whatever it says, and for an empty
// directory; a plain file or a folder holding anything else gives false. Errors while checking go
// to ec and count as false.
bool isEmptyOrDemo(const fs::path& base)
{
    std::error_code ec;
    if (!fs::exists(base, ec))
        return true;
    if (fs::exists(base / demoMarker, ec))
        return true;
    return fs::is_directory(base, ec) && fs::directory_iterator(base, ec) == fs::directory_iterator();
}

// Whether `base` holds a demo tree written to its end.
bool isWholeDemo(const fs::path& base)
{
    // Reads at most 4,096 bytes; a missing marker or one still saying writing is not whole.
    return platform::readFile(base / demoMarker, 4096) == demoMarkerWhole;
}

// Only computes the paths below base; nothing is created.
DemoTree treeAt(const fs::path& base)
{
    return {.base = base,
            .home = base / "home",
            .systemRoot = base / "root",
            .dataHome = base / "home/.local/share",
            .configHome = base / "home/.config",
            .cacheHome = base / "home/.cache"};
}

}  // namespace

// Only these four folders are replaced; every other field of the given environment is returned as
// it came.
platform::Environment environmentIn(const DemoTree& tree, platform::Environment environment)
{
    environment.home = tree.home;
    environment.systemRoot = tree.systemRoot;
    environment.dataHome = tree.dataHome;
    environment.configHome = tree.configHome;
    return environment;
}

DemoTree buildDemoTree(const fs::path& base, Clock::time_point now)
{
    if (!isEmptyOrDemo(base))
        throw std::runtime_error(base.string() + " holds other files; choose an empty or new folder");
    DemoTree tree = treeAt(base);
    Writer top(base);
    // Written before anything else: if a step throws, the marker stays writing, so isWholeDemo
    // fails and a later call rebuilds, and isEmptyOrDemo still accepts the folder.
    top.text(demoMarker, demoMarkerWriting);
    Writer home(tree.home);
    Writer root(tree.systemRoot);
    // Created empty; nothing below writes into them.
    home.folder(".config");
    root.folder("Volumes");

    caches(home, now);
    logs(home, now);
    trash(home, now);
    mail(home, now);
    developerTools(home);
    browsers(home, now);
    downloads(home, now);
    applications(root, home);
    supportFiles(home);
    launchAgents(root, home);
    personalFiles(home, now);

    // Dates go last, after every file in both roots exists, so no later write moves a folder's
    // date.
    home.applyDates();
    root.applyDates();
    // The sum of the figures requested through allocated(), home and root together; text files and
    // folder blocks are not in it.
    tree.allocatedBytes = home.requestedBytes() + root.requestedBytes();
    // Marked whole only once every write and date has succeeded.
    top.text(demoMarker, demoMarkerWhole);
    return tree;
}

DemoTree keepOrBuildDemoTree(const fs::path& base, Clock::time_point now)
{
    // A partial or missing demo is built again over what is there; files with the same names are
    // truncated and rewritten.
    if (!isWholeDemo(base))
        return buildDemoTree(base, now);
    DemoTree tree = treeAt(base);
    // kept tells the caller the existing tree was reused rather than written.
    tree.kept = true;
    return tree;
}

}  // namespace ormelin::demo
