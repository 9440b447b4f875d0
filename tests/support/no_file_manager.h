#pragma once

// A machine without a file manager, for the window's "Show in File Manager": no file manager
// answers on the bus, and the desktop's opener finds nothing to open a folder with, as
// xdg-open says then.

#include <QDBusConnection>
#include <QQuickWindow>

#include <filesystem>

#include "support/fake_program.h"
#include "ui/kit/file_manager_reveal.h"

namespace ormelin::test {

// Points every "Show in File Manager" of the window's screens shown now at such a machine;
// the fake xdg-open is written into `folder`. Returns how many it found.
inline int withoutFileManager(QQuickWindow* window, const std::filesystem::path& folder)
{
    writeFakeProgram(folder, "xdg-open", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3");
    const platform::RevealOptions options{
        .bus = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-file-manager")),
        .openerSearchPath = {folder},
    };
    const auto reveals = window->findChildren<ui::FileManagerReveal*>();
    for (ui::FileManagerReveal* reveal : reveals)
        reveal->setOptions(options);
    return int(reveals.size());
}

}  // namespace ormelin::test
