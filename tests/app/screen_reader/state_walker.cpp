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
//   quit
// The event loop runs between commands, so the window answers the screen reader meanwhile.
#include "support/accessibility_walk.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "support/window_states.h"
#include "ui/kit/symbol_map.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSequentialIterable>
#include <QSocketNotifier>
#include <QTest>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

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
        expected[QStringLiteral("roles")] = QJsonArray{QStringLiteral("page tab")};
        expected[QStringLiteral("selected")] = item->property("checked").toBool();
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
    };
    for (const auto& [keyName, value] : keys) {
        if (keyName == key)
            return value;
    }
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
        env_.reset();
    }

private:
    QJsonObject enter(int index)
    {
        leave();
        if (index < 0 || index >= int(states_.size()))
            return {{QStringLiteral("error"), QStringLiteral("no state %1").arg(index)}};
        const auto& state = states_[std::size_t(index)];
        env_ = std::make_unique<test::TestEnvironment>();
        environment_ = test::windowStateEnvironment(state, *env_);
        harness_ = std::make_unique<test::ScreenHarness>(environment_);
        if (!harness_->loaded())
            return {{QStringLiteral("error"), QStringLiteral("the window did not load")}};
        QQuickWindow* window = harness_->window();
        window->requestActivate();
        QTest::qWaitForWindowActive(window, 5000);
        const auto entered = test::enterWindowState(*harness_, state);
        if (!entered)
            return {{QStringLiteral("error"), QString::fromStdString(entered.message())}};
        return describe(state.name);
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

    std::vector<test::WindowState> states_;
    std::unique_ptr<test::TestEnvironment> env_;
    platform::Environment environment_;
    std::unique_ptr<test::ScreenHarness> harness_;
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
