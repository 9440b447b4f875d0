// What the window says to a screen reader by itself: the texts of ticks and results, said
// once, and the notifications a screen reader meets them as (each a slot of its own, taken in
// turn, named by its text, shown by an event of its own).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <memory>

#include "ui/kit/announcer.h"
#include "ui/kit/kit.h"

namespace ormelin::ui {
namespace {

TEST(Announcements, TicksAndRowsSayTheirNewState)
{
    struct Case {
        const char* name;
        QString row;
        Qt::CheckState state;
        QString said;
    };
    const Case cases[] = {
        {"ticked", "Editor", Qt::Checked, "Editor, checked"},
        {"unticked", "Editor", Qt::Unchecked, "Editor, not checked"},
        {"a folder with some of its items", "System Junk, 12 MB", Qt::PartiallyChecked, "System Junk, 12 MB, partly checked"},
        {"blanks and line breaks in a name", "  my\nfile  ", Qt::Checked, "my file, checked"},
        {"no name: the state alone", "", Qt::Unchecked, "not checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkStateText(c.row, c.state), c.said);
    }
}

TEST(Announcements, ACheckedListSaysTheRowThatChangedOrHowManyAreChecked)
{
    struct Case {
        const char* name;
        QList<int> before;
        QList<int> after;
        int current;
        QString said;
    };
    const Case cases[] = {
        {"Space ticks the current row", {}, {2}, 2, "b.txt, checked"},
        {"Space unticks it", {0, 2}, {0}, 2, "b.txt, not checked"},
        {"Ctrl+A ticks every row", {2}, {0, 1, 2, 3}, 2, "4 items checked"},
        {"Shift with an arrow adds a row besides the current one", {2}, {2, 3}, 3, "b.txt, checked"},
        {"a range of rows", {}, {1, 2, 3}, 3, "3 items checked"},
        {"everything unticked", {1, 2}, {}, 2, "0 items checked"},
        {"one row among others", {}, {1}, 1, "b.txt, checked"},
        {"nothing changed: nothing to say", {1}, {1}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkedRowsText(c.before, c.after, c.current, "b.txt", "item", "items"), c.said);
    }
}

TEST(Announcements, AResultsLinesAreSaidAsSentences)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString said;
    };
    const Case cases[] = {
        {"lines become sentences", {"1.2 GB moved to the Trash \u00B7 42 items addressed", "You can run another scan any time."},
         "1.2 GB moved to the Trash \u00B7 42 items addressed. You can run another scan any time."},
        {"a line that ends a sentence keeps its end", {"Done.", "Scan again"}, "Done. Scan again"},
        {"a line ending in a colon or an ellipsis", {"Why:", "Working\u2026", "later"}, "Why: Working\u2026 later"},
        {"empty lines are left out", {"", "Ready to clean", "  ", "Across 3 categories."},
         "Ready to clean. Across 3 categories."},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spokenSentences(c.lines), c.said);
    }
}

TEST(Announcements, WorkEndsOnceWhenItStops)
{
    WorkFollower work;
    EXPECT_FALSE(work.ended(false));  // nothing ran
    EXPECT_FALSE(work.ended(true));   // starts
    EXPECT_FALSE(work.ended(true));   // runs
    EXPECT_TRUE(work.ended(false));   // ends: said
    EXPECT_FALSE(work.ended(false));  // once
    work.reset(true);                 // a new coordinator, working already
    EXPECT_TRUE(work.ended(false));
    work.reset(false);
    EXPECT_FALSE(work.ended(false));
}

TEST(Announcements, TheEnginesAnnouncerSaysEachTextOnce)
{
    QQmlEngine engine;
    Announcer* announcer = Announcer::of(engine);
    EXPECT_EQ(Announcer::of(engine), announcer);  // one per engine
    QSignalSpy said(announcer, &Announcer::announced);
    announcer->say(QStringLiteral("  All trashes\n emptied. "));
    announcer->say(QStringLiteral("   "));  // nothing to say
    announcer->sayState(QStringLiteral("Editor"), Qt::Unchecked);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said.at(0).at(0).toString(), "All trashes emptied.");
    EXPECT_EQ(said.at(1).at(0).toString(), "Editor, not checked");

    // An object the engine made says through it; one made elsewhere has no one to tell.
    QObject made;
    QQmlEngine::setContextForObject(&made, engine.rootContext());
    QObject owned(&made);
    announce(&owned, QStringLiteral("Moved 3 items to the Trash"));
    QObject stray;
    announce(&stray, QStringLiteral("unheard"));
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said.at(2).at(0).toString(), "Moved 3 items to the Trash");
}

// A window's announcement area, made in `engine` (with the kit set up, for the
// notifications' accessible objects); none when it cannot be made.
std::unique_ptr<QObject> makeArea(QQmlEngine& engine)
{
    setUpKit();
    qmlRegisterType<AnnouncementArea>("AnnouncementTest", 1, 0, "AnnouncementArea");
    QQmlComponent component(&engine);
    component.setData("import AnnouncementTest\nAnnouncementArea {}", QUrl());
    std::unique_ptr<QObject> area(component.create());
    EXPECT_TRUE(area) << component.errorString().toStdString();
    return area;
}

TEST(Announcements, AScreenReaderMeetsEachAsANotificationOfItsOwn)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> area = makeArea(engine);
    ASSERT_TRUE(area);
    const auto places = area->findChildren<AnnouncementSlot*>();
    ASSERT_EQ(places.size(), 3);
    const auto nameOf = [](AnnouncementSlot* place) {
        return QAccessible::queryAccessibleInterface(place)->text(QAccessible::Name);
    };

    // Each a moment after it is said (after a burst of events that comes with the result).
    Announcer::of(engine)->say("zero");
    EXPECT_TRUE(nameOf(places[0]).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOf(places[0]) == "zero"; }, 5000));

    // Taken in turn, so a screen reader still reading one is not given the next under it.
    qobject_cast<AnnouncementArea*>(area.get())->setDelay(std::chrono::milliseconds(1));
    const QStringList texts{"one", "two", "three", "four"};
    for (const QString& text : texts)
        Announcer::of(engine)->say(text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOf(places[1]) == "four"; }, 5000));
    const QStringList expected{"three", "four", "two"};
    for (qsizetype i = 0; i < places.size(); ++i) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(places[i]);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->role(), QAccessible::Notification);
        EXPECT_EQ(accessible->text(QAccessible::Name), expected[i]);
        EXPECT_TRUE(accessible->text(QAccessible::Description).isEmpty());  // said once, not twice
        EXPECT_FALSE(accessible->state().focusable);                       // never a Tab stop
    }
}

// What was said of what a list shows (its order) no longer holds once the list is shown
// anew: taken back before it is heard, or dropped when what it was said of has gone. What
// else was said is heard.
TEST(Announcements, WhatNoLongerHoldsIsNotHeard)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> area = makeArea(engine);
    ASSERT_TRUE(area);
    auto* announcements = qobject_cast<AnnouncementArea*>(area.get());
    const auto places = area->findChildren<AnnouncementSlot*>();
    const auto heard = [&] {
        QStringList texts;
        for (const auto* place : places) {
            if (!place->text().isEmpty())
                texts << place->text();
        }
        texts.sort();
        return texts;
    };
    Announcer* announcer = Announcer::of(engine);

    announcements->setDelay(std::chrono::hours(1));  // nothing is heard until the test says
    QObject order;
    auto table = std::make_unique<QObject>();
    announcer->say(QStringLiteral("Sorted by Name"), &order);
    announcer->say(QStringLiteral("Sorted by PID"), table.get());
    announcer->say(QStringLiteral("Quit firefox"));
    announcer->withdraw(&order);
    table.reset();
    announcer->say(QStringLiteral("Then this"));
    announcements->setDelay(std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard().contains("Then this"); }, 5000));
    EXPECT_EQ(heard(), (QStringList{"Quit firefox", "Then this"}));
}

TEST(Announcements, OneWaitsUntilTheWindowHasSentAScreenReaderNothingForAWhile)
{
    QQmlEngine engine;
    std::unique_ptr<QObject> area = makeArea(engine);
    ASSERT_TRUE(area);
    qobject_cast<AnnouncementArea*>(area.get())->setDelay(std::chrono::milliseconds(1));
    AnnouncementSlot* first = area->findChildren<AnnouncementSlot*>().value(0);
    ASSERT_TRUE(first);
    const auto shown = [&] { return !QAccessible::queryAccessibleInterface(first)->text(QAccessible::Name).isEmpty(); };

    // Events go out only while a screen reader listens.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_TRUE(platform);
    const bool wasActive = platform->isActive();
    platform->setActive(true);
    const auto deactivate = qScopeGuard([&] { platform->setActive(wasActive); });

    // A page filling in a window: events one after the other, as long as it takes.
    QQuickWindow window;
    QQmlComponent pageComponent(&engine);
    pageComponent.setData("import QtQuick\nItem { Accessible.name: \"Apps\" }", QUrl());
    std::unique_ptr<QObject> page(pageComponent.create());
    ASSERT_TRUE(page) << pageComponent.errorString().toStdString();
    qobject_cast<QQuickItem*>(page.get())->setParentItem(window.contentItem());
    const auto sendEvent = [&] {
        QAccessibleEvent event(page.get(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    };
    sendEvent();
    Announcer::of(engine)->say("Uninstalled 1 app");
    const auto saidAt = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(100);
        EXPECT_FALSE(shown()) << "appeared in the middle of a burst";
        sendEvent();
    }
    ASSERT_TRUE(QTest::qWaitFor(shown, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - saidAt, AnnouncementArea::quiet) << "not after the burst";

    // Events that never stop hold it back only so long.
    Announcer::of(engine)->say("Sorted by Name");
    AnnouncementSlot* second = area->findChildren<AnnouncementSlot*>().value(1);
    const auto secondShown = [&] { return !QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name).isEmpty(); };
    const auto deadline = std::chrono::steady_clock::now() + AnnouncementArea::longest + std::chrono::seconds(3);
    while (!secondShown() && std::chrono::steady_clock::now() < deadline) {
        sendEvent();
        QTest::qWait(50);
    }
    EXPECT_TRUE(secondShown());
}

}  // namespace
}  // namespace ormelin::ui
