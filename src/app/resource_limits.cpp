#include "app/resource_limits.h"

#include "app/root_view_model.h"
#include "platform/log_categories.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <system_error>

namespace ormelin::app {

namespace {

// How long after a module is chosen its old screen is surely gone: it fades out in 250 ms
// and is deleted when the fade ends.
constexpr int screenChangeSettleMs = 1000;

bool drawsWithOpenGL(const QString& platformName)
{
    return platformName.startsWith(QLatin1String("xcb")) || platformName.startsWith(QLatin1String("wayland")) ||
           platformName.startsWith(QLatin1String("eglfs"));
}

bool hasGraphicsDevice(const std::filesystem::path& devices)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(devices / "dri", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (name.starts_with("renderD") && ::access(it->path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return ::access((devices / "nvidiactl").c_str(), R_OK | W_OK) == 0;
}

}  // namespace

bool prefersSoftwareRenderer(const QString& platformName, bool rendererChosen, const std::filesystem::path& devices)
{
    return !rendererChosen && drawsWithOpenGL(platformName) && !hasGraphicsDevice(devices);
}

void chooseRenderer()
{
    const bool chosen = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    if (!prefersSoftwareRenderer(QGuiApplication::platformName(), chosen, "/dev"))
        return;
    qCDebug(appLog, "no graphics device for OpenGL: drawing with the software renderer");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void releaseFreedMemory(QQuickWindow* window, RootViewModel* root)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { ::malloc_trim(0); }, Qt::SingleShotConnection);
    auto* settled = new QTimer(window);
    settled->setSingleShot(true);
    settled->setInterval(screenChangeSettleMs);
    QObject::connect(settled, &QTimer::timeout, window, [window] {
        // The screens not shown are gone; the compiled types only they used go too (a
        // later visit reads them again from the program), then the allocator's free pages.
        if (auto* engine = qmlEngine(window)) {
            engine->collectGarbage();
            engine->trimComponentCache();
        }
        ::malloc_trim(0);
    });
    QObject::connect(root, &RootViewModel::selectionChanged, settled, qOverload<>(&QTimer::start));
}

}  // namespace ormelin::app
