#pragma once

// The real main window over a test environment, for the screen tests: loads the window
// offscreen with a root view model whose advisor never finds its tool, records every QML
// warning printed while it lives, and drives the window by object names.

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/root_view_model.h"
#include "app/ui_driver.h"
#include "platform/environment.h"

namespace ormelin::test {

class ScreenHarness {
public:
    // The window opens on `firstModule` when given (as `--module` or a restored selection
    // opens it), else on the start module.
    explicit ScreenHarness(platform::Environment environment, const QString& firstModule = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    // False when the window failed to load; every other call needs it loaded.
    bool loaded() const { return window_ != nullptr; }
    app::RootViewModel& root() { return *root_; }
    QQuickWindow* window() const { return window_; }
    app::UiDriver& driver() { return *driver_; }

    // Closes the window as the program does when it quits (app::closeMainWindow); nothing
    // else may be called after.
    void close();

    // Selects the module and waits until its entrance has settled (UiDriver::waitSettled).
    void show(const QString& moduleTitle);
    // The screen the detail area shows now.
    QQuickItem* screen() const;

    // QML warnings printed since the harness was made (or since the last take).
    QStringList warnings() const;
    QStringList takeWarnings();

    // The window's texts (shown or not: menus, tooltips) that name another platform's
    // things ("Mac", "Finder", "Spotlight", "Quick Look"), paths aside.
    QStringList foreignPlatformTexts() const;

    // Grabs the window; with ORMELIN_SCREENSHOT_DIR set the picture is also saved there
    // as NAME.png, for a look by eye. Every text that names another platform's things is a
    // test failure.
    QImage grab(const QString& name);

private:
    std::unique_ptr<app::RootViewModel> root_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<app::UiDriver> driver_;
    QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace ormelin::test
