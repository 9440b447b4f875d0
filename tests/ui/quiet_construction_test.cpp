// What a screen reader is sent of a page as it is made and as it goes: nothing of an item
// until it is made and in the window (a page's parts each named, hidden or shown as the page
// is built, a hundred events and more for a module's screen, flooded Orca), then each change
// of it; a change of focus always.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/kit/announcer.h"
#include "ui/kit/kit.h"

namespace ormelin::ui {
namespace {

struct Sent {
    QAccessible::Event type;
    QObject* object;
};
std::vector<Sent> sent;

// A change of place aside (the bridge sends no event of it).
void record(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::LocationChanged)
        sent.push_back({event->type(), event->object()});
}

// The events sent of `page` or of an item below it.
std::vector<QAccessible::Event> sentOf(const QQuickItem* page)
{
    std::vector<QAccessible::Event> found;
    for (const auto& event : sent) {
        for (auto* item = qobject_cast<QQuickItem*>(event.object); item; item = item->parentItem()) {
            if (item == page) {
                found.push_back(event.type);
                break;
            }
        }
        if (event.object == page && found.empty())
            found.push_back(event.type);
    }
    return found;
}

TEST(QuietConstruction, APageSaysNothingAsItIsMadeOrGoesAndEachChangeInBetween)
{
    setUpKit();
    // Events go out only while a screen reader listens.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_TRUE(platform);
    const bool wasActive = platform->isActive();
    platform->setActive(true);
    const auto deactivate = qScopeGuard([&] { platform->setActive(wasActive); });
    watchAccessibilityEvents(record);
    const auto unwatch = qScopeGuard([] { watchAccessibilityEvents(nullptr); });

    QQuickWindow window;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Item {
    property alias title: heading.text
    property alias buttonShown: button.visible
    Text { id: heading; text: "Apps"; Accessible.role: Accessible.Heading; Accessible.name: text }
    Rectangle { id: button; visible: false; Accessible.role: Accessible.Button; Accessible.name: "Clean" }
    Column {
        Repeater {
            model: 3
            Text { required property int index; text: "Row " + index; Accessible.role: Accessible.ListItem; Accessible.name: text }
        }
    }
}
)", QUrl());
    // Made in the window, as a screen is: placed first, then its bindings run and its parts
    // complete.
    sent.clear();
    std::unique_ptr<QObject> made(component.beginCreate(engine.rootContext()));
    auto* page = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    page->setParentItem(window.contentItem());
    component.completeCreate();
    EXPECT_TRUE(sentOf(page).empty()) << sentOf(page).size() << " events as the page was made";

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QAccessible::Event> heard;
    };
    const Case cases[] = {
        {"a heading renamed", [&] { page->setProperty("title", "Apps, 3 found"); }, {QAccessible::NameChanged}},
        {"a button shown", [&] { page->setProperty("buttonShown", true); }, {QAccessible::ObjectShow}},
        {"the page taken out of the window as it goes", [&] { page->setParentItem(nullptr); }, {}},
        {"and renamed there", [&] { page->setProperty("title", "Apps"); }, {}},
        {"the focus, which always goes",
         [&] {
             QAccessibleEvent focus(page->childItems().value(0), QAccessible::Focus);
             QAccessible::updateAccessibility(&focus);
         },
         {QAccessible::Focus}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        c.change();
        EXPECT_EQ(sentOf(page), c.heard);
    }
}

}  // namespace
}  // namespace ormelin::ui
