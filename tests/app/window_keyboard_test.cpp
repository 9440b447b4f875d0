// The window by keyboard alone: it opens with the module list focused; F6 and Ctrl+Tab move
// between the list and the page and back to where the page was; Alt+Left goes back where a
// page has Back; after every action the keyboard lands on the next sensible control (the
// first control of a new page, the control a page had when it was left, the button that
// opened a dialog, the choice the arrows made); the advisor's panel holds the keyboard while
// open; F10 opens the menu, whose entries a screen reader hears by name; Space and the arrows
// act alike in every list, whose current row a screen reader hears; Enter in a destructive
// confirmation cancels it; and one focus ring shows at a time. A screen reader hears a button
// renamed under the keyboard (once, by the name it settles on), the reason an action left
// something (a locked item, a locked Trash, no authentication agent, no file manager to show
// an item in), the marks a drill empties, an app's details as they open and close, a menu's
// first command as it opens; buttons are named for what they act on; and a press that opens
// another module takes the keyboard with it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>

#include "advisor/agent_controller.h"
#include "platform/file_system.h"
#include "platform/system_commands.h"
#include "support/accessibility_walk.h"
#include "support/fake_program.h"
#include "support/keyboard.h"
#include "support/no_file_manager.h"
#include "support/screen_harness.h"
#include "support/window_states.h"
#include "system/maintenance_task_runner.h"
#include "system/performance_coordinator.h"
#include "ui/kit/announcer.h"
#include "ui/kit/symbol_map.h"

#include <QQmlEngine>
#include <QThreadPool>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <vector>

namespace ormelin::app {
namespace {

using ormelin::test::Keyboard;
using ormelin::test::ScreenHarness;
using ormelin::test::WindowState;

// A state of the window by the screenshot steps, in a demo tree.
WindowState demoState(const QString& module, const QStringList& steps = {})
{
    return {.name = module, .module = module, .demo = true, .steps = steps};
}

class WindowKeyboard : public ::testing::Test {
protected:
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& path : locked_)
            ::chmod(path.c_str(), 0755);
    }

    // Shows the state in a new window; the keyboard is the harness's.
    ScreenHarness& open(const WindowState& state)
    {
        harness_ = std::make_unique<ScreenHarness>(ormelin::test::windowStateEnvironment(state, env));
        EXPECT_TRUE(harness_->loaded());
        keys_ = std::make_unique<Keyboard>(*harness_);
        const auto entered = ormelin::test::enterWindowState(*harness_, state);
        EXPECT_TRUE(entered) << entered.message();
        return *harness_;
    }
    Keyboard& keys() { return *keys_; }
    UiDriver& ui() { return harness_->driver(); }

    QQuickItem* focused() const { return harness_->window()->activeFocusItem(); }
    // Whether the keyboard is on the item named `name`, or inside it; "heroButton:*" takes
    // any name with that beginning (a button named after its label).
    bool focusIn(const QString& name) const
    {
        for (const QQuickItem* at = focused(); at; at = at->parentItem())
            if (name.endsWith(QLatin1Char('*')) ? at->objectName().startsWith(name.chopped(1)) : at->objectName() == name)
                return true;
        return false;
    }
    // Waits for the keyboard to land inside the item named `name`.
    ::testing::AssertionResult landsIn(const QString& name)
    {
        if (ui().waitUntil([&] { return focusIn(name); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the keyboard is on " << ormelin::test::describeItems({focused()}).toStdString()
                                             << ", not in " << name.toStdString();
    }
    // The menu entry that has the keyboard once a menu has opened (a screen reader hears it);
    // null when none comes to have it.
    QAccessibleInterface* focusedMenuEntry()
    {
        const auto entry = [&] {
            QAccessibleInterface* accessible = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
            return accessible && accessible->role() == QAccessible::MenuItem ? accessible : nullptr;
        };
        ui().waitUntil([&] { return entry() != nullptr; });
        return entry();
    }
    // The commands a screen reader finds in the menu of `entry`, in order.
    static QStringList menuCommands(QAccessibleInterface* entry)
    {
        QStringList commands;
        if (QAccessibleInterface* menu = entry ? entry->parent() : nullptr)
            for (int i = 0; i < menu->childCount(); ++i)
                if (QAccessibleInterface* child = menu->child(i); child && child->role() == QAccessible::MenuItem)
                    commands << child->text(QAccessible::Name);
        return commands;
    }
    // The focus rings shown now.
    int ringsShown() const { return ormelin::test::focusRingsShown(harness_->window()); }
    // What the window says to a screen reader from now on (each announcement as said), with
    // accessibility on as it is under a screen reader.
    const QStringList& listen()
    {
        QAccessible::setActive(true);
        QObject::connect(ui::Announcer::of(*qmlEngine(harness_->window())), &ui::Announcer::announced,
                         harness_->window(), [this](const QString& text) { said_ << text; });
        return said_;
    }
    // Everything said so far, one announcement each.
    const QStringList& said() const { return said_; }
    // Whether an announcement holds all of `words`.
    bool heard(const QStringList& words) const
    {
        return std::any_of(said_.begin(), said_.end(), [&](const QString& text) {
            return std::all_of(words.begin(), words.end(), [&](const QString& word) { return text.contains(word); });
        });
    }
    ::testing::AssertionResult hears(const QStringList& words)
    {
        if (ui().waitUntil([&] { return heard(words); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no announcement holds \"" << words.join("\", \"").toStdString()
                                             << "\"; said: " << said_.join(" | ").toStdString();
    }
    // Takes the right to change `relative` (below the home) from its owner until the test
    // ends: nothing can be moved into or out of a folder so locked.
    void lock(const std::filesystem::path& relative)
    {
        const auto path = harness_->root().environment().home / relative;
        ASSERT_EQ(::chmod(path.c_str(), 0555), 0) << path;
        locked_.push_back(path);
    }

    ormelin::test::TestEnvironment env;
    // Folders whose permissions the test took: given back as it ends.
    std::vector<std::filesystem::path> locked_;

private:
    std::unique_ptr<ScreenHarness> harness_;
    std::unique_ptr<Keyboard> keys_;
    QStringList said_;
};

TEST_F(WindowKeyboard, F6AndCtrlTabMoveBetweenTheModuleListAndThePage)
{
    auto& harness = open(demoState(QStringLiteral("AI Assistant")));
    // The window opens with the module list.
    EXPECT_TRUE(focusIn(QStringLiteral("sidebarList"))) << keys().focused().toStdString();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Step& step : {Step{Qt::Key_F6, Qt::NoModifier}, Step{Qt::Key_F6, Qt::ShiftModifier},
                             Step{Qt::Key_Tab, Qt::ControlModifier},
                             Step{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(QKeySequence(int(step.key) | int(step.modifiers)).toString().toStdString());
        harness.driver().find(QStringLiteral("sidebarList"))->forceActiveFocus(Qt::TabFocusReason);
        keys().press(step.key, step.modifiers);
        EXPECT_TRUE(focusIn(QStringLiteral("detailArea"))) << keys().focused().toStdString();
        // Into the page, on to its second card, back to the list and to that card again.
        ASSERT_TRUE(keys().tabTo(QStringLiteral("suggestionCard:1")));
        keys().press(step.key, step.modifiers);
        EXPECT_TRUE(focusIn(QStringLiteral("sidebarList"))) << keys().focused().toStdString();
        keys().press(step.key, step.modifiers);
        EXPECT_EQ(keys().focused(), QStringLiteral("suggestionCard:1"));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The desktop's keymap (xkb) reports Ctrl+Shift+Tab as both Ctrl+Shift+Tab and Ctrl+Backtab:
// two sequences of the one shortcut, which Qt then calls ambiguous and delivers as its
// activatedAmbiguously signal instead of activated (a key event made by the test carries no
// keymap, so it is delivered as that signal here). It moves between the list and the page
// all the same.
TEST_F(WindowKeyboard, CtrlShiftTabAsTheDesktopReportsItMovesToo)
{
    auto& harness = open(demoState(QStringLiteral("AI Assistant")));
    QObject* shortcut = harness.window()->findChild<QObject*>(QStringLiteral("regionShortcut"));
    ASSERT_TRUE(shortcut);
    const auto pressAsTheDesktopDoes = [&] {
        ASSERT_TRUE(QMetaObject::invokeMethod(shortcut, "activatedAmbiguously"));
    };
    harness.driver().find(QStringLiteral("sidebarList"))->forceActiveFocus(Qt::TabFocusReason);
    pressAsTheDesktopDoes();
    EXPECT_TRUE(landsIn(QStringLiteral("detailArea")));
    pressAsTheDesktopDoes();
    EXPECT_TRUE(landsIn(QStringLiteral("sidebarList")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(WindowKeyboard, F10OpensTheMenuAndEscapeGivesTheKeyboardBack)
{
    auto& harness = open(demoState(QStringLiteral("Toolkit")));
    ASSERT_TRUE(keys().tabTo(QStringLiteral("toolRun:emptyAllTrashes")));
    auto* menu = harness.window()->findChild<QObject*>(QStringLiteral("mainMenu"));
    ASSERT_TRUE(menu);
    keys().press(Qt::Key_F10);
    ASSERT_TRUE(ui().waitUntil([&] { return menu->property("opened").toBool(); }));
    // The menu opens on its first entry, which has the keyboard and which a screen reader
    // hears; Down goes on to the next.
    QAccessible::setActive(true);
    const auto entryFocused = [&](const QString& name) {
        QAccessibleInterface* entry = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
        return entry && entry->role() == QAccessible::MenuItem && entry->text(QAccessible::Name) == name;
    };
    EXPECT_TRUE(ui().waitUntil([&] { return entryFocused(QStringLiteral("Ask AI…")); })) << keys().focused().toStdString();
    keys().press(Qt::Key_Down);
    EXPECT_TRUE(ui().waitUntil([&] { return entryFocused(QStringLiteral("Close Window")); }))
        << keys().focused().toStdString();
    keys().press(Qt::Key_Escape);
    EXPECT_TRUE(ui().waitUntil([&] { return !menu->property("visible").toBool(); }));
    EXPECT_TRUE(landsIn(QStringLiteral("toolRun:emptyAllTrashes")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Each action by keys, and where the keyboard must land after it.
struct KeyStep {
    const char* tabTo;  // the control Tab goes to first; null: the keyboard stays where it is
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
struct Action {
    const char* what;
    const char* module;
    QStringList steps;          // the state before, by the screenshot steps
    std::vector<KeyStep> keys;  // then these, one after the other
    const char* shows;          // the page that shows after
    const char* lands;          // the control the keyboard is on (or inside) after
    const char* nextTab = nullptr;  // where Tab goes from there, when the test says
};

void PrintTo(const Action& action, std::ostream* out)
{
    *out << action.what;
}

class FocusAfterActions : public WindowKeyboard, public ::testing::WithParamInterface<Action> {};

TEST_P(FocusAfterActions, TheKeyboardLandsOnTheNextSensibleControl)
{
    const Action& action = GetParam();
    auto& harness = open(demoState(QString::fromUtf8(action.module), action.steps));
    for (const KeyStep& step : action.keys) {
        if (step.tabTo)
            ASSERT_TRUE(keys().tabInto(QString::fromUtf8(step.tabTo))) << step.tabTo << ": " << keys().focused().toStdString();
        keys().press(step.key, step.modifiers);
    }
    EXPECT_TRUE(ui().waitFor(QString::fromUtf8(action.shows)));
    ASSERT_TRUE(ui().waitSettled()) << ui().lastError().toStdString();
    EXPECT_TRUE(landsIn(QString::fromUtf8(action.lands)));
    // The keyboard is seen where it is, with one ring, inside the window.
    EXPECT_EQ(ringsShown(), 1) << "with " << ormelin::test::describeItems({focused()}).toStdString() << " focused";
    const QRectF rect = focused()->mapRectToScene(QRectF(0, 0, focused()->width(), focused()->height()));
    EXPECT_TRUE(QRectF(0, 0, harness.window()->width(), harness.window()->height()).contains(rect))
        << "the focused control lies at " << rect.x() << "," << rect.y();
    // The next Tab goes on from there, on the page: not back to the module list.
    if (action.nextTab) {
        keys().press(Qt::Key_Tab);
        EXPECT_TRUE(landsIn(QString::fromUtf8(action.nextTab)));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

const QStringList scanned = {QStringLiteral("press:heroButton:Scan"), QStringLiteral("wait:heroCard:ready")};
const QStringList reviewing = scanned + QStringList{QStringLiteral("press:reviewButton"),
                                                    QStringLiteral("wait:reviewContent"),
                                                    QStringLiteral("press:sidebarCategory:System Junk")};
const QStringList appsScanned = {QStringLiteral("press:appsHeroPrimaryPill"), QStringLiteral("wait:appsLeftoversSection")};
const QStringList appsList = appsScanned + QStringList{QStringLiteral("press:appsHeroPrimaryPill"),
                                                       QStringLiteral("wait:appsListView")};
const QStringList inspected = {QStringLiteral("press:tuneUpInspect"), QStringLiteral("wait:tuneUpMemoryRing")};
const QStringList duplicates = {QStringLiteral("press:stashFeatured:Find duplicate files"),
                                QStringLiteral("wait:stashRescan")};
const QStringList mapped = {QStringLiteral("press:diskMapChoice:Home"), QStringLiteral("wait:diskMapExplorer")};
const QStringList quickScanned = {QStringLiteral("press:quickBoostPrimaryButton"),
                                  QStringLiteral("wait:quickBoostHero:ready")};
const Qt::KeyboardModifiers alt = Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    Actions, FocusAfterActions,
    ::testing::Values(
        Action{"Review opens the review at its category", "Deep Clean", scanned, {{"reviewButton", Qt::Key_Space}},
               "reviewContent", "reviewSidebar"},
        Action{"Alt+Left goes back to the Review button", "Deep Clean", scanned,
               {{"reviewButton", Qt::Key_Space}, {nullptr, Qt::Key_Left, alt}}, "cleanupOverview", "reviewButton"},
        Action{"the arrows choose a category and the keyboard follows", "Deep Clean", reviewing,
               {{"sidebarCategory:System Junk", Qt::Key_Down}}, "reviewContent", "sidebarCategory:Browser Caches"},
        Action{"See All opens the list at its first control", "Apps", appsScanned,
               {{"appsHeroPrimary", Qt::Key_Space}}, "appsListView", "appsBackButton"},
        Action{"Alt+Left goes back to See All", "Apps", appsScanned,
               {{"appsHeroPrimary", Qt::Key_Space}, {nullptr, Qt::Key_Left, alt}}, "appsHeroPrimary",
               "appsHeroPrimary"},
        // The card goes with its app, and the page is scanned again: the keyboard waits for
        // the page's first action.
        Action{"an uninstall from an app's card leaves the keyboard on See All", "Apps", appsScanned,
               {{"appCardUninstall:Editor", Qt::Key_Space}, {"appsRemovalConfirm", Qt::Key_Space}},
               "appsRemovalReport", "appsHeroPrimary"},
        Action{"the arrows switch the Apps tabs and the keyboard follows", "Apps", appsList,
               {{"appsTab:Uninstaller", Qt::Key_Right}}, "appsTab:Updater", "appsTab:Updater"},
        Action{"a Stash category opens at its first control", "Stash", {},
               {{"stashFeatured:Find duplicate files", Qt::Key_Return}}, "stashDetail", "stashDetail"},
        Action{"the arrows choose a Stash category and the keyboard follows", "Stash", duplicates,
               {{"stashChip:Duplicates", Qt::Key_Right}}, "stashDetail", "stashChip:Similar Images"},
        Action{"a Tune Up section opens at its first control", "Tune Up", inspected,
               {{"tuneUpSectionOpen:Login items", Qt::Key_Return}}, "loginItemsView", "loginItemsView"},
        Action{"Alt+Left goes back from a Tune Up section to the control that opened it", "Tune Up", inspected,
               {{"tuneUpSectionOpen:Login items", Qt::Key_Return}, {nullptr, Qt::Key_Left, alt}}, "tuneUpOverview",
               "tuneUpSectionOpen:Login items"},
        Action{"Disk Map Back leaves the keyboard in the list", "Disk Map",
               mapped + QStringList{QStringLiteral("double:diskMapRow:Library"), QStringLiteral("wait:diskMapCrumb:1")},
               {{"diskMapBack", Qt::Key_Space}}, "diskMapContents", "diskMapContents"},
        // A control whose press starts work keeps the keyboard (busy) and after it, or hands it
        // to the result when it goes away with its page: never to the next action.
        Action{"a Toolkit tool keeps the keyboard while it runs and after", "Toolkit", {},
               {{"toolRun:clearQuickLookCache", Qt::Key_Space}}, "toolStatusText:clearQuickLookCache",
               "toolRun:clearQuickLookCache"},
        Action{"Quick Scan keeps the keyboard on its button", "Quick Boost", {},
               {{"quickBoostPrimaryButton", Qt::Key_Space}}, "quickBoostHero:ready", "quickBoostPrimaryButton"},
        Action{"Deep Clean's Scan keeps the keyboard on its button", "Deep Clean", {},
               {{"heroButton:Scan", Qt::Key_Space}}, "heroCard:ready", "heroButton:Clean All"},
        Action{"a category's Clean hands the keyboard to the card that shows the clean", "Deep Clean", scanned,
               {{"categoryAction:System Junk", Qt::Key_Space}}, "cleanupOverview", "heroButton:*"},
        Action{"the review's Clean Up hands the keyboard to the categories left", "Deep Clean", reviewing,
               {{"cleanUpButton", Qt::Key_Space}}, "sidebarCategory:Old Large Downloads", "sidebarCategory:*"},
        Action{"Inspect hands the keyboard to the memory it found", "Tune Up", {}, {{"tuneUpInspect", Qt::Key_Space}},
               "tuneUpMemoryRing", "tuneUpMemoryRing", "tuneUpFreeUpRam"},
        // A finding's button or a module's tile opens another module: the keyboard goes with
        // it, to the screen it opens.
        Action{"a finding's Open leads the keyboard to the module it opens", "Quick Boost", quickScanned,
               {{"findingOpen:junk", Qt::Key_Space}}, "cleanupOverview", "cleanupView"},
        Action{"a finding's Review leads the keyboard to the services it opens", "Quick Boost", quickScanned,
               {{"findingAction:hygiene", Qt::Key_Space}}, "launchAgentsView", "launchAgentsView"},
        Action{"a module's tile leads the keyboard to the module", "Quick Boost", quickScanned,
               {{"moduleTile:Stash", Qt::Key_Space}}, "stashView", "stashView"},
        // A finding's fix done in place: the keyboard stays in the finding's row, on its Open
        // when the fix took its button away, else on the button (what the clean moved is in
        // the Trash now, which the junk finding counts).
        Action{"a finding's Clean leaves the keyboard in its row", "Quick Boost", quickScanned,
               {{"findingAction:junk", Qt::Key_Space}, {"overviewConfirmProceed", Qt::Key_Return}}, "findingOpen:junk",
               "findingRow:junk"},
        Action{"a maintenance task keeps the keyboard on its Run", "Tune Up",
               inspected + QStringList{QStringLiteral("press:tuneUpSectionOpen:Maintenance tasks"),
                                       QStringLiteral("wait:maintenanceTasksView")},
               {{"maintenanceRun:freeUpRAM", Qt::Key_Space}}, "maintenanceStatus:freeUpRAM",
               "maintenanceRun:freeUpRAM"},
        Action{"Stash's Move to Trash keeps the keyboard after the move", "Stash",
               duplicates + QStringList{QStringLiteral("press:stashSmartSelect")},
               {{"stashMove", Qt::Key_Space}, {nullptr, Qt::Key_Return}}, "stashFreed", "stashMove"}),
    [](const ::testing::TestParamInfo<Action>& info) {
        std::string name;
        for (const char* at = info.param.what; *at; ++at)
            name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
        return name;
    });

// A clean ends with the hero's button, which acted or shows what acted, renamed under the
// keyboard ("Scan again" while the clean shows, "Clean All" once the card is ready again):
// a screen reader hears the new name, since Qt sends it the object without its name, once,
// by the name it settles on: not by the one it has while the clean's result shows.
struct RenamingClean {
    const char* what;
    std::vector<KeyStep> keys;
};

void PrintTo(const RenamingClean& clean, std::ostream* out)
{
    *out << clean.what;
}

class RenamedUnderTheKeyboard : public WindowKeyboard, public ::testing::WithParamInterface<RenamingClean> {};

TEST_P(RenamedUnderTheKeyboard, TheButtonIsHeardWithItsNewName)
{
    const RenamingClean& clean = GetParam();
    auto& harness = open(demoState(QStringLiteral("Deep Clean"), scanned));
    listen();
    for (const KeyStep& step : clean.keys) {
        if (step.tabTo)
            ASSERT_TRUE(keys().tabInto(QString::fromUtf8(step.tabTo))) << step.tabTo << ": " << keys().focused().toStdString();
        keys().press(step.key, step.modifiers);
    }
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:cleaned")));
    EXPECT_TRUE(landsIn(QStringLiteral("heroButton:Scan again")));
    EXPECT_TRUE(hears({QStringLiteral("Done")}));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:ready")));
    EXPECT_TRUE(landsIn(QStringLiteral("heroButton:Clean All")));
    EXPECT_TRUE(hears({QStringLiteral("Clean All, button")}));
    ui().spin(UiDriver::Timeout{1500});  // anything said late
    EXPECT_FALSE(heard({QStringLiteral("Scan again, button")})) << said().join(" | ").toStdString();
    EXPECT_EQ(said().count(QStringLiteral("Clean All, button")), 1) << said().join(" | ").toStdString();
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cleans, RenamedUnderTheKeyboard,
    ::testing::Values(RenamingClean{"CategoryClean", {{"categoryAction:System Junk", Qt::Key_Space}}},
                      RenamingClean{"CleanAll", {{"heroButton:Clean All", Qt::Key_Space}, {nullptr, Qt::Key_Return}}}),
    [](const ::testing::TestParamInfo<RenamingClean>& info) { return std::string(info.param.what); });

// Emptying the Trash from its card asks first (Cancel is the default); once confirmed, the
// keyboard goes to the hero that shows the clean and Tab goes on in the page.
TEST_F(WindowKeyboard, TheTrashEmptiedFromItsCardLeavesTheKeyboardOnThePage)
{
    auto& harness = open(demoState(QStringLiteral("Deep Clean"), scanned));
    ASSERT_TRUE(keys().tabInto(QStringLiteral("categoryAction:Trash Bins")));
    keys().press(Qt::Key_Space);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("cleanConfirmProceed")));
    ASSERT_TRUE(keys().tabTo(QStringLiteral("cleanConfirmProceed")));
    keys().press(Qt::Key_Return);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:cleaned")));
    ASSERT_TRUE(ui().waitSettled());
    EXPECT_TRUE(landsIn(QStringLiteral("heroButton:*")));
    EXPECT_TRUE(ormelin::test::shown(focused())) << keys().focused().toStdString();
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:ready")));
    EXPECT_TRUE(landsIn(QStringLiteral("heroButton:*")));
    keys().press(Qt::Key_Tab);
    EXPECT_TRUE(landsIn(QStringLiteral("detailArea")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A clean that leaves an item says why, and Tab reaches the list of what stayed, each item
// read with its reason.
TEST_F(WindowKeyboard, WhatACleanLeftIsHeardAndReachedByTab)
{
    auto& harness = open(demoState(QStringLiteral("Deep Clean"), scanned));
    listen();
    lock("Library/Caches/com.example.editor");
    ASSERT_TRUE(keys().tabInto(QStringLiteral("categoryAction:System Junk")));
    keys().press(Qt::Key_Space);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("heroCard:cleaned")));
    const QString reason = QStringLiteral("you don't have permission to move it");
    EXPECT_TRUE(hears({QStringLiteral("com.example.editor"), reason}));
    ASSERT_TRUE(ui().waitFor(QStringLiteral("cleanupLeftItemsTitle")));
    ASSERT_TRUE(keys().tabInto(QStringLiteral("cleanupLeftItemsDetails"), 6)) << keys().focused().toStdString();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(focused());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_TRUE(row->text(QAccessible::Name).contains(reason)) << row->text(QAccessible::Name).toStdString();
    EXPECT_EQ(ringsShown(), 1);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A move into a Trash whose folder takes nothing says that the Trash is what stands in the
// way, and a screen reader hears it; the keyboard stays on the button that moved.
TEST_F(WindowKeyboard, AMoveIntoALockedTrashSaysWhy)
{
    open(demoState(QStringLiteral("Stash"), duplicates + QStringList{QStringLiteral("press:stashSmartSelect")}));
    listen();
    lock(".local/share/Trash/files");
    ASSERT_TRUE(keys().tabTo(QStringLiteral("stashMove")));
    keys().press(Qt::Key_Space);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("stashConfirmDialog")));
    keys().press(Qt::Key_Return);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("stashFailuresTitle")));
    EXPECT_TRUE(hears({QStringLiteral("couldn't be moved"), QStringLiteral("Trash folder")}));
    EXPECT_TRUE(landsIn(QStringLiteral("stashMove")));
}

// The row menu of the Disk Map opens on its first command, which a screen reader hears, and
// holds only the commands that apply: a file has no "Open in Disk Map".
TEST_F(WindowKeyboard, TheDiskMapRowMenuOpensOnItsFirstCommand)
{
    open(demoState(QStringLiteral("Disk Map"), mapped));
    QAccessible::setActive(true);
    ASSERT_TRUE(keys().tabInto(QStringLiteral("diskMapContents")));
    // Down, or else Up, until the row has the keyboard.
    const auto downTo = [&](const QString& row) {
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
            for (int press = 0; press < 40 && !focusIn(QStringLiteral("diskMapRow:") + row); ++press)
                keys().press(key);
        return focusIn(QStringLiteral("diskMapRow:") + row);
    };
    const auto menuOf = [&](const QString& row, bool drills) {
        SCOPED_TRACE(row.toStdString());
        ASSERT_TRUE(downTo(row)) << keys().focused().toStdString();
        keys().press(Qt::Key_Menu);
        QAccessibleInterface* entry = focusedMenuEntry();
        ASSERT_TRUE(entry) << keys().focused().toStdString();
        EXPECT_TRUE(entry->text(QAccessible::Name).startsWith(QStringLiteral("Show in")))
            << entry->text(QAccessible::Name).toStdString();
        const QStringList commands = menuCommands(entry);
        EXPECT_EQ(commands.contains(QStringLiteral("Open in Disk Map")), drills) << commands.join(", ").toStdString();
        keys().press(Qt::Key_Escape);
        EXPECT_TRUE(landsIn(QStringLiteral("diskMapRow:") + row));
    };
    menuOf(QStringLiteral("Library"), true);
    ASSERT_TRUE(downTo(QStringLiteral("Downloads")));
    keys().press(Qt::Key_Return);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("diskMapCrumb:1")));
    menuOf(QStringLiteral("Big Installer 4.2.dmg"), false);
}

// Every drill, Back and jump empties the marks, and a screen reader hears how many went.
TEST_F(WindowKeyboard, MarksClearedByADrillAreHeard)
{
    open(demoState(QStringLiteral("Disk Map"), mapped));
    listen();
    ASSERT_TRUE(keys().tabInto(QStringLiteral("diskMapContents")));
    for (int press = 0; press < 40 && !focusIn(QStringLiteral("diskMapRow:Library")); ++press)
        keys().press(Qt::Key_Down);
    keys().press(Qt::Key_Space);  // Library marked
    keys().press(Qt::Key_Down);
    keys().press(Qt::Key_Space);  // and the row below it
    keys().press(Qt::Key_Up);
    keys().press(Qt::Key_Return);  // into Library
    ASSERT_TRUE(ui().waitFor(QStringLiteral("diskMapCrumb:1")));
    EXPECT_TRUE(hears({QStringLiteral("2 marks cleared")}));
    keys().press(Qt::Key_Space);  // one mark in Library
    keys().press(Qt::Key_Left, Qt::AltModifier);  // Back
    ASSERT_TRUE(ui().waitGone(QStringLiteral("diskMapCrumb:1")));
    EXPECT_TRUE(hears({QStringLiteral("1 mark cleared")}));
}

// Right on an app opens what it takes and Left closes it, each heard: opened with the lines
// the panel shows (the app, its support files, their sizes), then closed.
TEST_F(WindowKeyboard, AnAppsDetailsAreHeardAsTheyOpenAndClose)
{
    open(demoState(QStringLiteral("Apps"), appsList));
    listen();
    ASSERT_TRUE(keys().tabInto(QStringLiteral("appsList")));
    const auto onEditor = [&] {
        QAccessibleInterface* row = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
        return row && row->text(QAccessible::Name).startsWith(QStringLiteral("Editor"));
    };
    for (int press = 0; press < 20 && !onEditor(); ++press)
        keys().press(Qt::Key_Down);
    ASSERT_TRUE(onEditor()) << keys().focused().toStdString();

    keys().press(Qt::Key_Right);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("leftoverBreakdown:Editor")));
    // Every line of the panel, by its label and its size.
    QStringList words{QStringLiteral("What \u201CEditor\u201D takes"), QStringLiteral("opened")};
    for (QQuickItem* line : ormelin::test::itemsBelow(ui().find(QStringLiteral("leftoverBreakdown:Editor"))))
        if (line->objectName().startsWith(QStringLiteral("breakdownRow:")))
            for (QQuickItem* text : ormelin::test::itemsBelow(line))
                if (text->inherits("QQuickText") && ormelin::test::shown(text) &&
                    text->property("font").value<QFont>().family() != ui::iconFontFamily() &&
                    !text->property("text").toString().isEmpty())
                    words << text->property("text").toString().remove(QStringLiteral("\u00b7")).simplified();
    ASSERT_GT(words.size(), 4) << words.join(", ").toStdString();
    EXPECT_TRUE(hears(words));
    EXPECT_TRUE(onEditor()) << keys().focused().toStdString();

    keys().press(Qt::Key_Left);
    ASSERT_TRUE(ui().waitGone(QStringLiteral("leftoverBreakdown:Editor")));
    EXPECT_TRUE(hears({QStringLiteral("What \u201CEditor\u201D takes"), QStringLiteral("closed")}));
}

// The sort menu opens on its first choice, which has the keyboard and which a screen reader
// hears; Escape gives the keyboard back to the menu's button.
TEST_F(WindowKeyboard, TheAppsSortMenuOpensOnItsFirstChoice)
{
    open(demoState(QStringLiteral("Apps"), appsList));
    QAccessible::setActive(true);
    ASSERT_TRUE(keys().tabTo(QStringLiteral("appsSortMenu")));
    keys().press(Qt::Key_Space);
    QAccessibleInterface* entry = focusedMenuEntry();
    ASSERT_TRUE(entry) << keys().focused().toStdString();
    EXPECT_TRUE(entry->state().focused);
    EXPECT_TRUE(keys().focused().startsWith(QStringLiteral("appsSortItem:"))) << keys().focused().toStdString();
    const QStringList commands = menuCommands(entry);
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(entry->text(QAccessible::Name), commands.first());
    keys().press(Qt::Key_Escape);
    EXPECT_TRUE(landsIn(QStringLiteral("appsSortMenu")));
}

// "Show in File Manager" on a machine with no file manager (none answers on the bus, and
// xdg-open finds nothing to open the folder with), wherever it is offered: the screen says
// why, and so does a screen reader, and the keyboard stays where it was.
struct FailedReveal {
    const char* what;
    const char* module;
    QStringList steps;
    const char* unreadable;  // below the home, a folder made unreadable first; null for none
    const char* tabInto;
    std::vector<Qt::Key> keys;
    const char* lands;
};

void PrintTo(const FailedReveal& reveal, std::ostream* out)
{
    *out << reveal.what;
}

class FailedReveals : public WindowKeyboard, public ::testing::WithParamInterface<FailedReveal> {};

TEST_P(FailedReveals, SayWhy)
{
    const FailedReveal& reveal = GetParam();
    auto& harness = open(demoState(QString::fromUtf8(reveal.module), reveal.steps));
    if (reveal.unreadable) {
        const auto folder = harness.root().environment().home / reveal.unreadable;
        ASSERT_EQ(::chmod(folder.c_str(), 0), 0) << folder;
        locked_.push_back(folder);
        harness.root().folderAccess()->probe();
        ASSERT_TRUE(ui().waitFor(QStringLiteral("folderAccessBannerAction")));
    }
    ASSERT_TRUE(keys().tabInto(QString::fromUtf8(reveal.tabInto))) << keys().focused().toStdString();
    ASSERT_GT(ormelin::test::withoutFileManager(harness.window(), env.base() / "no-file-manager"), 0);
    listen();
    for (Qt::Key key : reveal.keys)
        keys().press(key);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("revealFailure")));
    const QString title = ui().find(QStringLiteral("revealFailureTitle"))->property("text").toString();
    const QString message = ui().find(QStringLiteral("revealFailureMessage"))->property("text").toString();
    EXPECT_TRUE(title.endsWith(QStringLiteral("could not be shown in the file manager"))) << title.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("No file manager answered, and xdg-open could not open the folder: "
                                                "no method available for opening")))
        << message.toStdString();
    EXPECT_TRUE(hears({title, QStringLiteral("no method available for opening")}));
    EXPECT_TRUE(landsIn(QString::fromUtf8(reveal.lands)));
    harness.grab(QStringLiteral("reveal-failure-") + QString::fromUtf8(reveal.what));
    // Dismissed, it goes.
    ASSERT_TRUE(ui().press(QStringLiteral("revealFailureDismiss")));
    EXPECT_TRUE(ui().waitGone(QStringLiteral("revealFailure")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reveals, FailedReveals,
    ::testing::Values(
        // The row menu opens on "Show in File Manager".
        FailedReveal{"DiskMapRowMenu", "Disk Map", mapped, nullptr, "diskMapContents", {Qt::Key_Menu, Qt::Key_Return},
                     "diskMapRow:*"},
        // Enter on a row of the list shows it.
        FailedReveal{"StashRow", "Stash", duplicates, nullptr, "stashList", {Qt::Key_Return}, "stashList"},
        FailedReveal{"DeepCleanUnreadableFolder", "Deep Clean", {}, "Library/Caches/com.example.editor",
                     "folderAccessBannerAction", {Qt::Key_Space}, "folderAccessBannerAction"}),
    [](const ::testing::TestParamInfo<FailedReveal>& info) { return std::string(info.param.what); });

// A button's name says what it acts on, beside the short word it shows: which category's
// "All" and "None", the marks "Clear" clears, how many apps "Uninstall" removes. The label
// shown comes first in the name.
struct NamedButton {
    const char* what;
    const char* module;
    QStringList steps;
    const char* button;
    const char* name;  // what a screen reader hears it called
};

void PrintTo(const NamedButton& button, std::ostream* out)
{
    *out << button.what;
}

class ButtonNames : public WindowKeyboard, public ::testing::WithParamInterface<NamedButton> {};

TEST_P(ButtonNames, SayWhatTheyActOn)
{
    const NamedButton& button = GetParam();
    open(demoState(QString::fromUtf8(button.module), button.steps));
    QAccessible::setActive(true);
    QQuickItem* item = ui().find(QString::fromUtf8(button.button));
    ASSERT_TRUE(item);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), button.name);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonNames,
    ::testing::Values(
        NamedButton{"ReviewAll", "Deep Clean", reviewing, "selectAllButton", "All of System Junk"},
        NamedButton{"ReviewNone", "Deep Clean", reviewing, "selectNoneButton", "None of System Junk"},
        NamedButton{"DiskMapClear", "Disk Map", mapped + QStringList{QStringLiteral("press:diskMapRow:Library")},
                    "diskMapClear", "Clear marks"},
        NamedButton{"Uninstall", "Apps", appsList + QStringList{QStringLiteral("press:appRowCheck:Editor")},
                    "appsFooterButton", "Uninstall 23.3 MB, 1 app"},
        // An application's name in a button's name is quoted, as in every sentence.
        NamedButton{"AppCardUninstall", "Apps", appsScanned, "appCardUninstall:Editor", "Uninstall \u201CEditor\u201D"},
        NamedButton{"AppRowSelect", "Apps", appsList, "appRowCheck:Editor", "Select \u201CEditor\u201D"},
        NamedButton{"AppRowDetails", "Apps", appsList, "appRowChevron:Editor", "What \u201CEditor\u201D takes"}),
    [](const ::testing::TestParamInfo<NamedButton>& info) { return std::string(info.param.what); });

// A maintenance task that needs an administrator, where no authentication agent runs to ask
// for the password: a screen reader hears that nothing was changed and what to do, and the
// keyboard stays on the task's Run. pkexec is a fake that answers as pkexec does then.
TEST_F(WindowKeyboard, AnAdministratorTaskWithoutAnAgentSaysWhatToDo)
{
    auto& harness = open(demoState(QStringLiteral("Tune Up"),
                                   inspected + QStringList{QStringLiteral("press:tuneUpSectionOpen:Maintenance tasks"),
                                                           QStringLiteral("wait:maintenanceTasksView")}));
    listen();
    const auto bin = env.base() / "fake-bin";
    ormelin::test::writeFakeProgram(
        bin, "pkexec", "echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127");
    ormelin::test::writeRecordingProgram(bin, "resolvectl");
    const platform::SystemCommands commands(harness.root().environment(), {bin}, {}, bin / "ormelin-admin-helper");
    harness.root().performance()->setMaintenanceRunner(
        [runner = system::MaintenanceTaskRunner(commands)](system::MaintenanceTaskKind kind) {
            return system::MaintenanceTaskRunner::runAsync(runner, kind);
        });
    ASSERT_TRUE(keys().tabTo(QStringLiteral("maintenanceRun:flushDNSCache")));
    keys().press(Qt::Key_Space);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("maintenanceStatus:flushDNSCache")));
    EXPECT_TRUE(hears({QStringLiteral("Flush DNS cache"), QStringLiteral("Nothing was changed"),
                       QStringLiteral("try again")}));
    EXPECT_TRUE(landsIn(QStringLiteral("maintenanceRun:flushDNSCache")));
}

TEST_F(WindowKeyboard, EscapeGivesTheKeyboardBackToTheButtonThatAsked)
{
    open(demoState(QStringLiteral("Toolkit")));
    ASSERT_TRUE(keys().tabTo(QStringLiteral("toolRun:emptyAllTrashes")));
    keys().press(Qt::Key_Space);
    ASSERT_TRUE(ui().waitFor(QStringLiteral("overviewConfirmDialog")));
    // The question is destructive: its default, and the keyboard's, is Cancel.
    EXPECT_TRUE(landsIn(QStringLiteral("overviewConfirmCancel")));
    keys().press(Qt::Key_Escape);
    ASSERT_TRUE(ui().waitGone(QStringLiteral("overviewConfirmDialog")));
    EXPECT_TRUE(landsIn(QStringLiteral("toolRun:emptyAllTrashes")));
}

// Enter in a question that deletes for good or removes takes Cancel: nothing goes.
struct Destructive {
    const char* what;
    const char* module;
    QStringList steps;
    const char* dialog;
    std::vector<const char*> kept;  // below the home, what must stay where it is
};

void PrintTo(const Destructive& question, std::ostream* out)
{
    *out << question.what;
}

class DestructiveQuestions : public WindowKeyboard, public ::testing::WithParamInterface<Destructive> {};

TEST_P(DestructiveQuestions, EnterCancels)
{
    const Destructive& question = GetParam();
    auto& harness = open(demoState(QString::fromUtf8(question.module), question.steps));
    ASSERT_TRUE(ui().waitFor(QString::fromUtf8(question.dialog)));
    const auto environment = harness.root().environment();
    ASSERT_TRUE(ui().waitSettled()) << ui().lastError().toStdString();
    keys().press(Qt::Key_Return);
    EXPECT_TRUE(ui().waitGone(QString::fromUtf8(question.dialog)));
    // Return must start nothing, so there is no state to wait for: a moment for work it
    // started by mistake to begin, then the end of any that did.
    ui().spin(UiDriver::Timeout{1500});
    QThreadPool::globalInstance()->waitForDone();
    for (const char* path : question.kept)
        EXPECT_TRUE(platform::exists(environment.home / path) || platform::exists(environment.systemRoot / path))
            << path << " went";
}

INSTANTIATE_TEST_SUITE_P(
    Questions, DestructiveQuestions,
    ::testing::Values(
        Destructive{"EmptyAllTrashes", "Toolkit",
                    {QStringLiteral("press:toolRun:emptyAllTrashes"), QStringLiteral("wait:overviewConfirmDialog")},
                    "overviewConfirmDialog", {".local/share/Trash/files/Old Project/src/main.c"}},
        Destructive{"Uninstall", "Apps",
                    appsList + QStringList{QStringLiteral("press:appRowCheck:Editor"),
                                           QStringLiteral("press:appsFooterButton"),
                                           QStringLiteral("wait:appsRemovalConfirm")},
                    "appsRemovalConfirm", {"Applications/Editor.app", "Library/Caches/com.example.editor"}}),
    [](const ::testing::TestParamInfo<Destructive>& info) { return std::string(info.param.what); });

TEST_F(WindowKeyboard, TheAdvisorsPanelHoldsTheKeyboardUntilEscape)
{
    auto& harness = open(demoState(QStringLiteral("Tune Up"), {QStringLiteral("press:tuneUpInspect"),
                                                               QStringLiteral("wait:tuneUpMemoryRing")}));
    ASSERT_TRUE(keys().tabTo(QStringLiteral("tuneUpAskAI")));
    keys().press(Qt::Key_Space);
    auto* agent = harness.root().agent();
    ASSERT_TRUE(ui().waitUntil([&] { return agent->isPresented(); }));
    ASSERT_TRUE(landsIn(QStringLiteral("agentChatComposer")));
    // Round and round its own controls, both ways; F6 and Alt+Left stay in it too.
    for (const auto modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        for (int press = 0; press < 12; ++press) {
            keys().press(Qt::Key_Tab, modifiers);
            EXPECT_TRUE(focusIn(QStringLiteral("agentChatPanel"))) << "Tab " << press << " left for " << keys().focused().toStdString();
        }
    }
    keys().press(Qt::Key_F6);
    keys().press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(focusIn(QStringLiteral("agentChatPanel"))) << keys().focused().toStdString();
    EXPECT_TRUE(agent->isPresented());
    keys().press(Qt::Key_Escape);
    EXPECT_FALSE(agent->isPresented());
    EXPECT_TRUE(landsIn(QStringLiteral("tuneUpAskAI")));
}

// Every list by keys: Tab reaches it, the arrows move its current row, which holds the
// keyboard (a screen reader hears it), and Space ticks (or unticks) the row they reached.
struct ListCase {
    const char* what;
    const char* module;
    QStringList steps;
    const char* list;
};

void PrintTo(const ListCase& list, std::ostream* out)
{
    *out << list.what;
}

class EveryList : public WindowKeyboard, public ::testing::WithParamInterface<ListCase> {};

TEST_P(EveryList, DownSpaceDownSpaceChangesTwoRows)
{
    const ListCase& list = GetParam();
    open(demoState(QString::fromUtf8(list.module), list.steps));
    ASSERT_TRUE(keys().tabInto(QString::fromUtf8(list.list)));
    QAccessible::setActive(true);
    const auto ticked = [&] {
        int count = 0;
        for (QQuickItem* row : ormelin::test::itemsBelow(ui().find(QString::fromUtf8(list.list)))) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
            if (row->isVisible() && accessible && accessible->role() == QAccessible::ListItem &&
                accessible->state().checked)
                ++count;
        }
        return count;
    };
    const int before = ticked();
    QString rowsHeard;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space}) {
        keys().press(key);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused());
        ASSERT_TRUE(accessible);
        // The row the arrows reached has the keyboard, and says what it is.
        EXPECT_EQ(accessible->role(), QAccessible::ListItem) << keys().focused().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(accessible->state().focused);
        rowsHeard += accessible->text(QAccessible::Name) + QLatin1Char('|');
    }
    // Two rows changed: ticked, or unticked where the list starts with every row ticked.
    EXPECT_EQ(std::abs(ticked() - before), 2) << "heard " << rowsHeard.toStdString();
    EXPECT_EQ(ringsShown(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EveryList,
    ::testing::Values(ListCase{"AppsUninstaller", "Apps", appsList, "appsList"},
                      ListCase{"AppsLeftovers", "Apps",
                               appsList + QStringList{QStringLiteral("press:appsTab:Leftovers"),
                                                      QStringLiteral("wait:appsLeftoversList")},
                               "appsLeftoversList"},
                      ListCase{"Stash", "Stash", duplicates, "stashList"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ormelin::app
