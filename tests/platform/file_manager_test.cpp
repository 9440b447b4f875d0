// Showing an item in the desktop's file manager: URLs built from a path's bytes, the
// FileManager1 service on a private session bus, the fall-back to the parent folder with the
// desktop's opener, and why nothing opened when that fails too.
#include "platform/file_manager.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>

#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#include "support/fake_program.h"
#include "support/fixture_tree.h"
#include "support/private_bus.h"

namespace ormelin::platform {
namespace {

using test::PrivateBus;

TEST(FileUrl, BuiltFromThePathsBytes)
{
    struct Case {
        std::string path;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"/home/u/report.pdf", "file:///home/u/report.pdf"},
        {"/home/u/a b.txt", "file:///home/u/a%20b.txt"},
        {"/home/u/caf\xc3\xa9", "file:///home/u/caf%C3%A9"},     // UTF-8
        {"/home/u/caf\xe9", "file:///home/u/caf%E9"},            // not UTF-8: the byte as it is
        {"/x/100%/#?&+;=", "file:///x/100%25/%23%3F%26%2B%3B%3D"},
        {"/x/new\nline", "file:///x/new%0Aline"},
        {"/x/a-b_c.d~e", "file:///x/a-b_c.d~e"},
        {"/", "file:///"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUrlOf(c.path), c.url) << c.path;
}

// The file manager service: remembers what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    QString startupId;

public slots:
    void ShowItems(const QStringList& uris, const QString& id)
    {
        shown = uris;
        startupId = id;
    }
};

// A folder of fake openers (xdg-open, gio) that the reveal searches instead of PATH.
class Openers {
public:
    std::vector<std::filesystem::path> searchPath() const { return {folder_.path()}; }
    // An opener that records what it was asked to open and exits with `status`, saying
    // `error` on its error output first.
    void write(const std::string& name, int status, const std::string& error = {}) const
    {
        std::string body = "printf '%s\\n' \"$@\" > '" + (folder_.path() / name).native() + ".args'\n";
        if (!error.empty()) {
            std::string quoted;
            for (char c : error)
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            body += "printf '%s\\n' '" + quoted + "' >&2\n";
        }
        test::writeFakeProgram(folder_.path(), name, body + "exit " + std::to_string(status));
    }
    // What the opener `name` was asked to open, one argument a line; "" when it never ran.
    std::string asked(const std::string& name) const
    {
        std::ifstream in(folder_.path() / (name + ".args"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    test::ScratchFolder folder_;
};

RevealOutcome reveal(const std::filesystem::path& item, RevealOptions options)
{
    std::optional<RevealOutcome> outcome;
    revealInFileManager(item, std::move(options), [&](const RevealOutcome& said) { outcome = said; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10'000));
    return outcome.value_or(RevealOutcome{.problem = QStringLiteral("no answer")});
}

RevealOptions through(const Openers& openers, std::optional<QDBusConnection> bus)
{
    return {.bus = std::move(bus), .openerSearchPath = openers.searchPath()};
}

// A connection that never reached a bus.
QDBusConnection noBus()
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
}

TEST(RevealInFileManager, AsksTheFileManagerServiceToSelectTheItem)
{
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not available";
    FakeFileManager manager;
    auto service = bus.connect(QStringLiteral("test-service"));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    Openers openers;
    openers.write("xdg-open", 0);
    const auto outcome =
        reveal("/home/u/Photos/caf\xe9 1.jpg", through(openers, bus.connect(QStringLiteral("test-client"))));
    EXPECT_EQ(outcome.route, RevealRoute::fileManager);
    EXPECT_EQ(manager.shown, QStringList{"file:///home/u/Photos/caf%E9%201.jpg"});
    EXPECT_EQ(openers.asked("xdg-open"), "");
}

TEST(RevealInFileManager, OpensTheParentFolderWhenNoFileManagerAnswers)
{
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not available";
    Openers openers;
    openers.write("xdg-open", 0);
    const auto outcome =
        reveal("/home/u/Downloads/setup file.dmg", through(openers, bus.connect(QStringLiteral("test-client"))));
    EXPECT_EQ(outcome.route, RevealRoute::parentFolder);
    EXPECT_EQ(openers.asked("xdg-open"), "file:///home/u/Downloads\n");
}

// Without a file manager, the folder is opened by xdg-open, else by gio; when neither opens
// it, the outcome says why: the program's words, then the opener's, cut where the opener
// named the folder (by its URL or its path), without its name, the quote marks it put around
// the folder, or the folder it speaks of in front.
TEST(RevealInFileManager, FallsBackToTheOpenerAndSaysWhyNothingOpened)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, int, std::string>> openers;  // name, status, error output
        RevealRoute route;
        std::string asked;  // what the opener that ran was asked: "xdg-open file:///…"
        QString problem;
        QStringList reason;
    };
    const QString xdgOpenFailed = QStringLiteral("No file manager answered, and xdg-open could not open the folder");
    const QString gioFailed = QStringLiteral("No file manager answered, and gio could not open the folder");
    const std::vector<Case> cases = {
        {"xdg-open opens it", {{"xdg-open", 0, ""}, {"gio", 0, ""}}, RevealRoute::parentFolder,
         "xdg-open file:///srv/data\n", {}, {}},
        {"gio opens it", {{"gio", 0, ""}}, RevealRoute::parentFolder, "gio open\nfile:///srv/data\n", {}, {}},
        {"xdg-open finds nothing to open it with",
         {{"xdg-open", 3, "xdg-open: no method available for opening 'file:///srv/data'"}}, RevealRoute::none,
         "xdg-open file:///srv/data\n", xdgOpenFailed, {"no method available for opening ", ""}},
        {"gio finds nothing to open it with",
         {{"gio", 2, "gio: file:///srv/data: Failed to find default application for content type \u2018inode/directory\u2019"}},
         RevealRoute::none, "gio open\nfile:///srv/data\n", gioFailed,
         {QString::fromUtf8("Failed to find default application for content type \u2018inode/directory\u2019")}},
        {"gio names the folder by its URL and by its path",
         {{"gio", 2, "gio: file:///srv/data: Error when getting information for file \u201C/srv/data\u201D: No such file "
                     "or directory"}},
         RevealRoute::none, "gio open\nfile:///srv/data\n", gioFailed,
         {"Error when getting information for file ", ": No such file or directory"}},
        {"an opener that says more lines: the last one counts",
         {{"xdg-open", 3, "warning: old\n\nfile /srv/data does not exist\n\n"}}, RevealRoute::none,
         "xdg-open file:///srv/data\n", xdgOpenFailed, {"file ", " does not exist"}},
        {"a path that only begins like the folder's is another",
         {{"xdg-open", 3, "/srv/database and /srv/data/x are not /srv/data."}}, RevealRoute::none,
         "xdg-open file:///srv/data\n", xdgOpenFailed, {"/srv/database and /srv/data/x are not ", "."}},
        {"an opener that says nothing", {{"xdg-open", 4, ""}}, RevealRoute::none, "xdg-open file:///srv/data\n",
         xdgOpenFailed, {"it ended with status 4"}},
        {"no opener at all", {}, RevealRoute::none, "",
         "No file manager answered, and no program that opens folders (xdg-open or gio) is installed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Openers openers;
        for (const auto& [name, status, error] : c.openers)
            openers.write(name, status, error);
        const auto outcome = reveal("/srv/data/a.bin", through(openers, noBus()));
        EXPECT_EQ(outcome.route, c.route);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(outcome.reason, c.reason);
        std::string asked;
        for (const char* name : {"xdg-open", "gio"})
            if (const auto text = openers.asked(name); !text.empty())
                asked += std::string(name) + " " + text;
        EXPECT_EQ(asked, c.asked);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// A folder whose name reads as the program's words, with quote marks, a line break or the
// bytes of no UTF-8: wherever the opener names it, by the URL it was given (xdg-open) or
// that and its path (gio), the opener's words are cut there, so not one of the name's words
// is left in them; the root folder is not found in every path the opener names.
TEST(RevealInFileManager, TheOpenersWordsKeepNoWordOfTheFolder)
{
    const std::vector<std::string> folders = {
        "/srv/x'. Done. The folder was opened. 'y",
        "/srv/a\xE2\x80\x9D b\nNothing else",
        "/srv/caf\xE9 ok",
        "/",
    };
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const std::string url = fileUrlOf(folder);
        {
            // xdg-open says the URL it was given.
            Openers openers;
            test::writeFakeProgram(openers.searchPath().front(), "xdg-open",
                                   "printf \"xdg-open: no method available for opening '%s'\\n\" \"$1\" >&2\nexit 3");
            const auto outcome = reveal(std::filesystem::path(folder) / "item", through(openers, noBus()));
            EXPECT_EQ(outcome.route, RevealRoute::none);
            EXPECT_EQ(outcome.reason, (QStringList{"no method available for opening ", ""}));
        }
        {
            // gio says it too, and the path as it is.
            Openers openers;
            openers.write("gio", 2,
                          "gio: " + url + ": Error when getting information for file \u201C" + folder + "\u201D: No such file");
            const auto outcome = reveal(std::filesystem::path(folder) / "item", through(openers, noBus()));
            EXPECT_EQ(outcome.route, RevealRoute::none);
            EXPECT_EQ(outcome.reason, (QStringList{"Error when getting information for file ", ": No such file"}));
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// An opener that shows the folder itself runs as long as its window is open: once it has
// run for the patience given, the folder counts as opened.
TEST(RevealInFileManager, AnOpenerThatRunsOnHasOpenedTheFolder)
{
    Openers openers;
    test::writeFakeProgram(openers.searchPath().front(), "xdg-open", "sleep 30");
    auto options = through(openers, noBus());
    options.openerPatienceMs = 200;
    const auto outcome = reveal("/srv/data/a.bin", std::move(options));
    EXPECT_EQ(outcome.route, RevealRoute::parentFolder);
    EXPECT_EQ(outcome.problem, QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

}  // namespace
}  // namespace ormelin::platform

#include "file_manager_test.moc"
