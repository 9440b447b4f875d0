/*
 * Tests LoginItemsScanner against a throwaway TestEnvironment. Each test writes launch agent
 * plists, XDG autostart desktop entries, or this application's own login item registration into
 * the fake home and system roots, then runs scan and compares the LoginItem list it returns. Every
 * scan shown yields one app item for the configured application, whose isEnabled follows the
 * MainAppLoginItem registration. Agents and autostart entries are listed alongside it, ordered by
 * lower-cased name. The helpers build the application description with optional name fields and
 * reduce a result to its names, so that order can be checked.
 */
#include <gtest/gtest.h>

#include "launch_agent_fixtures.h"
#include "platform/main_app_login_item.h"
#include "support/fake_program.h"
#include "support/test_environment.h"
#include "system/login_items_scanner.h"

#include <sys/stat.h>

namespace ormelin::system {
namespace {

using ormelin::test::TestEnvironment;
using ormelin::test::Text;
using test::agent;
using test::writeAgent;

// This application's login item, registered for a program that is there.
void registerOwnItem(const TestEnvironment& env)
{
    // The login item must point at a file that exists, so a fake program that just exits 0 is
    // written under base/opt/Ormelin first.
    const auto program = ormelin::test::writeFakeProgram(env.base() / "opt/Ormelin", "ormelin", "exit 0");
    // A scan reads this registration back to decide whether the application item is enabled.
    platform::MainAppLoginItem(env.environment()).registerItem(program, "Ormelin");
}

// The defaults are no display name and bundle name "Ormelin". Tests pass nullopt explicitly to
// walk the name fallbacks.
LoginItemsScanner::Application application(std::optional<QString> displayName = std::nullopt,
                                           std::optional<QString> bundleName = QStringLiteral("Ormelin"))
{
    // bundlePath becomes the application item's source, as the first test expects.
    return {.bundleIdentifier = QStringLiteral("com.drune.ormelin"),
            .displayName = displayName,
            .bundleName = bundleName,
            .bundlePath = "/opt/Ormelin"};
}

// Keeps scan order, so one list comparison checks both which items appear and how they are sorted.
QStringList names(const std::vector<LoginItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.name;
    return out;
}

// With no LaunchAgents folder at all, the scan still returns the application item, disabled
// because nothing is registered yet.
TEST(LoginItemsScanner, WithoutLaunchAgentsOnlyTheApplication)
{
    TestEnvironment env;
    LoginItemsScanner scanner(QStringLiteral("Login Items"), application());
    EXPECT_EQ(scanner.stage(), "Login Items");
    auto items = scanner.scan(env.environment());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (LoginItem{.id = QStringLiteral("com.drune.ormelin"),
                                   .name = QStringLiteral("Ormelin"),
                                   .kind = LoginItem::Kind::app,
                                   .isEnabled = false,
                                   .source = std::filesystem::path("/opt/Ormelin")}));

    // The same scanner is reused across register and unregister, so isEnabled must come from each
    // scan call and not from construction.
    registerOwnItem(env);
    EXPECT_TRUE(scanner.scan(env.environment())[0].isEnabled);
    platform::MainAppLoginItem(env.environment()).unregisterItem();
    EXPECT_FALSE(scanner.scan(env.environment())[0].isEnabled);
}

// The name falls back from displayName to bundleName to "Ormelin" when both are absent.
TEST(LoginItemsScanner, ApplicationNameFallbacks)
{
    TestEnvironment env;
    EXPECT_EQ(LoginItemsScanner({}, application(QStringLiteral("Display"))).scan(env.environment())[0].name, "Display");
    EXPECT_EQ(LoginItemsScanner({}, application(std::nullopt, QStringLiteral("X"))).scan(env.environment())[0].name, "X");
    EXPECT_EQ(LoginItemsScanner({}, application(std::nullopt, std::nullopt)).scan(env.environment())[0].name, "Ormelin");
    // Clearing the bundle identifier still yields the id "com.drune.ormelin".
    auto noId = application();
    noId.bundleIdentifier.clear();
    EXPECT_EQ(LoginItemsScanner({}, noId).scan(env.environment())[0].id, "com.drune.ormelin");
}

TEST(LoginItemsScanner, ListsUserAgentsThatRunAtLoad)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    // Written as a binary plist, so both plist encodings are covered.
    auto enabled = writeAgent(folder, "com.a.b.plist", agent("com.a.b", true), /*binary=*/true);
    auto disabledTwin = writeAgent(folder, "com.c.plist.disabled", agent("com.c", true));
    writeAgent(folder, "com.false.plist", agent("com.false", false));
    writeAgent(folder, "com.missing.plist", {{"Label", "com.missing"}});
    writeAgent(folder, "com.string.plist", {{"Label", "com.string"}, {"RunAtLoad", "true"}});
    writeAgent(folder, "zz.plist", agent("com.a.b", true));                 // same label: the first stays
    writeAgent(folder, "own.plist", agent("com.drune.ormelin", true));     // the application's id
    writeAgent(folder, "COM.Q.PLIST", {{"RunAtLoad", true}});              // no label: the file name
    writeAgent(folder, "x.PLIST.DISABLED", agent("x.upper", true));        // not the exact suffix
    writeAgent(folder, ".hidden.plist", agent("hidden", true));
    writeAgent(folder, "notes.disabled", agent("notes", true));            // a dictionary after all
    writeAgent(folder, "readme.txt", agent("readme", true));
    ormelin::test::writeFixtureEntry(folder, {"broken.plist", Text{"<?xml version=\"1.0\"?><plist><dict><key>"}});
    ormelin::test::writeFixtureEntry(folder, {"array.plist", Text{"<plist><array/></plist>"}});

    // Only com.a.b, com.c, COM.Q and notes appear as agents. RunAtLoad false, missing, or given as
    // the string "true" excludes an agent, and so do hidden files, other suffixes, a broken plist,
    // an array root, and a duplicate label. "COM.Q.PLIST" shows an upper-case .plist suffix is
    // accepted and stripped to form the name.
    auto items = LoginItemsScanner({}, application()).scan(env.environment());
    EXPECT_EQ(names(items), (QStringList{"com.a.b", "com.c", "COM.Q", "notes", "Ormelin"}));

    // Looks an item up by id, for checks on single fields.
    auto find = [&items](const QString& id) { return *std::find_if(items.begin(), items.end(), [&](auto& i) { return i.id == id; }); };
    EXPECT_EQ(find("com.a.b"), (LoginItem{.id = QStringLiteral("com.a.b"),
                                          .name = QStringLiteral("com.a.b"),
                                          .kind = LoginItem::Kind::launchAgent,
                                          .isEnabled = true,
                                          .source = enabled}));
    // A ".plist.disabled" file is still listed, but as a disabled item whose source is that
    // disabled file.
    EXPECT_FALSE(find("com.c").isEnabled);
    EXPECT_EQ(find("com.c").source, disabledTwin);
    // own.plist carries the application's id, and the item with that id stays the app kind, so the
    // agent does not add a second item.
    EXPECT_EQ(find("com.drune.ormelin").kind, LoginItem::Kind::app);
}

// Labels differing only in case, plus the application named "zed", are expected in the order
// Alpha, alpha2, beta, zed.
TEST(LoginItemsScanner, SortsByLowerCasedName)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    for (auto label : {"beta", "Alpha", "alpha2"})
        writeAgent(folder, std::string(label) + ".plist", agent(label, true));
    auto items = LoginItemsScanner({}, application(QStringLiteral("zed"))).scan(env.environment());
    EXPECT_EQ(names(items), (QStringList{"Alpha", "alpha2", "beta", "zed"}));
}

TEST(LoginItemsScanner, ListsTheDesktopSessionsAutostartEntries)
{
    TestEnvironment env;
    // Marks the session as GNOME, which decides whether OnlyShowIn entries count as enabled.
    env.setCurrentDesktops({"GNOME"});
    env.addSystem({"etc/xdg/autostart/org.example.Tracker.desktop",
                   Text{"[Desktop Entry]\nType=Application\nName=Tracker\nExec=/usr/libexec/tracker --start\n"}});
    // The user's sync.desktop shares its file name with a system entry and sets Hidden=true. The
    // test expects one disabled "Sync" item sourced from the user file, and no "Vendor Sync".
    auto userSync = env.addHome({".config/autostart/sync.desktop",
                                 Text{"[Desktop Entry]\nType=Application\nName=Sync\nExec=sync\nHidden=true\n"}});
    env.addSystem({"etc/xdg/autostart/sync.desktop", Text{"[Desktop Entry]\nType=Application\nName=Vendor Sync\nExec=sync\n"}});
    // Meant only for KDE, so on GNOME it is listed but disabled.
    env.addSystem({"etc/xdg/autostart/kde-only.desktop",
                   Text{"[Desktop Entry]\nType=Application\nName=krunner\nExec=krunner\nOnlyShowIn=KDE;\n"}});
    // Has no [Desktop Entry] group, so no item is expected from it.
    env.addSystem({"etc/xdg/autostart/broken.desktop", Text{"not an entry\n"}});
    // This application's own entry is its application item, not a second one.
    registerOwnItem(env);
    writeAgent(env.home() / "Library/LaunchAgents", "com.a.plist", agent("com.a", true));

    auto items = LoginItemsScanner({}, application()).scan(env.environment());
    // Autostart items use the file name without ".desktop" as id, the Name key as name, and Exec
    // as command.
    EXPECT_EQ(names(items), (QStringList{"com.a", "krunner", "Ormelin", "Sync", "Tracker"}));
    auto find = [&items](const QString& id) { return *std::find_if(items.begin(), items.end(), [&](auto& i) { return i.id == id; }); };
    EXPECT_EQ(find("org.example.Tracker"),
              (LoginItem{.id = QStringLiteral("org.example.Tracker"),
                         .name = QStringLiteral("Tracker"),
                         .kind = LoginItem::Kind::app,
                         .isEnabled = true,
                         .source = env.systemRoot() / "etc/xdg/autostart/org.example.Tracker.desktop",
                         .isAutostartEntry = true,
                         .command = QStringLiteral("/usr/libexec/tracker --start")}));
    EXPECT_FALSE(find("sync").isEnabled);
    EXPECT_EQ(find("sync").source, userSync);
    // Listed disabled rather than dropped, as the streamed message explains.
    EXPECT_FALSE(find("kde-only").isEnabled) << "meant for another desktop";
    EXPECT_TRUE(find("com.drune.ormelin").isEnabled);
    EXPECT_FALSE(find("com.drune.ormelin").isAutostartEntry);
    EXPECT_FALSE(find("com.a").isAutostartEntry);
}

TEST(LoginItemsScanner, AnUnreadableFolderOrFileIsPassedOver)
{
    // Without enforced permissions, chmod 0 would not hide anything, so the test cannot show its
    // point.
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    auto file = writeAgent(folder, "a.plist", agent("a", true));
    writeAgent(folder, "b.plist", agent("b", true));
    ::chmod(file.c_str(), 0);
    EXPECT_EQ(names(LoginItemsScanner({}, application()).scan(env.environment())), (QStringList{"b", "Ormelin"}));
    ::chmod(folder.c_str(), 0);
    EXPECT_EQ(names(LoginItemsScanner({}, application()).scan(env.environment())), (QStringList{"Ormelin"}));
    ::chmod(folder.c_str(), 0755);
}

// Each of the four kinds round-trips through its raw string. Parsing is case-sensitive, so "App"
// is rejected.
TEST(LoginItemKind, RawValues)
{
    for (auto kind : {LoginItem::Kind::app, LoginItem::Kind::launchAgent, LoginItem::Kind::helper, LoginItem::Kind::daemon})
        EXPECT_EQ(LoginItem::kindFromRawValue(LoginItem::rawValue(kind)), kind);
    EXPECT_EQ(LoginItem::rawValue(LoginItem::Kind::launchAgent), "launchAgent");
    EXPECT_EQ(LoginItem::kindFromRawValue(u"App"), std::nullopt);
}

}  // namespace
}  // namespace ormelin::system
