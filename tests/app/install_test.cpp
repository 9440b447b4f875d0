// `cmake --install --strip` into a temporary prefix, as the README says: the program, its
// administrator helper, and what ties them into the desktop, each checked by the desktop's
// own validators.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/command_line.h"
#include "platform/administrator_action.h"
#include "platform/administrator_runner.h"
#include "platform/child_process_runner.h"
#include "platform/desktop_entry.h"
#include "platform/file_system.h"
#include "platform/main_app_login_item.h"
#include "support/fake_program.h"
#include "support/fixture_tree.h"
#include "support/test_environment.h"
#include "install_run.h"

namespace ormelin::app {
namespace {

namespace fs = std::filesystem;
using platform::ChildProcessRunner;
using namespace install_run;

struct PolicyAction {
    std::string message;
    std::string description;
    std::map<std::string, std::string> annotations;
};

std::map<std::string, PolicyAction> readPolicy(const fs::path& file)
{
    QFile in(QString::fromStdString(file.native()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    std::map<std::string, PolicyAction> actions;
    PolicyAction* current = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("action")) {
            current = &actions[xml.attributes().value(QLatin1String("id")).toString().toStdString()];
        } else if (current && xml.name() == QLatin1String("message")) {
            current->message = xml.readElementText().toStdString();
        } else if (current && xml.name() == QLatin1String("description")) {
            current->description = xml.readElementText().toStdString();
        } else if (current && xml.name() == QLatin1String("annotate")) {
            const auto key = xml.attributes().value(QLatin1String("key")).toString().toStdString();
            current->annotations[key] = xml.readElementText().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return actions;
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefixDir = new QTemporaryDir;
        prefix = new fs::path(prefixDir->path().toStdString());
        InstallTurn turn;
        installed = new platform::ProcessOutput(install(*prefix, true));
    }
    static void TearDownTestSuite()
    {
        {
            InstallTurn turn;
            const auto uninstalled = uninstall(*prefix);
            EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
        }
        delete installed;
        delete prefix;
        delete prefixDir;
    }

    // Runs a validator of the desktop; skips the test when it is not installed.
    static std::optional<platform::ProcessOutput> validate(const char* tool, std::vector<std::string> arguments)
    {
        const auto found = ChildProcessRunner().find(tool);
        if (!found)
            return std::nullopt;
        return ChildProcessRunner().run(*found, arguments);
    }

    static inline QTemporaryDir* prefixDir = nullptr;
    static inline fs::path* prefix = nullptr;
    static inline platform::ProcessOutput* installed = nullptr;
};

TEST_F(InstallTest, InstallsTheProgramAndItsDesktopFilesAndNothingElse)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(*prefix))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), *prefix).generic_string());
    auto expected = installedFiles;
    if (byRoot)
        expected.insert(recordInThePlace.begin(), recordInThePlace.end());
    EXPECT_EQ(files, expected);

    // The installed program runs, and finds the installed helper in a place no one else can
    // change (checked from the prefix down: the prefix may lie below /tmp).
    const auto version = ChildProcessRunner().run(*prefix / "bin/ormelin", {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.output, "Ormelin " ORMELIN_VERSION "\n");
    const auto helper =
        platform::AdministratorRunner::helperFor(*prefix / "bin/ormelin", {.checkedBelow = *prefix});
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->path, *prefix / "libexec/ormelin/ormelin-admin-helper");
    EXPECT_TRUE(helper->trusted()) << helper->problem;
}

// A system root is for programs run from the build folder: the installed program reads the
// system from / whatever ORMELIN_SYSTEM_ROOT says, and says that it ignores it.
TEST_F(InstallTest, TheInstalledProgramIgnoresTheSystemRootVariable)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    ormelin::test::TestEnvironment env;  // HOME, the XDG folders and ORMELIN_SYSTEM_ROOT point into it
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto shot = env.base() / "toolkit.png";
    const auto run =
        ChildProcessRunner().run(*prefix / "bin/ormelin", {"--screenshot", shot.native(), "--module", "Toolkit"});
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("ORMELIN_SYSTEM_ROOT is set but ignored"), std::string::npos) << run.output;
}

TEST_F(InstallTest, TheProgramsAreStrippedAndCarryNoSearchPathOfTheirOwn)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    const auto readelf = ChildProcessRunner().find("readelf");
    if (!readelf)
        GTEST_SKIP() << "readelf is not installed (package binutils, part of build-essential)";
    for (const char* program : {"bin/ormelin", "libexec/ormelin/ormelin-admin-helper"}) {
        SCOPED_TRACE(program);
        const auto file = (*prefix / program).native();
        const auto sections = ChildProcessRunner().run(*readelf, {"--section-headers", "--wide", file});
        ASSERT_EQ(sections.exitStatus, 0) << sections.output;
        EXPECT_NE(sections.output.find(".text"), std::string::npos) << "the section list was read";
        EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << "no symbol table";
        EXPECT_EQ(sections.output.find(".debug_"), std::string::npos) << "no debugging information";

        const auto dynamic = ChildProcessRunner().run(*readelf, {"--dynamic", file});
        ASSERT_EQ(dynamic.exitStatus, 0) << dynamic.output;
        EXPECT_NE(dynamic.output.find("(NEEDED)"), std::string::npos) << "the dynamic section was read";
        EXPECT_EQ(dynamic.output.find("(RUNPATH)"), std::string::npos) << dynamic.output;
        EXPECT_EQ(dynamic.output.find("(RPATH)"), std::string::npos) << dynamic.output;
        // libheif and its codecs are opened at the first HEIF image, not at every start.
        EXPECT_EQ(dynamic.output.find("libheif"), std::string::npos) << dynamic.output;
    }
}

TEST_F(InstallTest, TheIconComesAsPicturesOfTheSizesDesktopsAskFor)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    for (int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const auto file = *prefix / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                     "/apps/com.drune.ormelin.png");
        QImageReader reader(QString::fromStdString(file.native()));
        EXPECT_EQ(reader.format(), "png");
        const QImage picture = reader.read();
        ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_TRUE(picture.hasAlphaChannel());
        // Drawn from the SVG: the corners are clear, the middle is the tile's colour.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255);
    }
}

TEST_F(InstallTest, LaunchAtLoginStartsTheInstalledProgramAndSwitchedOffLeavesNothing)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    ormelin::test::TestEnvironment env;
    const platform::MainAppLoginItem item(env.environment(), ORMELIN_BUNDLE_ID, {*prefix / "bin"});
    item.registerItem(*prefix / "bin/ormelin", "Ormelin");
    EXPECT_EQ(item.status(), platform::MainAppLoginItem::Status::enabled);
    const auto entry = platform::DesktopEntry::parse(ormelin::test::readText(item.entryPath()));
    EXPECT_EQ(entry.string("Exec"), "ormelin") << "the installed program, found on the PATH";

    item.unregisterItem();
    EXPECT_EQ(item.status(), platform::MainAppLoginItem::Status::notRegistered);
    EXPECT_FALSE(platform::exists(item.entryPath())) << "the program's own entry is removed";
    EXPECT_TRUE(fs::is_empty(item.entryPath().parent_path()));
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndStartsTheInstalledProgram)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    const auto file = *prefix / "share/applications/com.drune.ormelin.desktop";
    const auto entry = platform::DesktopEntry::parse(ormelin::test::readText(file));
    // The installed program by its path: its folder (~/.local/bin) need not be on the PATH.
    EXPECT_EQ(entry.string("Exec"), (*prefix / "bin/ormelin").native());
    EXPECT_EQ(entry.string("Icon"), "com.drune.ormelin") << "the installed icon's name";
    EXPECT_EQ(entry.string("Name"), "Ormelin");

    const auto result = validate("desktop-file-validate", {file.native()});
    if (!result)
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(result->exitStatus, 0) << result->output;
    EXPECT_EQ(result->output, "") << "not even a hint";
}

TEST_F(InstallTest, TheMetainfoIsValidAndDescribesThisVersion)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    const auto file = *prefix / "share/metainfo/com.drune.ormelin.metainfo.xml";
    const auto text = ormelin::test::readText(file);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">com.drune.ormelin.desktop</launchable>"), std::string::npos);
    EXPECT_NE(text.find("<binary>ormelin</binary>"), std::string::npos) << "the program it provides";
    EXPECT_NE(text.find("<content_rating type=\"oars-1.1\""), std::string::npos);
    EXPECT_NE(text.find("<release version=\"" ORMELIN_VERSION "\""), std::string::npos)
        << "the newest release is the project's version";

    const auto result = validate("appstreamcli", {"validate", "--no-net", file.native()});
    if (!result)
        GTEST_SKIP() << "appstreamcli is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(result->exitStatus, 0) << result->output;
}

TEST_F(InstallTest, ThePolicyHasOneActionPerAdministratorCommandNamingWhatItRuns)
{
    ASSERT_EQ(installed->exitStatus, 0) << installed->output;
    const auto actions = readPolicy(*prefix / "share/polkit-1/actions/com.drune.ormelin.policy");
    const auto helper = (*prefix / "libexec/ormelin/ormelin-admin-helper").native();
    const std::map<platform::AdministratorAction, std::string> runs = {
        {platform::AdministratorAction::flushDnsCache, "resolvectl flush-caches"},
        {platform::AdministratorAction::relieveMemory, "/proc/sys/vm/drop_caches"},
        {platform::AdministratorAction::runMaintenance, "run-parts"},
        {platform::AdministratorAction::rebuildSearchIndex, "updatedb"},
        {platform::AdministratorAction::switchSystemUnit, "systemctl"},
        {platform::AdministratorAction::removePackage, "apt-get -y remove"},
    };
    EXPECT_EQ(actions.size(), platform::allAdministratorActions.size());
    for (auto action : platform::allAdministratorActions) {
        const auto id = platform::administratorActionId(action);
        SCOPED_TRACE(id);
        ASSERT_TRUE(actions.contains(id));
        const auto& policy = actions.at(id);
        // pkexec picks the action whose program and first argument match the helper's.
        EXPECT_EQ(policy.annotations.at("org.freedesktop.policykit.exec.path"), helper);
        EXPECT_EQ(policy.annotations.at("org.freedesktop.policykit.exec.argv1"), platform::administratorActionName(action));
        EXPECT_FALSE(policy.description.empty());
        EXPECT_NE(policy.message.find(runs.at(action)), std::string::npos) << policy.message;
    }
}

// GLib, which reads the menus of most desktops, loads the menu entry and starts its program,
// here without a display, so the program says so and ends. Empty when gio is not installed.
std::optional<platform::ProcessOutput> launchThroughGlib(const fs::path& entry)
{
    if (!ChildProcessRunner().find("gio"))
        return std::nullopt;
    return ChildProcessRunner().run("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                                     "gio", "launch", entry.native()});
}

// A whole install into a prefix named as a user's home may be, among and beside files of the
// user's (a file named as the part of the path before a ";", the prefix's bin folder and
// another program's menu entry), then the README's uninstall. A place the install can carry
// is installed whole: its menu entry loads in GLib and starts the program installed with it,
// and the uninstall leaves the user's folder as it was. Any other place is refused, saying
// why, before anything is made, in the prefix or beside it.
TEST(Uninstall, APrefixIsInstalledAndUninstalledWholeOrRefusedBeforeAnything)
{
    struct Case {
        const char* name;
        std::string folder;   // of the user's, the prefix's parent
        const char* refusal;  // the reason given; nullptr: installed
    };
    const Case cases[] = {
        {"quotes, a dollar, an ampersand and accents", "odd $name \"quoted\" 'x' & `été`", nullptr},
        {"a semicolon", "part;rest", nullptr},
        {"a line break", "line\nbreak", "holds a line break or another control character"},
        {"a backslash", "back\\slash", "holds a backslash, which cmake --install reads as a folder separator"},
        {"a percent sign", "100%", "holds \"%\": the desktop's menu would not find the program"},
        {"bytes that are not UTF-8", "caf\xE9", "is not UTF-8 text, which a menu entry must be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ormelin::test::ScratchFolder scratch;
        const fs::path base = scratch.path();
        const fs::path prefix = base / c.folder / "local";
        ormelin::test::writeFixtureEntry(base, {"part", ormelin::test::Text{"the user's\n"}});
        ormelin::test::writeFixtureEntry(prefix, {"bin", ormelin::test::Folder{}});
        ormelin::test::writeFixtureEntry(prefix, {"share/applications/other.desktop", ormelin::test::Text{"[Desktop Entry]\n"}});
        const auto had = entriesBelow(base);

        InstallTurn turn;
        const auto installed = install(prefix);
        if (c.refusal) {
            EXPECT_NE(installed.exitStatus, 0);
            // CMake breaks the message into indented lines.
            const auto said = QString::fromStdString(installed.output).simplified().toStdString();
            EXPECT_NE(said.find("Nothing was installed: "), std::string::npos) << said;
            EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
            EXPECT_NE(said.find("Choose another place with --prefix"), std::string::npos) << said;
            EXPECT_EQ(entriesBelow(base), had) << "nothing made, in the prefix or beside it";
            continue;
        }
        ASSERT_EQ(installed.exitStatus, 0) << installed.output;
        for (const auto& file : installedFiles)
            EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
        ormelin::test::TestEnvironment env;
        const auto launched = launchThroughGlib(prefix / "share/applications/com.drune.ormelin.desktop");
        const auto policy = readPolicy(prefix / "share/polkit-1/actions/com.drune.ormelin.policy");
        ASSERT_FALSE(policy.empty());
        EXPECT_EQ(policy.begin()->second.annotations.at("org.freedesktop.policykit.exec.path"),
                  (prefix / "libexec/ormelin/ormelin-admin-helper").native());
        const auto uninstalled = uninstall(prefix);

        if (launched) {
            EXPECT_EQ(launched->exitStatus, 0) << launched->output;
            EXPECT_NE(launched->output.find(noDisplayText), std::string::npos)
                << "the installed program, started by GLib: " << launched->output;
        }
        EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
        EXPECT_EQ(entriesBelow(base), had) << uninstalled.output;
    }
    if (!ChildProcessRunner().find("gio"))
        GTEST_SKIP() << "the menu entries were not loaded: gio is not installed (package libglib2.0-bin, which "
                        "scripts/install-deps.sh installs)";
}

// A folder that was there before an install stays at its uninstall, and so does one the user
// made again after an uninstall had removed the one an install made. An install made twice
// is uninstalled once, whole.
TEST(Uninstall, RemovesOnlyWhatTheInstallMade)
{
    ormelin::test::ScratchFolder scratch;
    const fs::path home = scratch.path() / "home";
    const fs::path prefix = home / ".local";
    fs::create_directories(prefix);
    InstallTurn turn;

    const auto nothing = entriesBelow(home);
    ASSERT_EQ(install(prefix).exitStatus, 0);
    const auto again = install(prefix);
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    auto uninstalled = uninstall(prefix);
    EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
    EXPECT_EQ(entriesBelow(home), nothing) << uninstalled.output;

    fs::create_directory(prefix / "bin");  // as Debian's .profile asks, to have it on the PATH
    const auto made = entriesBelow(home);
    const auto installed = install(prefix);
    ASSERT_EQ(installed.exitStatus, 0) << installed.output;
    uninstalled = uninstall(prefix);
    EXPECT_EQ(uninstalled.exitStatus, 0) << uninstalled.output;
    EXPECT_EQ(entriesBelow(home), made) << uninstalled.output;
}

}  // namespace
}  // namespace ormelin::app
