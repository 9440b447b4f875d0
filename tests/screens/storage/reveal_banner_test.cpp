// Show in File Manager where no file manager answers and the desktop's opener fails, naming
// the folder in its own words, as xdg-open and gio do: in the window at its narrowest, the
// Disk Map's banner names the folder once, between the program's quote marks (a folder
// whose name reads as the program's sentence included), keeps the opener's reason, and
// stays short enough to leave the map its ring.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextLayout>

#include "support/fake_program.h"
#include "support/fixture_tree.h"
#include "support/screen_harness.h"
#include "support/test_environment.h"
#include "storage_screen_steps.h"
#include "ui/kit/file_manager_reveal.h"

namespace ormelin::screens::storage {
namespace {

using namespace ormelin::test;
using Timeout = app::UiDriver::Timeout;

// How many lines a shown plain text takes as the window lays it out.
int laidOutLines(const QQuickItem* text)
{
    QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(text->property("wrapMode").toInt()));
    option.setUseDesignMetrics(text->property("renderType").toInt() == 0);  // Text.QtRendering
    layout.setTextOption(option);
    const qreal width = text->width() - text->property("leftPadding").toReal() - text->property("rightPadding").toReal();
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

qreal ringSize(QQuickItem* chart)
{
    return std::min(chart->width(), chart->height());
}

struct Opener {
    const char* name;
    const char* body;  // says what the real one says when nothing opens a folder
    const char* reason;
};

TEST(RevealBanner, NamesTheFolderOnceAndStaysShortAtTheNarrowestWidth)
{
    const Opener openers[] = {
        {"xdg-open", "printf \"xdg-open: no method available for opening '%s'\\n\" \"$1\" >&2\nexit 3",
         "no method available for opening "},
        {"gio",
         "printf 'gio: %s: Failed to find default application for content type \\342\\200\\230inode/directory"
         "\\342\\200\\231\\n' \"$2\" >&2\nexit 2",
         "Failed to find default application for content type \u2018inode/directory\u2019"},
    };
    const QString sentence = QStringLiteral("x'. Done. The folder was opened. 'y");
    for (const QString& folder : {QStringLiteral("Projects"), sentence}) {
        for (const Opener& opener : openers) {
            SCOPED_TRACE(folder.toStdString() + " with " + opener.name);
            TestEnvironment env;
            env.addHome({folder.toStdString() + "/main.bin", 64 * KiB});
            env.addHome({folder.toStdString() + "/notes.txt", 8 * KiB});
            ScratchFolder bin;
            writeFakeProgram(bin.path(), opener.name, opener.body);
            ScreenHarness harness(env.environment());
            ASSERT_TRUE(test::activeWindow(harness));
            QQuickWindow* window = harness.window();
            window->resize(window->minimumWidth(), window->minimumHeight());
            ASSERT_EQ(window->width(), 980);
            auto& driver = harness.driver();
            ASSERT_TRUE(test::mapHome(harness));
            ASSERT_TRUE(driver.doubleClick("diskMapRow:" + folder)) << driver.lastError().toStdString();
            ASSERT_TRUE(driver.waitFor("diskMapCrumb:1"));
            ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            const qreal ringBefore = ringSize(driver.find("diskMapChart"));
            for (auto* reveal : window->findChildren<ui::FileManagerReveal*>())
                reveal->setOptions({.bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                         QStringLiteral("no-file-manager")),
                                    .openerSearchPath = {bin.path()}});

            // As a person does: the row's menu, then Show in File Manager.
            ASSERT_TRUE(driver.rightClick("diskMapRow:main.bin")) << driver.lastError().toStdString();
            ASSERT_TRUE(driver.press("diskMapMenuReveal")) << driver.lastError().toStdString();
            ASSERT_TRUE(driver.waitFor("revealFailure", Timeout{10'000}));
            ASSERT_TRUE(driver.waitSettled()) << driver.lastError().toStdString();
            QQuickItem* title = driver.find("revealFailureTitle");
            QQuickItem* message = driver.find("revealFailureMessage");
            const QString said = title->property("text").toString() + u'\n' + message->property("text").toString();
            const QString quoted = QStringLiteral("\u201C~/") + folder + QStringLiteral("\u201D");
            EXPECT_EQ(said.count(folder), 1) << said.toStdString();
            EXPECT_EQ(said.count(quoted), 1) << "the folder in the program's quote marks: " << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromUtf8(opener.reason))) << said.toStdString();
            EXPECT_FALSE(said.contains(env.home().c_str())) << "the opener's path for it is gone";

            EXPECT_EQ(laidOutLines(title), 1) << title->property("text").toString().toStdString();
            EXPECT_LE(laidOutLines(message), 2) << message->property("text").toString().toStdString();
            const qreal ringAfter = ringSize(driver.find("diskMapChart"));
            EXPECT_GE(ringAfter, 0.7 * ringBefore) << "the ring shrank from " << ringBefore << " to " << ringAfter;
            harness.grab(QStringLiteral("reveal-banner-") + QString::fromUtf8(opener.name)
                         + (folder == sentence ? QStringLiteral("-sentence") : QString()));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
            QDBusConnection::disconnectFromBus(QStringLiteral("no-file-manager"));
        }
    }
}

}  // namespace
}  // namespace ormelin::screens::storage
