// Showing an item in the desktop's file manager: URLs built from a path's bytes, the
// FileManager1 service on a private session bus, and the fall-back to the parent folder.
#include "platform/file_manager.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>

#include <optional>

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

struct Outcome {
    std::optional<RevealRoute> route;
    std::vector<std::string> opened;
};

RevealOptions recording(Outcome& outcome, std::optional<QDBusConnection> bus, bool openerWorks = true)
{
    RevealOptions options;
    options.bus = std::move(bus);
    options.openFolder = [&outcome, openerWorks](const std::string& url) {
        outcome.opened.push_back(url);
        return openerWorks;
    };
    return options;
}

void reveal(const std::filesystem::path& item, RevealOptions options, Outcome& outcome)
{
    revealInFileManager(item, std::move(options), [&](RevealRoute route) { outcome.route = route; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.route.has_value(); }, 10'000));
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

    Outcome outcome;
    reveal("/home/u/Photos/caf\xe9 1.jpg", recording(outcome, bus.connect(QStringLiteral("test-client"))), outcome);
    EXPECT_EQ(outcome.route, RevealRoute::fileManager);
    EXPECT_EQ(manager.shown, QStringList{"file:///home/u/Photos/caf%E9%201.jpg"});
    EXPECT_TRUE(outcome.opened.empty());
}

TEST(RevealInFileManager, OpensTheParentFolderWhenNoFileManagerAnswers)
{
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not available";
    Outcome outcome;
    reveal("/home/u/Downloads/setup file.dmg", recording(outcome, bus.connect(QStringLiteral("test-client"))), outcome);
    EXPECT_EQ(outcome.route, RevealRoute::parentFolder);
    EXPECT_EQ(outcome.opened, std::vector<std::string>{"file:///home/u/Downloads"});
}

TEST(RevealInFileManager, FallsBackWithoutABusAndSaysWhenNothingOpens)
{
    struct Case {
        const char* what;
        bool openerWorks;
        RevealRoute route;
    };
    for (const auto& c : std::vector<Case>{{"the folder opens", true, RevealRoute::parentFolder},
                                           {"nothing can open it", false, RevealRoute::none}}) {
        SCOPED_TRACE(c.what);
        Outcome outcome;
        // A connection that never reached a bus.
        reveal("/srv/data/a.bin",
               recording(outcome, QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("no-bus")),
                         c.openerWorks),
               outcome);
        EXPECT_EQ(outcome.route, c.route);
        EXPECT_EQ(outcome.opened, std::vector<std::string>{"file:///srv/data"});
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

}  // namespace
}  // namespace ormelin::platform

#include "file_manager_test.moc"
