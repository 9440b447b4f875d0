// The layout walk on small windows: what it must report (a rectangle past the window or past
// what clips it, a cut-off text, a dialog's button past the dialog, two texts on each other,
// a text shortened at its end) and what it must let be (scrolled content, hidden items,
// elided texts kept to their boxes, a long text in a narrow field, texts whose boxes meet
// but whose words do not, a text under a panel, a faint symbol behind a text or cut by its
// card, a name shortened in its middle, a text shortened but shown whole elsewhere).
#include <gtest/gtest.h>

#include "app/ui_driver.h"
#include "support/layout_walk.h"
#include "ui/kit/symbol_map.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace ormelin::test {
namespace {

// One row of the first test: the QML body to load and, for each of the two walks, a substring of
// the single message that walk must report, where null means that walk must report nothing at all.
struct Case {
    const char* name;
    const char* body;            // the window's content, in a 400×300 window
    const char* outOfBounds;     // a part of the one message expected, or null for none
    const char* overlapping;     // likewise
};

// Wraps the body in a 400×300 visible Window that imports QtQuick and QtQuick.Controls, and builds
// it in the caller's engine. The caller owns the returned object. When the QML does not build,
// create() gives null, the expectation prints the component's errors, and the null goes back so
// the caller's qobject_cast and ASSERT stop that case.
std::unique_ptr<QObject> load(QQmlEngine& engine, const QString& body)
{
    QQmlComponent component(&engine);
    // The empty QUrl gives the component no base location. The wrapper's %1 takes the body; in the
    // first test the body's own %1 is already replaced by the symbol font's family before this
    // call.
    component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Controls\n"
                                     "Window { width: 400; height: 300; visible: true\n%1\n}")
                          .arg(body)
                          .toUtf8(),
                      QUrl());
    // create() hands the new window to the caller, and the unique_ptr deletes it before its
    // engine, since every caller declares the engine first.
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

// With no expected text the walk's list must be empty. Otherwise it must hold exactly one message
// that contains the expected text, read as UTF-8. Each failure prints every message found.
void expectOne(const QStringList& found, const char* expected)
{
    if (!expected) {
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        return;
    }
    // The ASSERT leaves only this helper, so front() is never read on an empty or longer list, and
    // the calling loop goes on to its next case.
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found.front().contains(QString::fromUtf8(expected))) << found.front().toStdString();
}

// Every case runs both walks, so a case that expects a message of one kind also proves the other
// walk reports nothing.
TEST(LayoutWalk, ReportsWhatSpillsOrOverlapsAndNothingElse)
{
    // Bodies that draw the symbol font write %1 for its family; this name is put in its place
    // before loading.
    const QString symbolFont = ui::iconFontFamily();
    // The pixel counts follow from the 400×300 window. For "wide", 350 + 100 = 450, which is 50
    // past the right edge. For "outer", 280 + 60 = 340, which is 40 past 300; its child ends at
    // 330, past the window too, but only the outer one is named. For "inside", 150 − 100 = 50 past
    // the clipping box. For "row", 260 − 200 = 60 past the Flickable's content. For the dialog's
    // button, 120 + 100 = 220 against a width of 200 gives 20.
    const Case cases[] = {
        {"fits", R"(Rectangle { x: 10; y: 10; width: 380; height: 280; color: "red" })", nullptr, nullptr},
        {"past the window", R"(Rectangle { objectName: "wide"; x: 350; width: 100; height: 20; color: "red" })",
         "wide: 50 px past the right edge of the window", nullptr},
        {"only its first spilling ancestor is named",
         R"(Rectangle { objectName: "outer"; y: 280; width: 100; height: 60; color: "red"
                Rectangle { width: 50; height: 50; color: "blue" } })",
         "outer: 40 px past the bottom edge of the window", nullptr},
        {"past a parent that clips it",
         R"(Item { objectName: "box"; width: 100; height: 100; clip: true
                Rectangle { objectName: "inside"; width: 150; height: 20; color: "red" } })",
         "inside in box: 50 px past the right edge of the clipping Item box", nullptr},
        {"over a parent that does not clip", R"(Item { width: 100; height: 100
                Rectangle { width: 150; height: 20; color: "red" } })",
         nullptr, nullptr},
        {"hidden, faded out or under a hidden parent", R"(
                Rectangle { x: 390; width: 100; height: 20; color: "red"; visible: false }
                Rectangle { x: 390; width: 100; height: 20; color: "red"; opacity: 0 }
                Item { visible: false; Rectangle { x: 390; width: 100; height: 20; color: "red" } }
                Rectangle { x: 390; width: 100; height: 20; color: "transparent" })",
         nullptr, nullptr},
        {"below the fold of a list that scrolls", R"(Flickable { width: 200; height: 100; clip: true
                contentHeight: 1000
                Rectangle { y: 800; width: 200; height: 100; color: "red" } })",
         nullptr, nullptr},
        {"past the side of a list that scrolls only down",
         R"(Flickable { objectName: "list"; width: 200; height: 100; clip: true; contentHeight: 1000
                Rectangle { objectName: "row"; y: 800; width: 260; height: 100; color: "red" } })",
         "row in list: 60 px past the right edge of the content of Flickable list", nullptr},
        {"an elided text keeps to its box", R"(Item { width: 100; height: 30; clip: true
                Text { width: 100; elide: Text.ElideRight; text: "A rather long line of words to cut" } })",
         nullptr, nullptr},
        {"a cut-off text", R"(Item { objectName: "cell"; width: 100; height: 30; clip: true
                Text { text: "A rather long line of words to cut" } })",
         "\"A rather long line of words to cut\" in cell: ", nullptr},
        {"a button past its dialog",
         R"(Popup { objectName: "dialog"; visible: true; x: 50; y: 50; width: 200; height: 100; padding: 0
                background: Rectangle { color: "white" }
                Rectangle { objectName: "button"; x: 120; width: 100; height: 30; color: "red" } })",
         "Rectangle button in dialog: 20 px past the right edge of the popup Popup dialog", nullptr},
        {"two texts on each other", R"(
                Text { objectName: "first"; text: "Reclaimable" }
                Text { objectName: "second"; x: 20; text: "Selected" })",
         nullptr, "Text first \"Reclaimable\" ✕ Text second \"Selected\""},
        {"boxes meet, words do not", R"(
                Text { width: 400; text: "Left" }
                Text { width: 400; horizontalAlignment: Text.AlignRight; text: "Right" })",
         nullptr, nullptr},
        {"a long text typed into a narrow field", R"(
                Text { objectName: "chip"; text: "Downloads" }
                TextField { x: 80; width: 90; leftPadding: 28; text: "statements from the accountant of the cooperative"
                            Component.onCompleted: cursorPosition = text.length
                            Text { x: 8; y: 4; text: "?" } })",
         nullptr, nullptr},
        {"a text under an opaque panel", R"(
                Text { text: "Behind the panel" }
                Rectangle { width: 400; height: 300; color: "white"
                    Text { text: "On the panel" } })",
         nullptr, nullptr},
        {"a text under a see-through veil", R"(
                Text { objectName: "behind"; text: "Behind the veil" }
                Rectangle { width: 400; height: 300; color: "#80ffffff"
                    Text { objectName: "front"; text: "On the veil" } })",
         nullptr, "behind"},
        {"a faint symbol behind a text", R"(
                Text { font.family: "%1"; font.pixelSize: 120; color: Qt.rgba(1, 1, 1, 0.08); text: "bolt" }
                Text { y: 40; x: 40; text: "Free up memory" })",
         nullptr, nullptr},
        {"a translucent symbol under a text", R"(
                Text { objectName: "mark"; font.family: "%1"; font.pixelSize: 120; color: Qt.rgba(1, 1, 1, 0.2)
                       text: "bolt" }
                Text { y: 40; x: 40; text: "Free up memory" })",
         nullptr, "mark"},
        {"a faint symbol cut by its card", R"(Rectangle { width: 200; height: 100; color: "steelblue"; clip: true
                Text { x: 120; font.family: "%1"; font.pixelSize: 160; color: Qt.rgba(1, 1, 1, 0.2); text: "bolt" } })",
         nullptr, nullptr},
        {"the room around a symbol", R"(
                Text { font.family: "%1"; font.pixelSize: 40; text: "bolt" }
                Text { x: 34; y: 10; text: "Free up memory" })",
         nullptr, nullptr},
        {"a plain symbol on a text", R"(
                Text { objectName: "icon"; font.family: "%1"; font.pixelSize: 40; text: "bolt" }
                Text { y: 10; text: "Free up memory" })",
         nullptr, "icon"},
    };
    // Each case gets an engine and a window of its own, so no item or font setting carries over
    // from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQmlEngine engine;
        // The replacement runs on every body; those without %1 are left as they are.
        auto object = load(engine, QString::fromUtf8(c.body).replace(QStringLiteral("%1"), symbolFont));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        app::UiDriver driver(window);
        // The walks read the items' geometry only once the driver reports the window settled; when
        // it does not, lastError tells why and the case stops there.
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        // The out-of-bounds walk and the overlap walk each get their own expectation, so a failure
        // names which one reported what.
        expectOne(itemsOutOfBounds(window), c.outOfBounds);
        expectOne(overlappingTexts(window), c.overlapping);
    }
}

// Shortened texts: a figure, a label or a reason cut at its end is reported; a name kept to
// one line and shortened in its middle is not, nor a text that wraps to show itself whole.
TEST(LayoutWalk, ReportsTextsCutShortButNotNamesShortenedInTheMiddle)
{
    // One row of the second test: a body and a substring of the single shortened-text message
    // expected, or null for none. The expected texts show the walk naming the item by its type,
    // objectName and full text, then saying what it was cut to: the start of the elided text, or
    // the number of lines kept.
    const struct {
        const char* name;
        const char* body;
        const char* shortened;  // a part of the one message expected, or null for none
    } cases[] = {
        {"whole", R"(Text { objectName: "figure"; width: 200; elide: Text.ElideRight; text: "2.5 MB" })", nullptr},
        {"a figure cut at its end",
         R"(Text { objectName: "figure"; width: 40; elide: Text.ElideRight; text: "Move 2.5 MB to Trash" })",
         "Text figure \"Move 2.5 MB to Trash\": shortened to \"M"},
        {"a name shortened in its middle",
         R"(Text { width: 80; elide: Text.ElideMiddle; text: "Annual report of the regional cooperative.pdf" })",
         nullptr},
        {"a reason wrapped to show itself whole",
         R"(Text { width: 120; wrapMode: Text.Wrap; text: "The file is on another device, which has no Trash." })",
         nullptr},
        {"a reason stopped after its last allowed line",
         R"(Text { objectName: "reason"; width: 120; wrapMode: Text.Wrap; maximumLineCount: 2
                   text: "The file is on another device, which has no Trash of its own." })",
         "Text reason \"The file is on another device, which has no Tra…\": shortened to 2 lines"},
        {"hidden", R"(Text { visible: false; width: 40; elide: Text.ElideRight; text: "Move 2.5 MB to Trash" })",
         nullptr},
        {"shown whole elsewhere", R"(
                Text { width: 40; elide: Text.ElideRight; text: "The finders could not run." }
                Text { y: 40; text: "The finders could not run." })",
         nullptr},
    };
    // These bodies name no symbol font, so they load with no %1 replacement.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQmlEngine engine;
        auto object = load(engine, QString::fromUtf8(c.body));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        app::UiDriver driver(window);
        ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        // Only the shortened-text walk is checked here. The second message expects the figure's
        // text shortened to a start of "M", since a width of 40 leaves room for little more than
        // one letter before the ellipsis.
        expectOne(shortenedTexts(window), c.shortened);
    }
}

}  // namespace
}  // namespace ormelin::test
