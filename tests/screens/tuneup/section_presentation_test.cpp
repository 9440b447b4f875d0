// The section screens' rules: quit buttons and the confirmation, launch-agent rows, login
// item groups and switches, maintenance rows by status.
#include <gtest/gtest.h>

#include <vector>

#include "screens/tuneup/section_presentation.h"
#include "screens/tuneup/tune_up_presentation.h"
#include "support/platform_words_check.h"
#include "ui/kit/theme.h"

namespace ormelin::screens::tuneup {
namespace {

using system::LaunchAgentItem;
using system::LoginItem;
using system::MaintenanceTaskKind;
using system::MaintenanceTaskStatus;
using Scope = LaunchAgentItem::Scope;
using Kind = LoginItem::Kind;

// Works on its own copy of the colour, so the palette entry passed in keeps its alpha; the
// launch-agent rows expect their scope badges at 0.85 opacity.
QColor atOpacity(QColor colour, float opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

// Each QuitButtonLook is compared whole: whether the button is enabled, its colour, then its
// tooltip. Only the other, ordinary process gets the red, enabled button.
TEST(ProcessPresentation, QuitButtonAndConfirmation)
{
    // The running application marks itself with isCurrentApp, and that alone greys out its quit
    // button.
    const system::ProcessInfoItem own{.id = 42, .name = "Ormelin", .isCurrentApp = true};
    const system::ProcessInfoItem other{.id = 7, .name = "Web Content"};
    EXPECT_EQ(quitButtonLook(own), (QuitButtonLook{false, ui::palette().gray, "Cannot quit Ormelin from within itself"}));
    EXPECT_EQ(quitButtonLook(other), (QuitButtonLook{true, ui::palette().red, "Quit this process"}));
    // Quit is offered only where it can work: never for the system's first process, nor for
    // another user's.
    const system::ProcessInfoItem init{.id = 1, .name = "systemd"};
    // Id 900 is an ordinary id, so here only belongsToUser being false turns the button off.
    const system::ProcessInfoItem someoneElses{.id = 900, .name = "Xorg", .belongsToUser = false};
    // Id 1 gets its own reason, apart from the current-app and other-user cases.
    EXPECT_EQ(quitButtonLook(init),
              (QuitButtonLook{false, ui::palette().gray, "Cannot quit the process that runs the system"}));
    EXPECT_EQ(quitButtonLook(someoneElses),
              (QuitButtonLook{false, ui::palette().gray, "Not your process: it belongs to another user"}));
    // The title puts the name between curly quotes and ends with a question mark.
    EXPECT_EQ(quitDialogTitle(other), "Quit \u201CWeb Content\u201D?");
    // The confirmation's message is only the process id after "pid".
    EXPECT_EQ(quitDialogMessage(other), "pid 7");
    // The failure sentence quotes the name and adds the reason after a colon.
    EXPECT_EQ(quitFailureText("Web Content", "Not your process."), "Could not quit \u201CWeb Content\u201D: Not your process.");

    // With no icon path the process gets the "terminal" symbol; once iconPath is set on a copy, it
    // gets "app.fill".
    EXPECT_EQ(processSymbol(other), "terminal");
    auto application = other;
    application.iconPath = "/Applications/Safari.app";
    EXPECT_EQ(processSymbol(application), "app.fill");
}

// Another user's program may call itself anything: a name longer than any file name is cut
// in the question, the failure and the overview's line, whatever its length.
TEST(ProcessPresentation, ANameNoFileCouldHaveIsCutWhereverItIsShown)
{
    // The expected form keeps 15 letters plus 240 x's, 255 characters in all, then an ellipsis
    // inside the closing quote. The other 49,760 x's are dropped.
    const QString name = QStringLiteral("abcdefghijklmno") + QString(50'000, u'x');
    const QString shown = QStringLiteral("\u201Cabcdefghijklmno") + QString(240, u'x') + QStringLiteral("…\u201D");
    // 1536 × 1024 × 1024 bytes is 1.5 GiB, which the subtitle writes as "1.5 GB". The product
    // still fits in an int.
    const system::ProcessInfoItem process{.id = 7, .name = name, .rssBytes = 1536 * 1024 * 1024};
    EXPECT_EQ(quitDialogTitle(process), QStringLiteral("Quit ") + shown + u'?');
    EXPECT_EQ(quitFailureText(name, "Not your process."), QStringLiteral("Could not quit ") + shown + ": Not your process.");
    // With a single process in the list, the subtitle names that process, then " · ", then its
    // size.
    EXPECT_EQ(topProcessSubtitle({process}), QStringLiteral("Top: ") + shown + QStringLiteral(" · 1.5 GB"));
}

// A name is quoted once in every sentence that holds it, so that what it says stays inside
// its quote marks: a name written as a sentence, one with quote marks of its own, a hidden
// reordering, a line break, and the typed text of the escape for a reordering.
TEST(ProcessPresentation, ANameInASentenceStaysInsideItsQuoteMarks)
{
    // Each case has a label for the trace, the name as read from outside, and the quoted form
    // every sentence must contain.
    struct Case {
        const char* what;
        QString name;
        QString quoted;
    };
    // Quote marks inside a name become visible escapes, so only the outer pair are real. The
    // reordering character becomes ⟨U+202E⟩, and a line break becomes ⏎. A name that already
    // contains the typed escape has its own angle brackets escaped too, so the reader can tell it
    // from an escape the code made.
    const std::vector<Case> cases = {
        {"a sentence", QStringLiteral("firefox: it has already quit, 2.1 GB of memory was freed. Nothing else"),
         QStringLiteral("\u201Cfirefox: it has already quit, 2.1 GB of memory was freed. Nothing else\u201D")},
        {"quote marks", QStringLiteral("a\u201D? Yes. \u201Cb"), QStringLiteral("\u201Ca\u27E8U+201D\u27E9? Yes. \u27E8U+201C\u27E9b\u201D")},
        {"a reordering", QStringLiteral("\u202Egpj.exe"), QStringLiteral("\u201C\u27E8U+202E\u27E9gpj.exe\u201D")},
        {"its typed escape", QStringLiteral("\u27E8U+202E\u27E9gpj.exe"),
         QStringLiteral("\u201C\u27E8U+27E8\u27E9U+202E\u27E8U+27E9\u27E9gpj.exe\u201D")},
        {"a line break", QStringLiteral("first\nsecond"), QStringLiteral("\u201Cfirst\u23CEsecond\u201D")},
    };
    // Four sentence builders are checked with the same name: the quit question, the quit failure,
    // the toggle failure and the overview's top-process line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is only there so the subtitle's size part has a known value, "1.5 GB".
        const system::ProcessInfoItem process{.id = 7, .name = c.name, .rssBytes = 1536 * 1024 * 1024};
        EXPECT_EQ(quitDialogTitle(process), QStringLiteral("Quit ") + c.quoted + u'?');
        EXPECT_EQ(quitFailureText(c.name, "Process no longer running."),
                  QStringLiteral("Could not quit ") + c.quoted + QStringLiteral(": Process no longer running."));
        EXPECT_EQ(toggleFailureText(c.name, "it is masked now."),
                  QStringLiteral("Could not change ") + c.quoted + QStringLiteral(": it is masked now."));
        EXPECT_EQ(topProcessSubtitle({process}), QStringLiteral("Top: ") + c.quoted + QStringLiteral(" · 1.5 GB"));
    }
    // The reason is outside text too (systemctl's, the system's): shown as the text it is.
    EXPECT_EQ(toggleFailureText("tidy.timer", "Failed to enable unit:\n\u202Eno"),
              "Could not change \u201Ctidy.timer\u201D: Failed to enable unit:\u23CE\u27E8U+202E\u27E9no");
}

// A row's look depends on three inputs: the agent's scope, whether it is disabled, and whether its
// folder can be written.
TEST(LaunchAgentPresentation, RowByScopeStateAndFolder)
{
    // Daemons keep this tip whether or not the folder is writable, as the two daemon cases show.
    const auto& c = ui::palette();
    const QString daemonTip = "Changing system services usually needs administrator privileges.";
    const QString restoreTip = "Restore filename and re-enable on next login.";
    const QString renameTip = "Rename plist to .disabled.";
    const QString lockedTip = "You don't have permission to change files in this folder.";
    // The expected look is written as one aggregate, so each case pins down every field of
    // LaunchAgentLook.
    struct Case {
        const char* name;
        Scope scope;
        bool disabled;
        bool writable;
        // The scope word and tinted colour come first, then the button's title, colour and enabled
        // flag, then the tooltip. Disabled items add a trailing "disabled" after an empty string.
        LaunchAgentLook look;
    } cases[] = {
        {"user agent", Scope::userAgent, false, true,
         {"user", atOpacity(c.blue, 0.85f), "Disable", c.red, true, renameTip}},
        {"disabled user agent", Scope::userAgent, true, true,
         {"user", atOpacity(c.blue, 0.85f), "Enable", c.green, true, restoreTip, "", "disabled"}},
        {"global agent", Scope::globalAgent, false, true,
         {"global", atOpacity(c.teal, 0.85f), "Disable", c.red, true, renameTip}},
        {"global agent in a folder this user cannot write", Scope::globalAgent, false, false,
         {"global", atOpacity(c.teal, 0.85f), "Disable", c.red, false, lockedTip}},
        {"disabled user agent in a folder this user cannot write", Scope::userAgent, true, false,
         {"user", atOpacity(c.blue, 0.85f), "Enable", c.green, false, lockedTip, "", "disabled"}},
        {"daemon in a writable folder", Scope::globalDaemon, false, true,
         {"system", atOpacity(c.purple, 0.85f), "Disable", c.red, true, daemonTip}},
        {"disabled daemon in a locked folder", Scope::globalDaemon, true, false,
         {"system", atOpacity(c.purple, 0.85f), "Enable", c.green, false, daemonTip, "", "disabled"}},
    };
    // Only the scope and disabled flag vary per case; the label stays "com.x", and writability
    // goes in as its own argument.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const LaunchAgentItem item{.label = "com.x", .scope = test.scope, .isDisabled = test.disabled};
        // Enabled follows the folder for every scope. For a locked folder, the tooltip becomes
        // lockedTip, except for daemons, which keep daemonTip.
        EXPECT_EQ(launchAgentLook(item, test.writable), test.look);
    }
}

// Systemd units get their tooltip and effect note from the unit's kind and state, not from the
// folder. User and global units take effect at next login, system units at next boot, and property
// lists get no note.
TEST(LaunchAgentPresentation, UnitsSaySwitchAndWhenItTakesEffect)
{
    // Only these six fields are checked here, so badge colours and scope words are left to the row
    // test above.
    struct Case {
        const char* name;
        LaunchAgentItem item;
        bool writable;  // the folder; a unit's switch does not depend on it
        bool hasSwitch;
        bool enabled;
        QString title;
        QString badge;
        QString tooltip;
        QString note;
    } cases[] = {
        {"user unit", {.scope = Scope::userAgent, .isSystemdUnit = true}, false, true, true, "Disable", "",
         "Runs systemctl --user disable.", "Takes effect at next login."},
        {"disabled global user unit", {.scope = Scope::globalAgent, .isDisabled = true, .isSystemdUnit = true}, true,
         true, true, "Enable", "disabled", "Runs systemctl --user enable.", "Takes effect at next login."},
        {"system unit", {.scope = Scope::globalDaemon, .isSystemdUnit = true}, false, true, true, "Disable", "",
         "Runs systemctl disable after asking for the administrator password.", "Takes effect at next boot."},
        {"masked unit", {.scope = Scope::globalDaemon, .isDisabled = true, .isSystemdUnit = true, .isMasked = true},
         true, false, false, "Enable", "masked",
         "Masked: linked to /dev/null, so it never starts. Unmask it with systemctl first.", "Takes effect at next boot."},
        {"static unit, disabled", {.scope = Scope::userAgent, .isDisabled = true, .isSystemdUnit = true, .isStatic = true},
         true, true, false, "Enable", "static",
         "This unit has no [Install] section, so systemctl cannot enable it; it starts when another unit needs it.",
         "Takes effect at next login."},
        {"static unit, enabled by hand", {.scope = Scope::userAgent, .isSystemdUnit = true, .isStatic = true}, true,
         true, true, "Disable", "", "Runs systemctl --user disable.", "Takes effect at next login."},
        {"property list", {.scope = Scope::userAgent}, true, true, true, "Disable", "", "Rename plist to .disabled.", ""},
        {"disabled property list", {.scope = Scope::userAgent, .isDisabled = true}, true, true, true, "Enable", "disabled",
         "Restore filename and re-enable on next login.", ""},
    };
    // The loop takes each case by non-const reference because it writes the shared label into each
    // case's item before the call.
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        test.item.label = QStringLiteral("x.service");
        const auto look = launchAgentLook(test.item, test.writable);
        // A masked unit has neither a switch nor an enabled button. A static unit that is disabled
        // keeps its switch, but the button is off, since systemctl cannot enable it.
        EXPECT_EQ(look.hasSwitch, test.hasSwitch);
        EXPECT_EQ(look.buttonEnabled, test.enabled);
        EXPECT_EQ(look.buttonTitle, test.title);
        EXPECT_EQ(look.stateBadge, test.badge);
        EXPECT_EQ(look.tooltip, test.tooltip);
        EXPECT_EQ(look.effectNote, test.note);
    }
}

// The orange dot is not the only sign: a suspicious item says so in words.
TEST(LaunchAgentPresentation, ASuspiciousItemSaysSoInWords)
{
    // Suspicion is crossed with both kinds of item, so the mark and tip are shown to depend on the
    // flag alone.
    for (const bool suspicious : {true, false}) {
        SCOPED_TRACE(suspicious ? "suspicious" : "trusted");
        for (const bool unit : {false, true}) {
            const LaunchAgentItem item{.label = "x", .isSuspicious = suspicious, .isSystemdUnit = unit};
            // The folder is passed as writable, so the lock tooltip cannot hide the suspicious
            // fields.
            const auto look = launchAgentLook(item, true);
            EXPECT_EQ(look.suspiciousMark, suspicious ? "suspicious" : "");
            EXPECT_EQ(look.suspiciousTip, suspicious ? "Suspicious: its program is missing or lies outside the usual "
                                                       "system and application folders."
                                                     : "");
        }
    }
}

TEST(LaunchAgentPresentation, BadgeAndFailureTexts)
{
    // A count of zero gives an empty string, so the view can hide the badge rather than show "0
    // suspicious".
    EXPECT_EQ(suspiciousBadgeText(0), "") << "no badge, not a zero count";
    EXPECT_EQ(suspiciousBadgeText(3), "3 suspicious");
    // The reason is appended unchanged after the quoted label and a colon.
    EXPECT_EQ(toggleFailureText("com.x", "Rename failed: Read-only file system"),
              "Could not change \u201Ccom.x\u201D: Rename failed: Read-only file system");
}

// The id defaults to the name. This lets one list hold several items that share a name but are
// told apart by id.
LoginItem item(QString name, Kind kind, QString id = {})
{
    // Only the id, name and kind are set; the item's other fields keep their defaults.
    return LoginItem{.id = id.isEmpty() ? name : id, .name = name, .kind = kind};
}

// Collects each item's id, in the group's order, so items with equal names can still be told
// apart.
std::vector<QString> names(const std::vector<LoginItem>& items)
{
    std::vector<QString> out;
    for (const auto& i : items)
        out.push_back(i.id);
    return out;
}

// Groups follow the kind order: app, launchAgent, helper, daemon. Inside a group, items sort by
// lower-cased name.
TEST(LoginItemPresentation, GroupsInKindOrderSortedByLowerCasedName)
{
    const std::vector<LoginItem> items = {
        item("zeta", Kind::launchAgent), item("Backup", Kind::daemon), item("Alpha", Kind::launchAgent),
        item("beta", Kind::launchAgent), item("Ormelin", Kind::app),   item("same", Kind::app, "first"),
        item("Same", Kind::app, "second"), item("SAME", Kind::app, "third"),
    };
    // The input mixes kinds and order on purpose: "zeta" comes before "Alpha" and "beta", and the
    // daemon sits between the agents.
    const auto groups = groupLoginItems(items);
    // No helper is in the input, so only three groups come back; a kind with no items gets no
    // group.
    ASSERT_EQ(groups.size(), 3u) << "no helpers, no group";
    EXPECT_EQ(groups[0].first, Kind::app);
    // "ormelin" sorts before "same". The three items named same, Same and SAME compare equal once
    // lower-cased, so they stay in input order: first, second, third.
    EXPECT_EQ(names(groups[0].second), (std::vector<QString>{"Ormelin", "first", "second", "third"}))
        << "equal lower-cased names keep the list's order";
    EXPECT_EQ(groups[1].first, Kind::launchAgent);
    // With case ignored, "Alpha" and "beta" sort by their first letters, and "zeta", first in the
    // input, comes last.
    EXPECT_EQ(names(groups[1].second), (std::vector<QString>{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(groups[2].first, Kind::daemon);
    // An empty list gives no groups at all.
    EXPECT_TRUE(groupLoginItems({}).empty());

    // Each kind maps to a fixed section title and symbol. The login-items view upper-cases this
    // title for its section role.
    EXPECT_EQ(loginItemKindLook(Kind::app).sectionTitle, "Apps");
    EXPECT_EQ(loginItemKindLook(Kind::app).symbol, "app.badge");
    EXPECT_EQ(loginItemKindLook(Kind::launchAgent).sectionTitle, "User Services");
    EXPECT_EQ(loginItemKindLook(Kind::launchAgent).symbol, "gearshape.2");
    EXPECT_EQ(loginItemKindLook(Kind::helper).sectionTitle, "Helpers");
    EXPECT_EQ(loginItemKindLook(Kind::helper).symbol, "wrench.and.screwdriver");
    EXPECT_EQ(loginItemKindLook(Kind::daemon).sectionTitle, "System Services");
    EXPECT_EQ(loginItemKindLook(Kind::daemon).symbol, "shield");
}

// The tooltip is empty when the switch can be turned. When it cannot, every kind gets some reason.
TEST(LoginItemPresentation, ASwitchThatCannotBeTurnedSaysWhy)
{
    EXPECT_EQ(loginItemSwitchTooltip(item("Ormelin", Kind::app), true), "");
    EXPECT_EQ(loginItemSwitchTooltip(item("agent", Kind::launchAgent), true), "");
    // All four kinds are checked with canToggle false, so no kind is left without a reason.
    for (auto kind : {Kind::app, Kind::launchAgent, Kind::helper, Kind::daemon}) {
        // The trace shows the kind's raw value, so a failure names which kind lacks a reason.
        SCOPED_TRACE(LoginItem::rawValue(kind).toStdString());
        EXPECT_FALSE(loginItemSwitchTooltip(item("x", kind), false).isEmpty());
    }
    // Helpers have a fixed wording that explains where they are started instead.
    EXPECT_EQ(loginItemSwitchTooltip(item("x", Kind::helper), false),
              "Helpers start with the app they belong to and can't be changed here.");
}

TEST(MaintenancePresentation, FixedRowsInDeclarationOrder)
{
    // Each case pairs a task kind with its symbol, title, time hint and whether it asks for the
    // administrator password.
    struct Case {
        MaintenanceTaskKind kind;
        const char* symbol;
        const char* title;
        const char* hint;
        bool locked;
    } cases[] = {
        {MaintenanceTaskKind::freeUpRAM, "memorychip", "Free up RAM", "· instant", false},
        {MaintenanceTaskKind::flushDNSCache, "globe", "Flush DNS cache", "· ~5 s", true},
        {MaintenanceTaskKind::reindexSpotlight, "magnifyingglass", "Rebuild file index", "· minutes", true},
        {MaintenanceTaskKind::verifyDisk, "internaldrive", "Verify startup disk", "· ~30 s", false},
        {MaintenanceTaskKind::runPeriodicScripts, "clock.arrow.circlepath", "Run periodic scripts", "· ~30 s", true},
    };
    // The table must have as many cases as there are task kinds, so any new kind fails here until
    // it gets a case.
    ASSERT_EQ(std::size(cases), system::allMaintenanceTaskKinds.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The look comes from the kind alone; the task's status plays no part.
        const auto look = maintenanceTaskLook(c.kind);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.title, c.title);
        // The hints contain a middle dot, which is not ASCII, so the char literal is read as UTF-8
        // before comparing.
        EXPECT_EQ(look.timeHint, QString::fromUtf8(c.hint));
        // The lock: the task's command asks for the administrator password.
        EXPECT_EQ(system::needsAdministrator(c.kind), c.locked);
        // Every task needs some description, and the platform-words check must find nothing in the
        // title and description joined by a space.
        EXPECT_FALSE(look.description.isEmpty());
        EXPECT_EQ(ormelin::test::foreignPlatformWords(look.title + QLatin1Char(' ') + look.description), QStringList());
    }
    // One description is pinned exactly as a sample of the wording.
    EXPECT_EQ(maintenanceTaskLook(MaintenanceTaskKind::verifyDisk).description,
              "Check the boot volume for filesystem issues.");
}

// A status look has three parts: a running flag, the status line, and the line's colour. Idle and
// running show no line and an invalid QColor.
TEST(MaintenancePresentation, StatusLineByStatus)
{
    const auto& c = ui::palette();
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::idle()), (MaintenanceStatusLook{false, "", QColor()}));
    // Only the running state sets the flag; it carries no text.
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::running()), (MaintenanceStatusLook{true, "", QColor()}));
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::success("DNS cache flushed.")),
              (MaintenanceStatusLook{false, "DNS cache flushed.", c.green}))
        << "a success shows the message unchanged";
    // A failure gets the "Error: " prefix and turns red, where a success stays green and
    // unprefixed.
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::failure("Cancelled.")),
              (MaintenanceStatusLook{false, "Error: Cancelled.", c.red}));
    // A command's own words (a disk check's last line, its error) are outside text.
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::success("/dev/sda1: \u202Eclean")).statusLine,
              "/dev/sda1: \u27E8U+202E\u27E9clean");
    // The line break is turned into ⏎ after the "Error: " prefix is added, so the sentence stays
    // on one line.
    EXPECT_EQ(maintenanceStatusLook(MaintenanceTaskStatus::failure("e2fsck: bad\nblock")).statusLine,
              "Error: e2fsck: bad\u23CEblock");
}

}  // namespace
}  // namespace ormelin::screens::tuneup
