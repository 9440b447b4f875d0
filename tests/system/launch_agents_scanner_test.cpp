#include <gtest/gtest.h>

#include "launch_agent_fixtures.h"
#include "support/fifo.h"
#include "support/test_environment.h"
#include "system/launch_agents_scanner.h"

#include <sys/stat.h>

namespace ormelin::system {
namespace {

using ormelin::test::Symlink;
using ormelin::test::TestEnvironment;
using ormelin::test::Text;
using Scope = LaunchAgentItem::Scope;
using test::agent;
using test::writeAgent;

QStringList labels(const std::vector<LaunchAgentItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.label;
    return out;
}

const LaunchAgentItem& byLabel(const std::vector<LaunchAgentItem>& items, const QString& label)
{
    return *std::find_if(items.begin(), items.end(), [&](const LaunchAgentItem& i) { return i.label == label; });
}

TEST(LaunchAgentsScanner, NoFoldersGiveNothing)
{
    TestEnvironment env;
    LaunchAgentsScanner scanner;
    EXPECT_EQ(scanner.stage(), "Launch Agents");
    EXPECT_TRUE(scanner.scan(env.environment()).empty());
}

TEST(LaunchAgentsScanner, ReadsTheThreeFoldersWithTheirScopes)
{
    TestEnvironment env;
    auto user = env.home() / "Library/LaunchAgents";
    auto path = writeAgent(user, "com.a.plist", agent("com.a", true, "/Applications/A.app/Contents/MacOS/A"));
    writeAgent(env.systemRoot() / "Library/LaunchAgents", "com.a.plist", agent("com.a", false), /*binary=*/true);
    writeAgent(env.systemRoot() / "Library/LaunchDaemons", "d.plist", agent("daemon", true, "/usr/libexec/d"));

    auto items = LaunchAgentsScanner().scan(env.environment());
    ASSERT_EQ(items.size(), 3u) << "the same label in two folders gives two items";
    EXPECT_EQ(items[0], (LaunchAgentItem{.label = QStringLiteral("com.a"),
                                         .plistURL = path,
                                         .programPath = QStringLiteral("/Applications/A.app/Contents/MacOS/A"),
                                         .runAtLoad = true,
                                         .scope = Scope::userAgent,
                                         .isSuspicious = false,
                                         .isDisabled = false}));
    EXPECT_EQ(items[1].scope, Scope::globalAgent);
    EXPECT_FALSE(items[1].runAtLoad);
    EXPECT_EQ(items[2].scope, Scope::globalDaemon);
}

TEST(LaunchAgentsScanner, ProgramPathAndLabelFallbacks)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    writeAgent(folder, "args.plist", {{"Label", "args"}, {"ProgramArguments", QVariantList{"/usr/local/bin/tool", "-x"}}});
    writeAgent(folder, "empty-args.plist", {{"Label", "empty-args"}, {"ProgramArguments", QVariantList{}}});
    writeAgent(folder, "mixed-args.plist", {{"Label", "mixed-args"}, {"ProgramArguments", QVariantList{"/usr/bin/a", 3}}});
    writeAgent(folder, "neither.plist", {{"Label", "neither"}});
    writeAgent(folder, "empty-program.plist", {{"Label", "empty-program"}, {"Program", ""}});
    writeAgent(folder, "number-program.plist",
               {{"Label", "number-program"}, {"Program", 7}, {"ProgramArguments", QVariantList{"/usr/sbin/x"}}});
    writeAgent(folder, "com.b.plist", {{"Program", "/usr/bin/b"}, {"Label", 12}});
    writeAgent(folder, "com.b.plist.disabled", {{"Program", "/usr/bin/b"}, {"RunAtLoad", "yes"}}, /*binary=*/true);

    auto items = LaunchAgentsScanner().scan(env.environment());
    EXPECT_EQ(byLabel(items, "args").programPath, QStringLiteral("/usr/local/bin/tool"));
    EXPECT_FALSE(byLabel(items, "args").isSuspicious);
    EXPECT_FALSE(byLabel(items, "args").runAtLoad) << "a missing RunAtLoad still lists the job";
    EXPECT_EQ(byLabel(items, "empty-args").programPath, std::nullopt);
    EXPECT_TRUE(byLabel(items, "empty-args").isSuspicious);
    EXPECT_EQ(byLabel(items, "mixed-args").programPath, std::nullopt);
    EXPECT_EQ(byLabel(items, "neither").programPath, std::nullopt);
    EXPECT_EQ(byLabel(items, "empty-program").programPath, QStringLiteral(""));
    EXPECT_TRUE(byLabel(items, "empty-program").isSuspicious);
    EXPECT_EQ(byLabel(items, "number-program").programPath, QStringLiteral("/usr/sbin/x"));
    EXPECT_FALSE(byLabel(items, "com.b").isDisabled);
    EXPECT_TRUE(byLabel(items, "com.b.plist").isDisabled);
    EXPECT_FALSE(byLabel(items, "com.b.plist").runAtLoad);
}

TEST(LaunchAgentsScanner, WhichFilesCount)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    writeAgent(folder, "readme.txt", agent("readme", true));
    writeAgent(folder, "notes.disabled", agent("notes", true));
    writeAgent(folder, "X.PLIST", agent("upper", true));
    writeAgent(folder, "x.plist.DISABLED", agent("upper-suffix", true));
    writeAgent(folder, ".hidden.plist", agent("hidden", true));
    ormelin::test::writeFixtureEntry(folder, {"broken.plist", Text{"bplist00\x01\x02"}});
    ormelin::test::writeFixtureEntry(folder, {"string.plist", Text{"<plist><string>x</string></plist>"}});
    ormelin::test::writeFixtureEntry(folder, {"folder.plist", ormelin::test::Folder{}});
    EXPECT_EQ(labels(LaunchAgentsScanner().scan(env.environment())), (QStringList{"upper"}));
}

TEST(LaunchAgentsScanner, SuspiciousFirstThenByLowerCasedLabel)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    writeAgent(folder, "1.plist", agent("b", false, "/usr/bin/b"));
    writeAgent(folder, "2.plist", agent("A", false, "/opt/a"));
    writeAgent(folder, "3.plist", agent("c", false, "/tmp/c"));
    writeAgent(folder, "4.plist", agent("a", false, "/System/a"));
    EXPECT_EQ(labels(LaunchAgentsScanner().scan(env.environment())), (QStringList{"A", "c", "a", "b"}));
}

TEST(LaunchAgentsScanner, UnreadableFilesAndFoldersArePassedOver)
{
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    auto secret = writeAgent(folder, "secret.plist", agent("secret", true));
    writeAgent(folder, "open.plist", agent("open", true));
    auto daemons = env.systemRoot() / "Library/LaunchDaemons";
    writeAgent(daemons, "d.plist", agent("d", true));
    ::chmod(secret.c_str(), 0);
    ::chmod(daemons.c_str(), 0);
    EXPECT_EQ(labels(LaunchAgentsScanner().scan(env.environment())), (QStringList{"open"}));
    ::chmod(daemons.c_str(), 0755);
}

TEST(LaunchAgentsScanner, APropertyListThatIsAFifoIsPassedOverWithoutWaiting)
{
    TestEnvironment env;
    auto folder = env.home() / "Library/LaunchAgents";
    writeAgent(folder, "open.plist", agent("open", true));
    const auto fifo = ormelin::test::makeFifo(folder / "pipe.plist");
    auto scan = std::async(std::launch::async, [&] { return LaunchAgentsScanner().scan(env.environment()); });
    ASSERT_TRUE(ormelin::test::endsWithoutAWriter(scan, {fifo}));
    EXPECT_EQ(labels(scan.get()), (QStringList{"open"}));
}

TEST(LaunchAgentsScannerSuspicious, PrefixTable)
{
    const QString support = QStringLiteral("/Users/me/Library/Application Support");
    const std::pair<std::optional<QString>, bool> cases[] = {
        {std::nullopt, true},
        {QStringLiteral(""), true},
        {QStringLiteral("/opt/tool"), true},
        {QStringLiteral("/Users/me/Library/Caches/x"), true},
        {QStringLiteral("/Applications"), true},
        {QStringLiteral("/applications/X.app/x"), true},
        {QStringLiteral("/Users/me/Library/Application Support/Vendor/x"), false},
        {QStringLiteral("/Users/me/Library/Application SupportX/x"), true},
        {QStringLiteral("/Applications/X.app/x"), false},
        {QStringLiteral("/System/x"), false},
        {QStringLiteral("/usr/../opt/x"), false},
        {QStringLiteral("/Library/Apple/x"), false},
        {QStringLiteral("/Library/Developer/x"), false},
        {QStringLiteral("/Library/Other/x"), true},
    };
    for (const auto& [path, suspicious] : cases)
        EXPECT_EQ(LaunchAgentsScanner::isSuspiciousPath(path, support), suspicious) << path.value_or("<none>").toStdString();
}

std::string unit(const std::string& execStart, const std::string& install = "WantedBy=default.target\n")
{
    return "[Unit]\nDescription=x\n\n[Service]\nExecStart=" + execStart + "\n\n[Install]\n" + install;
}

TEST(LaunchAgentsScanner, SystemdServiceUnitsBesideThePropertyLists)
{
    TestEnvironment env;
    auto userUnits = env.home() / ".config/systemd/user";
    auto syncd = env.addHome({".config/systemd/user/syncd.service", Text{unit("%h/.local/bin/syncd --serve")}});
    env.addHome({".config/systemd/user/old.service.disabled", Text{unit("/usr/bin/old", "")}});
    env.addSystem({"etc/systemd/user/pipewire-helper.service", Text{unit("/usr/bin/pw-helper")}});
    auto daemon = env.addSystem({"etc/systemd/system/backup.service", Text{unit("/srv/backup/run.sh", "")}});
    auto vendor = env.addSystem({"lib/systemd/system/timesyncd.service", Text{unit("!!/lib/systemd/systemd-timesyncd")}});
    env.addSystem({"etc/systemd/system/dbus-org.freedesktop.timesync1.service", Symlink{vendor.native()}});
    writeAgent(env.home() / "Library/LaunchAgents", "com.a.plist", agent("com.a", true));

    auto items = LaunchAgentsScanner().scan(env.environment());
    EXPECT_EQ(labels(items), (QStringList{"backup.service", "com.a", "dbus-org.freedesktop.timesync1.service",
                                          "old.service", "pipewire-helper.service", "syncd.service"}));
    EXPECT_EQ(byLabel(items, "syncd.service"),
              (LaunchAgentItem{.label = QStringLiteral("syncd.service"),
                               .plistURL = syncd,
                               .programPath = QString::fromStdString(env.home().native() + "/.local/bin/syncd"),
                               .runAtLoad = true,
                               .scope = Scope::userAgent,
                               .isSuspicious = false,
                               .isDisabled = false,
                               .isSystemdUnit = true}));
    const auto& old = byLabel(items, "old.service");
    EXPECT_TRUE(old.isDisabled);
    EXPECT_FALSE(old.runAtLoad);
    EXPECT_EQ(old.plistURL, userUnits / "old.service.disabled");
    EXPECT_EQ(byLabel(items, "pipewire-helper.service").scope, Scope::globalAgent);
    EXPECT_EQ(byLabel(items, "backup.service").scope, Scope::globalDaemon);
    EXPECT_EQ(byLabel(items, "backup.service").plistURL, daemon);
    EXPECT_TRUE(byLabel(items, "backup.service").isSuspicious) << "/srv is no program folder";
    EXPECT_EQ(byLabel(items, "dbus-org.freedesktop.timesync1.service").programPath,
              QStringLiteral("/lib/systemd/systemd-timesyncd"));
    EXPECT_FALSE(byLabel(items, "com.a").isSystemdUnit);

    EXPECT_EQ(byLabel(items, "syncd.service").changeTakesEffect(), LaunchAgentItem::ChangeTakesEffect::nextLogin);
    EXPECT_EQ(byLabel(items, "pipewire-helper.service").changeTakesEffect(),
              LaunchAgentItem::ChangeTakesEffect::nextLogin);
    EXPECT_EQ(byLabel(items, "backup.service").changeTakesEffect(), LaunchAgentItem::ChangeTakesEffect::nextBoot);
}

TEST(LaunchAgentsScanner, WhichUnitFilesCount)
{
    TestEnvironment env;
    auto folder = std::string("etc/systemd/system/");
    env.addSystem({folder + "good.service", Text{unit("/usr/sbin/good")}});
    env.addSystem({folder + "tick.timer", Text{"[Timer]\nOnCalendar=daily\n"}});                 // not a service
    env.addSystem({folder + "multi-user.target.wants/good.service", Symlink{"../good.service"}});  // a folder
    env.addSystem({folder + "good.service.d/override.conf", Text{"[Service]\nNice=5\n"}});
    env.addSystem({folder + "masked.service", Symlink{"/dev/null"}});                            // masked: no job
    env.addSystem({folder + "dangling.service", Symlink{"/nowhere.service"}});
    env.addSystem({folder + "empty.service", Text{""}});
    env.addSystem({folder + "binary.service", Text{std::string("\x7f" "ELF\0\0\x02", 8)}});
    env.addSystem({folder + "words.service", Text{"no sections at all\n"}});
    env.addSystem({folder + ".hidden.service", Text{unit("/usr/sbin/hidden")}});
    env.addSystem({folder + "UPPER.SERVICE", Text{unit("/usr/sbin/upper")}});                    // systemd's names are exact
    env.addSystem({folder + "noexec.service", Text{"[Service]\nType=oneshot\n"}});
    env.addSystem({folder + ".service", Text{unit("/usr/sbin/nameless")}});

    auto items = LaunchAgentsScanner().scan(env.environment());
    EXPECT_EQ(labels(items), (QStringList{"noexec.service", "good.service"}));
    EXPECT_EQ(items[0].programPath, std::nullopt);
    EXPECT_TRUE(items[0].isSuspicious) << "no program: suspicious, as for a property list";
}

TEST(LaunchAgentsScanner, AnUnreadableUnitIsPassedOver)
{
    if (!ormelin::test::permissionsEnforced())
        GTEST_SKIP() << "permissions are not enforced for this user";
    TestEnvironment env;
    auto locked = env.addHome({".config/systemd/user/locked.service", Text{unit("/usr/bin/a")}});
    env.addHome({".config/systemd/user/open.service", Text{unit("/usr/bin/b")}});
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(labels(LaunchAgentsScanner().scan(env.environment())), (QStringList{"open.service"}));
    ::chmod(locked.c_str(), 0644);
}

TEST(LaunchAgentsScannerSuspicious, LinuxProgramFoldersAreTrustedForUnits)
{
    const QString support = QStringLiteral("/home/me/Library/Application Support");
    const auto programFolders = LaunchAgentsScanner::linuxProgramFolders(QStringLiteral("/home/me"));
    const std::pair<const char*, bool> cases[] = {
        {"/usr/local/bin/x", false},
        {"/opt/vendor/bin/x", false},
        {"/snap/bin/x", false},
        {"/var/lib/flatpak/exports/bin/x", false},
        {"/bin/sh", false},
        {"/sbin/x", false},
        {"/lib/systemd/x", false},
        {"/home/me/.local/bin/x", false},
        {"/home/me/.local/share/x", true},
        {"/home/me/bin/x", true},
        {"/home/other/.local/bin/x", true},
        {"/tmp/x", true},
        {"/var/lib/other/x", true},
        {"/optx/x", true},
        {"x", true},
        {"", true},
    };
    for (const auto& [path, suspicious] : cases)
        EXPECT_EQ(LaunchAgentsScanner::isSuspiciousPath(QString::fromUtf8(path), support, programFolders), suspicious) << path;
}

TEST(LaunchAgentScope, RawValues)
{
    for (auto scope : {Scope::userAgent, Scope::globalAgent, Scope::globalDaemon})
        EXPECT_EQ(LaunchAgentItem::scopeFromRawValue(LaunchAgentItem::rawValue(scope)), scope);
    EXPECT_EQ(LaunchAgentItem::scopeFromRawValue(u"useragent"), std::nullopt);
}

}  // namespace
}  // namespace ormelin::system
