// The checks the screens' hostile-name tests rely on: they must see a name rendered as
// markup, a fetch, and an opened FIFO, or a screen that does all three would pass.

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <vector>

#include "support/hostile_text.h"
#include "ui/kit/visible_text.h"

namespace ormelin::test {
namespace {

// A window with one Text item showing `text` in the given format ("PlainText" or "AutoText").
struct OneText {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> item;

    OneText(const QString& text, const char* format)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nText { width: 300; height: 40; textFormat: Text.")
                              + format + "; text: shown; property string shown }",
                          QUrl(QStringLiteral("qrc:/hostile_text_test/OneText.qml")));
        item.reset(component.beginCreate(engine.rootContext()));
        item->setProperty("shown", text);
        component.completeCreate();
        window = std::make_unique<QQuickWindow>();
        window->resize(320, 60);
        qobject_cast<QQuickItem*>(item.get())->setParentItem(window->contentItem());
        window->show();
    }
    QQuickItem* root() const { return window->contentItem(); }
};

TEST(HostileText, MarkupShownAsRichTextIsCaughtWithWhatItFetchesAndOpens)
{
    HostileNames hostile;
    std::vector<std::unique_ptr<OneText>> shown;  // kept until the fetch has had its chance
    for (const QString& name : hostile.texts().mid(0, 2)) {
        shown.push_back(std::make_unique<OneText>(name, "AutoText"));
        EXPECT_FALSE(textsRenderingMarkup(shown.back()->root(), hostile.texts()).isEmpty()) << name.toStdString();
        EXPECT_FALSE(showsLiterally(shown.back()->root(), name)) << name.toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return hostile.connections() > 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hostile.fifoOpened(); }, 5000));
}

TEST(HostileText, PlainTextShowsEveryNameAsItIsAndTouchesNothing)
{
    HostileNames hostile;
    const QStringList names = hostile.texts() + hostile.fileNames();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        OneText text(ormelin::ui::visibleText(name), "PlainText");
        EXPECT_TRUE(textsRenderingMarkup(text.root(), names).isEmpty());
        EXPECT_TRUE(showsLiterally(text.root(), name));
    }
    QTest::qWait(200);  // nothing is to happen: time for a fetch or an open, were one started
    EXPECT_EQ(hostile.connections(), 0);
    EXPECT_FALSE(hostile.fifoOpened());
}

TEST(HostileText, AHiddenReorderingOrALineBreakIsNotShownLiterally)
{
    HostileNames hostile;
    for (const QString& name : {QStringLiteral("\u202Egpj.exe"), QStringLiteral("first\nsecond")}) {
        SCOPED_TRACE(name.toStdString());
        OneText text(name, "PlainText");
        EXPECT_FALSE(showsLiterally(text.root(), name));
    }
}

}  // namespace
}  // namespace ormelin::test
