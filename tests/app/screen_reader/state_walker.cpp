// The window in each state of the window-state list, for the screen-reader test
// (screen_reader_test.py), which reads it through AT-SPI as a screen reader does. One process
// walks every state: each in a fresh test environment (a demo tree where the state has one)
// with the real window on the display, driven by commands read line by line from standard
// input, each answered by one line of JSON on standard output:
//   states           the states' names, in order
//   enter N          shows state N; says what the window shows that a screen reader must
//                    read: its title, its texts, its controls with the role and state they
//                    stand for, the open confirmation, the focused control
//   key KEY          presses Tab, Backtab, Return, Escape, F6, … and says where the focus is
//   describe         says the same again, as the window shows it now
//   enter-destroys   presses Return in the open confirmation and says whether it closed and
//                    whether any file of the state's tree moved or vanished
//   leave            closes the state's window
// and, for the tasks a person does by keyboard alone (screen_reader_test.py's tasks):
//   open MODULE      shows the module in a fresh demo home, as `enter` does a state
//   tabto NAME       presses Tab until the control NAME (or an item inside it) has the focus;
//                    "heard:TEXT" names a control that has no object name of its own (in Qt
//                    Quick's folder chooser) by its accessible name
//   arrowto TEXT     presses Down until the focused row's accessible name starts with TEXT
//   act KEY|UNTIL    presses KEY, then runs the window until UNTIL holds (conditions joined by
//                    "&": shown:NAME, gone:NAME, idle:NAME, focus:NAME; stages one after the
//                    other joined by ">") and the focus has settled; says where the focus is
//                    and which progress bars showed meanwhile
//   type TEXT        types TEXT into the focused field, key by key
//   refresh NAME     puts more of the machine's memory in use and runs the window until the
//                    item NAME shows another text (a live gauge's next reading); says which
//                    progress bars showed meanwhile
//   read NAME        the text a named item shows (its text, else its accessible name)
//   lock PATH        takes the write permission of PATH (below the home) from its owner, as a
//                    person locks a folder: nothing moves into or out of it (given back at leave)
//   immutable PATH   marks PATH (below the home) immutable (chattr +i) until leave; answers
//                    "unavailable" where this file system or user cannot
//   noagent          runs the Tune Up tasks that need an administrator with a fake pkexec that
//                    answers as pkexec does where no authentication agent runs
//   machine          the next `open` reads this machine's own processes, memory and processor
//                    times (the real /proc) instead of the fixed ones: for a look by ear at a
//                    busy process list (orca_tasks.sh), never in the suite
//   nofilemanager    "Show in File Manager" on the screen shown answers as on a machine with no
//                    file manager: none on the bus, and an xdg-open that cannot open a folder
//   quit
// As root, the walker gives up its right to bypass file permissions at its start, as the
// test programs do, so a locked folder is locked for it too.
// The event loop runs between commands, so the window answers the screen reader meanwhile.
#include "platform/system_commands.h"
#include "support/accessibility_walk.h"
#include "support/enforced_permissions.h"
#include "support/fake_program.h"
#include "support/inode_flag.h"
#include "support/no_file_manager.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "support/window_states.h"
#include "system/maintenance_task_runner.h"
#include "system/performance_coordinator.h"
#include "ui/kit/symbol_map.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSaveFile>
#include <QSequentialIterable>
#include <QSocketNotifier>
#include <QTest>
#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace ormelin;
using app::UiDriver;
using ormelin::test::shown;
using ormelin::test::visibleRect;

namespace {

QJsonArray rectJson(const QRectF& rect)
{
    return {qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height())};
}

QVariant attached(QQuickItem* item, const char* name)
{
    return QQmlProperty(item, QString::fromLatin1(name), qmlContext(item)).read();
}

bool inherits(const QQuickItem* item, const char* className)
{
    return item->inherits(className);
}

bool interactive(const QQuickItem* item)
{
    if (inherits(item, "QQuickScrollBar") || inherits(item, "QQuickScrollIndicator"))
        return false;
    if (inherits(item, "QQuickAbstractButton"))
        return true;
    if (inherits(item, "QQuickControl"))
        return (item->property("focusPolicy").toInt() & Qt::TabFocus) != 0;
    return item->activeFocusOnTab();
}

// What a control stands for, as a screen reader must hear it: the roles it may have there
// and the state it shows.
QJsonObject expectation(QQuickItem* item)
{
    QJsonObject expected;
    const QVariant checkState = item->property("checkState");
    const QVariant selected = item->property("selected");
    if (inherits(item, "QQuickTabButton")) {
        // The kit's tab says which one is chosen by `selected`.
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("page tab")};
        expected[QStringLiteral("selected")] =
            (selected.isValid() ? selected : item->property("checked")).toBool();
    } else if (inherits(item, "QQuickRadioButton")) {
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("radio button")};
        expected[QStringLiteral("checked")] = item->property("checked").toBool();
    } else if (inherits(item, "QQuickSwitch")) {
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("check box"), QStringLiteral("toggle button")};
        expected[QStringLiteral("checked")] = item->property("checked").toBool();
    } else if (checkState.isValid() && inherits(item, "QQuickAbstractButton")) {
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("check box")};
        expected[QStringLiteral("checked")] = checkState.toInt() == Qt::Checked;
        expected[QStringLiteral("mixed")] = checkState.toInt() == Qt::PartiallyChecked;
    } else if (selected.isValid() && selected.typeId() == QMetaType::Bool && inherits(item, "QQuickAbstractButton")) {
        // A control that shows a choice must say whether it is the one chosen.
        expected[QStringLiteral("roles")] =
            QJsonArray{QStringLiteral("radio button"), QStringLiteral("page tab"), QStringLiteral("list item")};
        expected[QStringLiteral("chosen")] = selected.toBool();
    } else if (inherits(item, "QQuickMenuBarItem")) {
        // Qt 6.4 calls a menu bar's entry a menu bar.
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("menu"), QStringLiteral("menu item"),
                                                      QStringLiteral("menu bar")};
    } else if (inherits(item, "QQuickAbstractButton")) {
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("push button"), QStringLiteral("menu item"),
                                                      QStringLiteral("check box"), QStringLiteral("radio button"),
                                                      QStringLiteral("page tab"), QStringLiteral("list item")};
    }
    return expected;
}

void collect(QQuickItem* item, const QString& iconFont, QJsonArray& texts, QJsonArray& controls)
{
    if (!item || !item->isVisible() || item->opacity() < 0.01)
        return;
    if (shown(item) && !visibleRect(item).isEmpty()) {
        if (inherits(item, "QQuickText") && item->property("font").value<QFont>().family() != iconFont) {
            const QString text = item->property("text").toString().simplified();
            if (!text.isEmpty()) {
                QJsonObject entry{{QStringLiteral("text"), text},
                                  {QStringLiteral("heading"), item->property("heading").toBool()},
                                  {QStringLiteral("ignored"), attached(item, "Accessible.ignored").toBool()},
                                  {QStringLiteral("name"), item->objectName()}};
                texts.append(entry);
            }
        }
        if (item->isEnabled() && interactive(item)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
            QJsonObject entry{
                {QStringLiteral("id"), qint64(reinterpret_cast<quintptr>(static_cast<QObject*>(item)))},
                {QStringLiteral("object"), item->objectName()},
                {QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className())},
                {QStringLiteral("name"), accessible ? accessible->text(QAccessible::Name) : QString()},
                {QStringLiteral("rect"), rectJson(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))},
                {QStringLiteral("expect"), expectation(item)}};
            controls.append(entry);
        }
    }
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collect(child, iconFont, texts, controls);
}

// The dialogs and menus open over the window (a tooltip is none): the popups whose items
// the window's overlay shows.
QList<QObject*> openPopups(QQuickWindow* window)
{
    QList<QObject*> open;
    const auto layers = window->contentItem()->childItems();
    for (QQuickItem* layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        const auto items = layer->childItems();
        for (QQuickItem* item : items) {
            QObject* popup = item->parent();
            if (item->isVisible() && popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip"))
                open << popup;
        }
    }
    return open;
}

bool popupOpen(QQuickWindow* window)
{
    return !openPopups(window).isEmpty();
}

// The open confirmation, if any: a shown popup with a prompt.
QJsonObject openConfirmation(QQuickWindow* window)
{
    const auto popups = openPopups(window);
    for (QObject* object : popups) {
        if (!object->property("prompt").isValid() || object->property("title").toString().isEmpty())
            continue;
        // The lines are gadgets (a prompt's) or maps (a dialog given them in QML).
        QJsonArray lines;
        const QVariant list = object->property("lines");
        const auto field = [](const QVariant& line, const char* name) {
            if (const QMetaObject* gadget = line.metaType().metaObject()) {
                const int index = gadget->indexOfProperty(name);
                return index < 0 ? QString() : gadget->property(index).readOnGadget(line.constData()).toString();
            }
            return line.toMap().value(QString::fromLatin1(name)).toString();
        };
        if (list.canConvert<QSequentialIterable>()) {
            const auto iterable = list.value<QSequentialIterable>();
            for (const QVariant& line : iterable)
                lines.append(QJsonObject{{QStringLiteral("label"), field(line, "label")},
                                         {QStringLiteral("value"), field(line, "value")}});
        }
        return {{QStringLiteral("title"), object->property("title").toString()},
                {QStringLiteral("message"), object->property("message").toString()},
                {QStringLiteral("destructive"), object->property("destructive").toBool()},
                {QStringLiteral("lines"), lines}};
    }
    return {};
}

// The item that holds the keyboard (the advisor's open panel), or null when none does.
QQuickItem* keyboardHolder(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("holdsKeyboard").toBool())
        return item;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = keyboardHolder(child))
            return found;
    }
    return nullptr;
}

bool below(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

QJsonObject focusJson(QQuickWindow* window)
{
    QQuickItem* item = window->activeFocusItem();
    if (!item)
        return {};
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF seen = visibleRect(item);
    return {{QStringLiteral("object"), item->objectName()},
            {QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className())},
            {QStringLiteral("rect"), rectJson(rect)},
            {QStringLiteral("shown"), shown(item)},
            // Wholly inside the window and every clipping ancestor (scrolled into view).
            {QStringLiteral("inView"), !seen.isEmpty() && seen.width() >= rect.width() - 1 &&
                                           seen.height() >= rect.height() - 1}};
}

// Every entry under `root` with its inode and size, to tell whether anything moved.
std::set<std::string> treeListing(const std::filesystem::path& root)
{
    std::set<std::string> entries;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0)
            entries.insert(it->path().string() + "|" + std::to_string(info.st_ino) + "|" +
                           std::to_string(info.st_size));
    }
    return entries;
}

std::optional<Qt::Key> keyNamed(const QString& name, Qt::KeyboardModifiers* modifiers)
{
    *modifiers = Qt::NoModifier;
    QString key = name;
    while (key.contains(QLatin1Char('+'))) {
        const QString modifier = key.section(QLatin1Char('+'), 0, 0);
        key = key.section(QLatin1Char('+'), 1);
        if (modifier == QLatin1String("Shift"))
            *modifiers |= Qt::ShiftModifier;
        else if (modifier == QLatin1String("Ctrl"))
            *modifiers |= Qt::ControlModifier;
        else if (modifier == QLatin1String("Alt"))
            *modifiers |= Qt::AltModifier;
    }
    static const QList<std::pair<QString, Qt::Key>> keys = {
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Backtab"), Qt::Key_Backtab},
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Space"), Qt::Key_Space},   {QStringLiteral("F6"), Qt::Key_F6},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Home"), Qt::Key_Home},     {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Menu"), Qt::Key_Menu},
    };
    for (const auto& [keyName, value] : keys) {
        if (keyName == key)
            return value;
    }
    // A letter, for a shortcut (Ctrl+Shift+A).
    if (key.size() == 1 && key.at(0).isLetter() && key.at(0).unicode() < 128)
        return Qt::Key(key.at(0).toUpper().unicode());
    return std::nullopt;
}

class Walker {
public:
    Walker() : states_(test::windowStates()) {}

    QJsonObject run(const QString& line)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("states")) {
            QJsonArray names;
            for (const auto& state : states_)
                names.append(state.name);
            return {{QStringLiteral("states"), names}};
        }
        if (command == QLatin1String("enter"))
            return enter(argument.toInt());
        if (command == QLatin1String("describe"))
            return harness_ ? describe(QString()) : QJsonObject{{QStringLiteral("error"), QStringLiteral("no state")}};
        if (command == QLatin1String("key"))
            return key(argument);
        if (command == QLatin1String("enter-destroys"))
            return enterInConfirmation();
        if (const auto answer = runTaskCommand(command, argument))
            return *answer;
        if (command == QLatin1String("leave")) {
            leave();
            return {{QStringLiteral("left"), true}};
        }
        return {{QStringLiteral("error"), QStringLiteral("unknown command: ") + line}};
    }

    void leave()
    {
        if (harness_)
            harness_->close();
        harness_.reset();
        QThreadPool::globalInstance()->waitForDone();
        for (const auto& path : std::exchange(locked_, {}))
            ::chmod(path.c_str(), 0755);
        immutable_.clear();
        env_.reset();
    }

private:
    QJsonObject enter(int index)
    {
        leave();
        if (index < 0 || index >= int(states_.size()))
            return {{QStringLiteral("error"), QStringLiteral("no state %1").arg(index)}};
        const auto& state = states_[std::size_t(index)];
        if (const auto error = show(state))
            return {{QStringLiteral("error"), *error}};
        return describe(state.name);
    }

    // Shows the window in `state`, in a fresh test environment; what went wrong, if anything.
    std::optional<QString> show(const test::WindowState& state)
    {
        env_ = std::make_unique<test::TestEnvironment>();
        environment_ = test::windowStateEnvironment(state, *env_);
        if (std::exchange(machineNext_, false))
            environment_.procRoot = "/proc";
        harness_ = std::make_unique<test::ScreenHarness>(environment_);
        if (!harness_->loaded())
            return QStringLiteral("the window did not load");
        QQuickWindow* window = harness_->window();
        window->requestActivate();
        QTest::qWaitForWindowActive(window, 5000);
        const auto entered = test::enterWindowState(*harness_, state);
        if (!entered)
            return QString::fromStdString(entered.message());
        return std::nullopt;
    }

    QJsonObject describe(const QString& name)
    {
        QQuickWindow* window = harness_->window();
        QJsonArray texts;
        QJsonArray controls;
        collect(window->contentItem(), ui::iconFontFamily(), texts, controls);
        // The controls inside the panel that holds the keyboard are all a person reaches.
        QQuickItem* holder = keyboardHolder(window->contentItem());
        const QJsonArray holderRect =
            holder ? rectJson(holder->mapRectToScene(QRectF(0, 0, holder->width(), holder->height()))) : QJsonArray();
        QJsonArray reachable;
        for (const QJsonValue& control : std::as_const(controls)) {
            auto* item = qobject_cast<QQuickItem*>(reinterpret_cast<QObject*>(control[QStringLiteral("id")].toInteger()));
            if (item && !attached(item, "Accessible.ignored").toBool() && (!holder || below(item, holder)))
                reachable.append(control[QStringLiteral("name")]);
        }
        return {{QStringLiteral("state"), name},
                {QStringLiteral("window"), rectJson(QRectF(0, 0, window->width(), window->height()))},
                {QStringLiteral("title"), window->title()},
                {QStringLiteral("texts"), texts},
                {QStringLiteral("controls"), controls},
                {QStringLiteral("confirmation"), openConfirmation(window)},
                {QStringLiteral("popupOpen"), popupOpen(window)},
                {QStringLiteral("holder"), holderRect},
                {QStringLiteral("reachableNames"), reachable},
                {QStringLiteral("focus"), focusJson(window)},
                {QStringLiteral("warnings"), QJsonArray::fromStringList(harness_->takeWarnings())}};
    }

    QJsonObject key(const QString& name)
    {
        if (!harness_)
            return {{QStringLiteral("error"), QStringLiteral("no state entered")}};
        Qt::KeyboardModifiers modifiers;
        const auto key = keyNamed(name, &modifiers);
        if (!key)
            return {{QStringLiteral("error"), QStringLiteral("no key ") + name}};
        QTest::keyClick(harness_->window(), *key, modifiers);
        if (!harness_->driver().waitSettled())
            return {{QStringLiteral("error"), harness_->driver().lastError()}};
        return {{QStringLiteral("focus"), focusJson(harness_->window())}};
    }

    // Return in the open confirmation; after it the files of the state's tree are compared
    // with those before, once the work it may have started is over.
    QJsonObject enterInConfirmation()
    {
        if (!harness_)
            return {{QStringLiteral("error"), QStringLiteral("no state entered")}};
        const auto before = treeListing(env_->base());
        QTest::keyClick(harness_->window(), Qt::Key_Return);
        auto& driver = harness_->driver();
        const bool closed = driver.waitUntil([&] { return openConfirmation(harness_->window()).isEmpty(); });
        // Return must start nothing, so there is no state to wait for: a moment for work it
        // started by mistake to begin, then the end of any that did.
        driver.spin(UiDriver::Timeout{1500});
        QThreadPool::globalInstance()->waitForDone();
        driver.waitSettled();
        const auto after = treeListing(env_->base());
        QJsonArray changed;
        for (const auto& entry : before) {
            if (!after.contains(entry))
                changed.append(QString::fromStdString(entry.substr(0, entry.find('|'))));
        }
        for (const auto& entry : after) {
            if (!before.contains(entry))
                changed.append(QString::fromStdString(entry.substr(0, entry.find('|'))));
        }
        return {{QStringLiteral("closed"), closed},
                {QStringLiteral("changed"), changed},
                {QStringLiteral("focus"), focusJson(harness_->window())}};
    }

    // --- The tasks' commands ---

    std::optional<QJsonObject> runTaskCommand(const QString& command, const QString& argument)
    {
        if (command == QLatin1String("open"))
            return openModule(argument);
        if (!harness_ && (command == QLatin1String("tabto") || command == QLatin1String("arrowto") ||
                          command == QLatin1String("act") || command == QLatin1String("type") ||
                          command == QLatin1String("refresh") || command == QLatin1String("read")))
            return QJsonObject{{QStringLiteral("error"), QStringLiteral("no module open")}};
        if (command == QLatin1String("tabto"))
            return tabTo(argument);
        if (command == QLatin1String("arrowto"))
            return arrowTo(argument);
        if (command == QLatin1String("act"))
            return act(argument);
        if (command == QLatin1String("type")) {
            for (const QChar character : argument)  // plain ASCII text, key by key
                QTest::keyClick(harness_->window(), character.toLatin1());
            if (!harness_->driver().waitSettled())
                return QJsonObject{{QStringLiteral("error"), harness_->driver().lastError()}};
            return taskFocus();
        }
        if (command == QLatin1String("refresh"))
            return refresh(argument);
        if (command == QLatin1String("read"))
            return readItem(argument);
        if (command == QLatin1String("lock"))
            return lock(argument);
        if (command == QLatin1String("immutable"))
            return makeImmutable(argument);
        if (command == QLatin1String("noagent"))
            return withoutAgent();
        if (command == QLatin1String("machine")) {
            machineNext_ = true;
            return QJsonObject{{QStringLiteral("machine"), true}};
        }
        if (command == QLatin1String("nofilemanager"))
            return QJsonObject{{QStringLiteral("reveals"),
                                test::withoutFileManager(harness_->window(), env_->base() / "no-file-manager")}};
        return std::nullopt;
    }

    QJsonObject lock(const QString& relative)
    {
        const auto path = environment_.home / relative.toStdString();
        if (::chmod(path.c_str(), 0555) != 0)
            return {{QStringLiteral("error"), QStringLiteral("cannot lock ") + relative}};
        locked_.push_back(path);
        return {{QStringLiteral("locked"), relative}};
    }

    QJsonObject makeImmutable(const QString& relative)
    {
        auto flag = std::make_unique<test::InodeFlag>(environment_.home / relative.toStdString(), FS_IMMUTABLE_FL);
        if (!flag->set())
            return {{QStringLiteral("unavailable"), QStringLiteral("cannot mark ") + relative
                                                         + QStringLiteral(" immutable here (chattr +i needs "
                                                                          "CAP_LINUX_IMMUTABLE and ext4, xfs or btrfs)")}};
        immutable_.push_back(std::move(flag));
        return {{QStringLiteral("immutable"), relative}};
    }

    QJsonObject withoutAgent()
    {
        const auto bin = env_->base() / "fake-bin";
        test::writeFakeProgram(
            bin, "pkexec", "echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127");
        test::writeRecordingProgram(bin, "resolvectl");
        const platform::SystemCommands commands(environment_, {bin}, {}, bin / "ormelin-admin-helper");
        harness_->root().performance()->setMaintenanceRunner(
            [runner = system::MaintenanceTaskRunner(commands)](system::MaintenanceTaskKind kind) {
                return system::MaintenanceTaskRunner::runAsync(runner, kind);
            });
        return {{QStringLiteral("noagent"), true}};
    }

    QJsonObject openModule(const QString& module)
    {
        leave();
        if (const auto error = show({.name = module, .module = module, .demo = true}))
            return {{QStringLiteral("error"), *error}};
        QJsonObject answer = describe(module);
        answer[QStringLiteral("focus")] = taskFocusJson();
        return answer;
    }

    // The nearest item at or around `item` with an object name.
    static QQuickItem* named(QQuickItem* item)
    {
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        return item;
    }

    static bool nameMatches(const QQuickItem* item, const QString& wanted)
    {
        if (!item)
            return false;
        // "heroButton:*": any name with that beginning (a button whose name follows its label).
        return wanted.endsWith(QLatin1Char('*')) ? item->objectName().startsWith(wanted.chopped(1))
                                                  : item->objectName() == wanted;
    }

    // Whether the focus is on the named control or inside it.
    bool focusAt(const QString& wanted) const
    {
        static const QString heard = QStringLiteral("heard:");
        if (wanted.startsWith(heard))
            return accessibleName(harness_->window()->activeFocusItem()) == wanted.mid(heard.size());
        for (QQuickItem* at = harness_->window()->activeFocusItem(); at; at = at->parentItem())
            if (nameMatches(at, wanted))
                return true;
        return false;
    }

    // Presses the key and runs the window until the focus has moved (a second at most): with
    // a screen reader listening, a key goes to it first and reaches the window later.
    void pressAndFollow(Qt::Key key)
    {
        QQuickItem* before = harness_->window()->activeFocusItem();
        QTest::keyClick(harness_->window(), key);
        harness_->driver().waitUntil([&] { return harness_->window()->activeFocusItem() != before; },
                                     UiDriver::Timeout{1000});
    }

    QJsonObject tabTo(const QString& wanted)
    {
        for (int press = 0; press < 80 && !focusAt(wanted); ++press)
            pressAndFollow(Qt::Key_Tab);
        if (!focusAt(wanted))
            return {{QStringLiteral("error"), QStringLiteral("Tab does not reach ") + wanted}};
        return taskFocus();
    }

    static QString accessibleName(QQuickItem* item)
    {
        QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    QJsonObject arrowTo(const QString& text)
    {
        const auto there = [&] { return accessibleName(harness_->window()->activeFocusItem()).startsWith(text); };
        for (int press = 0; press < 60 && !there(); ++press)
            pressAndFollow(Qt::Key_Down);
        if (!there())
            return {{QStringLiteral("error"), QStringLiteral("Down does not reach a row named ") + text}};
        return taskFocus();
    }

    // One condition of `act`: "shown:NAME", "gone:NAME", "idle:NAME" (shown and not busy),
    // "focus:NAME".
    bool holds(const QString& condition) const
    {
        const QString kind = condition.section(QLatin1Char(':'), 0, 0);
        const QString name = condition.section(QLatin1Char(':'), 1);
        auto& driver = harness_->driver();
        if (kind == QLatin1String("shown"))
            return driver.find(name) != nullptr;
        if (kind == QLatin1String("gone"))
            return driver.find(name) == nullptr;
        if (kind == QLatin1String("idle")) {
            QQuickItem* item = driver.find(name);
            return item && !item->property("busy").toBool();
        }
        if (kind == QLatin1String("focus"))
            return focusAt(name);
        return false;
    }

    // The progress bars a screen reader may hear move now: kit bars that show how far work has
    // come, by the path their accessible object has on the bus.
    void noteProgress(QSet<QString>& paths) const
    {
        const auto items = test::itemsBelow(harness_->window()->contentItem());
        for (QQuickItem* item : items) {
            // Shown or not: fast work may show its bar only between two looks.
            if (!item->property("progress").toBool())
                continue;
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item))
                paths.insert(QStringLiteral("/org/a11y/atspi/accessible/") +
                             QString::number(QAccessible::uniqueId(accessible)));
        }
    }

    // A gigabyte less of the fixed machine's memory is available from now on: the next
    // sample reads a larger share in use. The text is replaced whole, so a sample never reads
    // half of it.
    bool useMoreMemory()
    {
        const QString path = QString::fromStdString((environment_.procRoot / "meminfo").string());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        bool moved = false;
        for (QString& line : lines) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() == 3 && fields[0] == QLatin1String("MemAvailable:")) {
                line = QStringLiteral("MemAvailable: %1 kB").arg(fields[1].toLongLong() - 1024 * 1024);
                moved = true;
            }
        }
        QSaveFile out(path);
        return moved && out.open(QIODevice::WriteOnly) && out.write(lines.join(QLatin1Char('\n')).toLatin1()) >= 0 &&
               out.commit();
    }

    QJsonObject refresh(const QString& name)
    {
        const QString before = readItem(name).value(QStringLiteral("text")).toString();
        if (!useMoreMemory())
            return {{QStringLiteral("error"), QStringLiteral("the machine's memory reading cannot be moved")}};
        QSet<QString> progress;
        const bool moved = harness_->driver().waitUntil([&] {
            noteProgress(progress);
            return readItem(name).value(QStringLiteral("text")).toString() != before;
        });
        if (!moved)
            return {{QStringLiteral("error"), name + QStringLiteral(" still shows ") + before}};
        QJsonObject answer = taskFocus();
        answer[QStringLiteral("progress")] = QJsonArray::fromStringList(progress.values());
        return answer;
    }

    QJsonObject act(const QString& argument)
    {
        const QString keyName = argument.section(QLatin1Char('|'), 0, 0);
        // Stages one after the other ("shown:A>shown:B": A shows, and then B), each a set of
        // conditions that hold together.
        const QStringList stages = argument.section(QLatin1Char('|'), 1).split(QLatin1Char('>'), Qt::SkipEmptyParts);
        Qt::KeyboardModifiers modifiers;
        const auto key = keyNamed(keyName, &modifiers);
        if (!key)
            return {{QStringLiteral("error"), QStringLiteral("no key ") + keyName}};
        QSet<QString> progress;
        noteProgress(progress);
        QTest::keyClick(harness_->window(), *key, modifiers);
        auto& driver = harness_->driver();
        for (const QString& stage : stages) {
            const QStringList until = stage.split(QLatin1Char('&'), Qt::SkipEmptyParts);
            const auto allHold = [&] {
                noteProgress(progress);
                return std::all_of(until.begin(), until.end(), [&](const QString& c) { return holds(c); });
            };
            if (!driver.waitUntil(allHold, UiDriver::Timeout{180'000}))
                return {{QStringLiteral("error"),
                         QStringLiteral("after ") + keyName + QStringLiteral(", still not: ") + stage}};
        }
        // Settled: the focus has stayed on one control, in one place, for half a second (a
        // control that went away hands it on after a while; a panel slides in).
        const auto where = [&] {
            QQuickItem* item = harness_->window()->activeFocusItem();
            return std::pair(QPointer<QQuickItem>(item),
                             item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF());
        };
        auto last = where();
        auto since = std::chrono::steady_clock::now();
        const auto settleBy = std::chrono::steady_clock::now() + std::chrono::seconds(12);
        while (std::chrono::steady_clock::now() < settleBy) {
            driver.spin(UiDriver::Timeout{50});
            noteProgress(progress);
            const auto now = where();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(500)) {
                break;
            }
        }
        QJsonObject answer = taskFocus();
        answer[QStringLiteral("progress")] = QJsonArray::fromStringList(progress.values());
        return answer;
    }

    QJsonObject readItem(const QString& name)
    {
        QQuickItem* item = harness_->driver().find(name);
        if (!item)
            return {{QStringLiteral("error"), QStringLiteral("nothing named ") + name + QStringLiteral(" shows")}};
        // Its text (a text still fading in too: a text a screen reader ignores has no name of
        // its own), else the first text shown inside it (a row of a symbol and a line), else
        // its accessible name.
        QString text;
        const QString iconFont = ui::iconFontFamily();
        if (inherits(item, "QQuickText") && item->property("font").value<QFont>().family() != iconFont)
            text = item->property("text").toString().trimmed();
        for (QQuickItem* at : text.isEmpty() ? test::itemsBelow(item) : QList<QQuickItem*>{}) {
            if (inherits(at, "QQuickText") && test::shown(at) && at->property("font").value<QFont>().family() != iconFont &&
                !at->property("text").toString().trimmed().isEmpty()) {
                text = at->property("text").toString();
                break;
            }
        }
        if (text.isEmpty())
            text = accessibleName(item);
        return {{QStringLiteral("text"), text.simplified()}, {QStringLiteral("name"), accessibleName(item)}};
    }

    // Where the keyboard is, as a task's check needs it: the control (by its name, or that
    // of the nearest named item around it), its accessible name and path on the bus, whether
    // it shows whole inside the window, and whether it lies in the module list.
    QJsonObject taskFocusJson() const
    {
        QQuickItem* item = harness_->window()->activeFocusItem();
        QJsonObject focus = focusJson(harness_->window());
        if (!item)
            return focus;
        QQuickItem* around = named(item);
        focus[QStringLiteral("named")] = around ? around->objectName() : QString();
        focus[QStringLiteral("accessibleName")] = accessibleName(item);
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item))
            focus[QStringLiteral("path")] =
                QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
        bool inSidebar = false;
        for (QQuickItem* at = item; at; at = at->parentItem())
            inSidebar = inSidebar || at->objectName() == QLatin1String("sidebar");
        focus[QStringLiteral("inSidebar")] = inSidebar;
        return focus;
    }

    QJsonObject taskFocus() const { return {{QStringLiteral("focus"), taskFocusJson()}}; }

    std::vector<test::WindowState> states_;
    std::unique_ptr<test::TestEnvironment> env_;
    platform::Environment environment_;
    std::unique_ptr<test::ScreenHarness> harness_;
    std::vector<std::filesystem::path> locked_;
    std::vector<std::unique_ptr<test::InodeFlag>> immutable_;
    bool machineNext_ = false;  // the next state shown reads the real /proc
};

void reply(const QJsonObject& answer)
{
    const QByteArray line = QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    ormelin::test::dropFileAccessOverride();
    QGuiApplication application(argc, argv);
    // As a screen reader finds it: the accessibility bridge is up before the first window
    // (asking whether it is active starts it).
    QAccessible::isActive();
    Walker walker;
    QByteArray pending;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        // A command runs the event loop while it waits; the next is read after its answer.
        input.setEnabled(false);
        const auto resume = qScopeGuard([&] { input.setEnabled(true); });
        char buffer[4096];
        const ssize_t count = ::read(0, buffer, sizeof buffer);
        if (count <= 0) {
            walker.leave();
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, count);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (line == QLatin1String("quit")) {
                walker.leave();
                QCoreApplication::exit(0);
                return;
            }
            if (!line.isEmpty())
                reply(walker.run(line));
        }
    });
    reply({{QStringLiteral("ready"), true}});
    return application.exec();
}
