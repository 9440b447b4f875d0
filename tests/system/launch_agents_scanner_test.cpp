/*
 * Tests LaunchAgentsScanner, which lists launchd jobs and systemd units as LaunchAgentItem values.
 * The jobs come from the user's LaunchAgents folder and the system's LaunchAgents and
 * LaunchDaemons folders. The tests lay out files in a TestEnvironment's home and system root with
 * the fixture helpers, run scan, and look items up with labels() and byLabel(). They fix which
 * files count, how the program path and label are found, which program paths are suspicious, the
 * order of the result, and that unreadable files, unreadable folders and FIFOs are passed over.
 */
#include <gtest/gtest.h>

#include "launch_agent_fixtures.h"
#include "support/fifo.h"
#include "support/systemd_fixture.h"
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
    // With none of the folders present, scan gives an empty list.
    EXPECT_TRUE(scanner.scan(env.environment()).empty());
}

TEST(LaunchAgentsScanner, ReadsTheThreeFoldersWithTheirScopes)
{
    TestEnvironment env;
    auto user = env.home() / "Library/LaunchAgents";
    auto path = writeAgent(user, "com.a.plist", agent("com.a", true, "/Applications/A.app/Contents/MacOS/A"));
    // The system copy is binary, so both plist formats are read, and its label duplicates the user
    // one.
    writeAgent(env.systemRoot() / "Library/LaunchAgents", "com.a.plist", agent("com.a", false), /*binary=*/true);
    writeAgent(env.systemRoot() / "Library/LaunchDaemons", "d.plist", agent("daemon", true, "/usr/libexec/d"));

    auto items = LaunchAgentsScanner().scan(env.environment());
    // Of the two com.a items, the user one comes first.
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
    // Without a Program string, the first element of ProgramArguments is the program, provided
    // every element is a string. An empty or mixed list, and a job with neither key, give no
    // program. An empty Program string is kept as it is, while a Program that is not a string
    // falls back to the arguments.
    writeAgent(folder, "args.plist", {{"Label", "args"}, {"ProgramArguments", QVariantList{"/usr/local/bin/tool", "-x"}}});
    writeAgent(folder, "empty-args.plist", {{"Label", "empty-args"}, {"ProgramArguments", QVariantList{}}});
    writeAgent(folder, "mixed-args.plist", {{"Label", "mixed-args"}, {"ProgramArguments", QVariantList{"/usr/bin/a", 3}}});
    writeAgent(folder, "neither.plist", {{"Label", "neither"}});
    writeAgent(folder, "empty-program.plist", {{"Label", "empty-program"}, {"Program", ""}});
    writeAgent(folder, "number-program.plist",
               {{"Label", "number-program"}, {"Program", 7}, {"ProgramArguments", QVariantList{"/usr/sbin/x"}}});
    // A Label that is not a string falls back to the file name without .plist, so this job is
    // listed as com.b.
    writeAgent(folder, "com.b.plist", {{"Program", "/usr/bin/b"}, {"Label", 12}});
    // Without a Label, the disabled file's name loses only .disabled, giving com.b.plist; a
    // RunAtLoad holding the string yes counts as false.
    writeAgent(folder, "com.b.plist.disabled", {{"Program", "/usr/bin/b"}, {"RunAtLoad", "yes"}}, /*binary=*/true);

    auto items = LaunchAgentsScanner().scan(env.environment());
    EXPECT_EQ(byLabel(items, "args").programPath, QStringLiteral("/usr/local/bin/tool"));
    EXPECT_FALSE(byLabel(items, "args").isSuspicious);
    EXPECT_FALSE(byLabel(items, "args").runAtLoad) << "a missing RunAtLoad still lists the job";
    EXPECT_EQ(byLabel(items, "empty-args").programPath, std::nullopt);
    // No program path at all is suspicious.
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
    // Of these, only X.PLIST is listed. The .plist extension matches in any case, while .disabled
    // must be lower case and follow .plist. Hidden files, property lists that do not parse, ones
    // whose root is not a dictionary, and folders are passed over.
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
    // /opt and /tmp are suspicious while /usr/bin and /System are trusted, so A and c lead, and
    // each group is sorted by lowercased label. A and a tie on that key and are split by
    // suspicion.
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
    // The scan runs on another thread, so a scan blocked opening the FIFO cannot hang the test
    // thread.
    auto scan = std::async(std::launch::async, [&] { return LaunchAgentsScanner().scan(env.environment()); });
    ASSERT_TRUE(ormelin::test::endsWithoutAWriter(scan, {fifo}));
    EXPECT_EQ(labels(scan.get()), (QStringList{"open"}));
}

TEST(LaunchAgentsScannerSuspicious, PrefixTable)
{
    const QString support = QStringLiteral("/Users/me/Library/Application Support");
    // Missing and empty paths are suspicious. Trusted prefixes match as text, on whole folder
    // names and with case, so /Applications alone, /applications/ and Application SupportX are
    // suspicious. /usr/../opt/x passes because .. is not resolved. Under /Library, only Apple and
    // Developer are trusted.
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

TEST(LaunchAgentsScanner, UnitsOfBothServiceManagersBesideThePropertyLists)
{
    TestEnvironment env;
    ormelin::test::SystemdMachine machine(env);
    writeAgent(env.home() / "Library/LaunchAgents", "com.a.plist", agent("com.a", true));

    auto items = LaunchAgentsScanner().scan(env.environment());
    // backup.service leads as the only suspicious item, and the rest, the property list included,
    // follow by lowercased label.
    EXPECT_EQ(labels(items),
              (QStringList{"backup.service", "apt-daily.timer", "com.a", "fstrim.timer", "getty@tty1.service",
                           "indexer.service", "local-only.service", "noisy.service", "pipewire.service",
                           "quiet.service", "ssh.service", "syncd.service", "tidy.service", "tidy.timer",
                           "timesyncd.service"}))
        << "the suspicious one first; each unit once, under its own name";
    // A user unit's item points plistURL at the unit file and takes its program from the unit,
    // here under ~/.local/bin, which is trusted.
    EXPECT_EQ(byLabel(items, "syncd.service"),
              (LaunchAgentItem{.label = QStringLiteral("syncd.service"),
                               .plistURL = machine.syncd,
                               .programPath = QString::fromStdString(env.home().native() + "/.local/bin/syncd"),
                               .runAtLoad = true,
                               .scope = Scope::userAgent,
                               .isSuspicious = false,
                               .isDisabled = false,
                               .isSystemdUnit = true}));
    struct Case {
        const char* label;
        Scope scope;
        bool disabled;
        bool masked;
        bool isStatic;
        bool suspicious;
    };
    const Case cases[] = {
        {"pipewire.service", Scope::globalAgent, false, false, false, false},
        {"indexer.service", Scope::userAgent, false, false, false, false},
        {"noisy.service", Scope::userAgent, true, true, true, false},
        {"tidy.timer", Scope::userAgent, true, false, false, false},
        {"ssh.service", Scope::globalDaemon, false, false, false, false},
        {"getty@tty1.service", Scope::globalDaemon, false, false, false, false},
        {"backup.service", Scope::globalDaemon, true, false, false, true},
        {"quiet.service", Scope::globalDaemon, true, true, true, false},
        {"local-only.service", Scope::globalDaemon, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& item = byLabel(items, c.label);
        EXPECT_TRUE(item.isSystemdUnit);
        EXPECT_EQ(item.scope, c.scope);
        EXPECT_EQ(item.isDisabled, c.disabled);
        EXPECT_EQ(item.isMasked, c.masked);
        EXPECT_EQ(item.isStatic, c.isStatic);
        EXPECT_EQ(item.isSuspicious, c.suspicious);
    }
    EXPECT_EQ(byLabel(items, "timesyncd.service").programPath, QStringLiteral("/lib/systemd/systemd-timesyncd"));
    EXPECT_EQ(byLabel(items, "tidy.timer").programPath, QStringLiteral("/opt/tidy/bin/tidy")) << "the program of the unit it starts";
    EXPECT_FALSE(byLabel(items, "com.a").isSystemdUnit);

    // Changes to user and global agents take effect at the next login; changes to daemons take
    // effect at the next boot.
    EXPECT_EQ(byLabel(items, "syncd.service").changeTakesEffect(), LaunchAgentItem::ChangeTakesEffect::nextLogin);
    EXPECT_EQ(byLabel(items, "pipewire.service").changeTakesEffect(), LaunchAgentItem::ChangeTakesEffect::nextLogin);
    EXPECT_EQ(byLabel(items, "ssh.service").changeTakesEffect(), LaunchAgentItem::ChangeTakesEffect::nextBoot);
}

TEST(LaunchAgentsScanner, AUnitWithoutAProgramIsSuspicious)
{
    TestEnvironment env;
    // A unit in the system unit folder with no program is listed with no program path.
    env.addSystem({"etc/systemd/system/noexec.service", Text{"[Service]\nType=oneshot\n"}});
    auto items = LaunchAgentsScanner().scan(env.environment());
    ASSERT_EQ(labels(items), (QStringList{"noexec.service"}));
    EXPECT_EQ(items[0].programPath, std::nullopt);
    EXPECT_TRUE(items[0].isSuspicious) << "no program: suspicious, as for a property list";
}

TEST(LaunchAgentsScannerSuspicious, LinuxProgramFoldersAreTrustedForUnits)
{
    const QString support = QStringLiteral("/home/me/Library/Application Support");
    // linuxProgramFolders gives the folders trusted for units, including the home's .local/bin;
    // /opt, which is suspicious for property lists, is trusted here.
    const auto programFolders = LaunchAgentsScanner::linuxProgramFolders(QStringLiteral("/home/me"));
    // Prefixes match whole folders, so /optx is suspicious. Another user's .local/bin, other parts
    // of .local, and relative and empty paths are suspicious too.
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
    // Each scope's raw value decodes back to that scope; useragent is not one of the raw values
    // and gives nullopt.
    EXPECT_EQ(LaunchAgentItem::scopeFromRawValue(u"useragent"), std::nullopt);
}

}  // namespace
}  // namespace ormelin::system
