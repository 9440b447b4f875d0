// Every module renders in the real window, offscreen, without a single QML warning: in an
// empty home and in the demo tree, with the chat panel closed and open.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/module.h"
#include "app/root_view_model.h"
#include "app/ui_driver.h"
#include "support/qml_warning.h"
#include "support/root_fixture.h"
#include "support/test_environment.h"
#include "tools/demo_tree.h"

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace ormelin::app {
namespace {

QStringList* capturedWarnings = nullptr;

// With ORMELIN_SCREENSHOT_DIR set, every grab is also saved there, for a look by eye.
void keep(const QImage& shot, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORMELIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void captureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (capturedWarnings && ormelin::test::isQmlWarning(type, context, message))
        capturedWarnings->append(message);
}

// Shows every module in turn, then the chat panel over the AI Assistant screen with a
// failed question, and returns every warning QML printed meanwhile.
QStringList renderEveryModule(const ormelin::platform::Environment& environment)
{
    QStringList warnings;
    capturedWarnings = &warnings;
    auto previous = qInstallMessageHandler(captureWarnings);
    {
        auto root = test::makeRoot(environment);
        auto engine = loadMainWindow(root.get());
        EXPECT_TRUE(engine);
        if (engine) {
            auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
            EXPECT_TRUE(window);
            EXPECT_EQ(window->title(), "Quick Boost \u2014 Ormelin");  // the module it opens with
            EXPECT_EQ(window->minimumWidth(), 980);
            EXPECT_EQ(window->minimumHeight(), 640);
            UiDriver driver(window);

            for (auto module : allModules) {
                const QString title = moduleTitle(module);
                SCOPED_TRACE(title.toStdString());
                root->setSelection(title);
                EXPECT_EQ(root->selection(), title);
                EXPECT_EQ(window->title(), title + " \u2014 Ormelin");
                EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
                const QImage shot = window->grabWindow();
                EXPECT_FALSE(shot.isNull());
                keep(shot, title);
            }

            // The panel: empty conversation, then a question that fails for want of the tool.
            auto* agent = root->agent();
            agent->present();
            EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            QImage shot = window->grabWindow();
            EXPECT_FALSE(shot.isNull());
            keep(shot, QStringLiteral("Chat panel"));
            agent->askAbout("Caches", "12 app caches, 3 GB", QStringLiteral("Is this safe to delete?"));
            agent->send();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !agent->isThinking(); }, 10'000));
            EXPECT_TRUE(agent->hasError());
            EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            shot = window->grabWindow();
            EXPECT_FALSE(shot.isNull());
            keep(shot, QStringLiteral("Chat panel with error"));
            agent->setPresented(false);
            root->setSelection(QString());
            EXPECT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
        }
    }
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    return warnings;
}

TEST(MainWindow, EveryModuleRendersWithoutQmlWarnings)
{
    ormelin::test::TestEnvironment env;
    const QStringList warnings = renderEveryModule(env.environment());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(MainWindow, EveryModuleRendersTheDemoTreeWithoutQmlWarnings)
{
    ormelin::test::TestEnvironment env;
    const auto demo = ormelin::demo::buildDemoTree(env.base() / "demo");
    const QStringList warnings = renderEveryModule(ormelin::demo::environmentIn(demo, env.environment()));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(MainWindow, SelectionStartsAtQuickBoostAndRejectsUnknownTitles)
{
    ormelin::test::TestEnvironment env;
    auto root = test::makeRoot(env.environment());
    EXPECT_EQ(root->selection(), "Quick Boost");
    root->setSelection("quick boost");
    EXPECT_EQ(root->selection(), "Quick Boost");
    root->setSelection("Disk Map");
    EXPECT_EQ(root->selection(), "Disk Map");
    root->setSelection(QString());
    EXPECT_TRUE(root->selection().isEmpty());
    EXPECT_TRUE(root->screen().isEmpty());
}

}  // namespace
}  // namespace ormelin::app
