/*
 * Builds the real main window over a root view model whose advisor has no tool. Warnings are
 * recorded through a process-wide message handler into one shared store guarded by a mutex. The
 * constructor clears the store and installs the handler before the window loads, so warnings
 * raised while loading are caught. The destructor tears down the driver, engine and root in that
 * order before restoring the previous handler. grab checks the text properties of every object in
 * the window for another platform's words before taking the picture.
 */
#include "support/screen_harness.h"

#include "app/application.h"
#include "support/platform_words_check.h"
#include "support/qml_warning.h"
#include "support/root_fixture.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked OrmelinPlugin QML module, so the engine can import it without
// loading a plugin library.
Q_IMPORT_QML_PLUGIN(OrmelinPlugin)

namespace ormelin::test {

namespace {

QMutex warningsLock;
// Null outside a harness's lifetime, so captureWarnings drops warnings then.
QStringList* capturedWarnings = nullptr;

// The filter runs before the lock is taken. Nothing reaches the previous handler, warning or not,
// so captured messages are not printed.
void captureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!isQmlWarning(type, context, message))
        return;
    QMutexLocker lock(&warningsLock);
    if (capturedWarnings)
        capturedWarnings->append(message);
}

// A function-local static, so the store exists on first use whatever the order of static
// initialisation.
QStringList& warningStore()
{
    static QStringList store;
    return store;
}

}  // namespace

ScreenHarness::ScreenHarness(platform::Environment environment, const QString& firstModule)
{
    {
        QMutexLocker lock(&warningsLock);
        warningStore().clear();
        capturedWarnings = &warningStore();
    }
    previousHandler_ = qInstallMessageHandler(captureWarnings);
    root_ = app::test::makeRoot(environment);
    if (!firstModule.isEmpty())
        root_->setSelection(firstModule);
    engine_ = app::loadMainWindow(root_.get());
    if (engine_ && !engine_->rootObjects().isEmpty())
        window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
    // The driver is made even with a null window. waitSettled is called only when a window exists.
    driver_ = std::make_unique<app::UiDriver>(window_);
    if (window_ && !driver_->waitSettled())
        ADD_FAILURE() << driver_->lastError().toStdString();
}

ScreenHarness::~ScreenHarness()
{
    // The driver goes first, since it was given the window the engine owns. The handler is
    // restored only after the engine and root are gone, so warnings raised during teardown are
    // still captured.
    driver_.reset();
    engine_.reset();
    root_.reset();
    qInstallMessageHandler(previousHandler_);
    QMutexLocker lock(&warningsLock);
    capturedWarnings = nullptr;
}

void ScreenHarness::close()
{
    driver_.reset();
    window_ = nullptr;
    app::closeMainWindow(engine_);
}

void ScreenHarness::show(const QString& moduleTitle)
{
    root_->setSelection(moduleTitle);
    if (!driver_->waitSettled())
        ADD_FAILURE() << "showing " << moduleTitle.toStdString() << ": " << driver_->lastError().toStdString();
}

QQuickItem* ScreenHarness::screen() const
{
    if (!window_)
        return nullptr;
    // Null when there is no object named detailArea or its currentScreen is not a QQuickItem.
    auto* detail = window_->findChild<QQuickItem*>(QStringLiteral("detailArea"));
    return detail ? detail->property("currentScreen").value<QQuickItem*>() : nullptr;
}

QStringList ScreenHarness::warnings() const
{
    QMutexLocker lock(&warningsLock);
    return warningStore();
}

QStringList ScreenHarness::takeWarnings()
{
    QMutexLocker lock(&warningsLock);
    QStringList taken = warningStore();
    warningStore().clear();
    return taken;
}

QStringList ScreenHarness::foreignPlatformTexts() const
{
    QStringList found;
    if (!window_)
        return found;
    // Every object of the window, shown or not: a closed menu's items and a tooltip's text
    // are read by the user too.
    static const char* const textProperties[] = {"text", "title", "tip", "tooltip", "placeholderText", "subtitle",
                                                 "message"};
    for (QObject* object : window_->findChildren<QObject*>()) {
        for (const char* property : textProperties) {
            const QVariant value = object->property(property);
            // A property the object lacks gives an invalid QVariant and is skipped, along with
            // non-string values. The same text found on several objects is listed once.
            if (value.typeId() != QMetaType::QString)
                continue;
            const QString text = value.toString();
            if (!foreignPlatformWords(text).isEmpty() && !found.contains(text))
                found << text;
        }
    }
    return found;
}

QImage ScreenHarness::grab(const QString& name)
{
    for (const auto& text : foreignPlatformTexts())
        ADD_FAILURE() << name.toStdString() << " shows a text that names another platform: " << text.toStdString();
    const QImage shot = window_ ? window_->grabWindow() : QImage();
    // Saved only when the variable is set and the grab gave an image. A failed save is ignored.
    const QString dir = qEnvironmentVariable("ORMELIN_SCREENSHOT_DIR");
    if (!dir.isEmpty() && !shot.isNull())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return shot;
}

}  // namespace ormelin::test
