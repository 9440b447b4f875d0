#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDBusConnection>

namespace ormelin::platform {

// The file:// URL of a local path, built from the path's bytes: every byte other than
// letters, digits, "-", ".", "_", "~" and "/" is percent-encoded, so a name that is not
// valid UTF-8 keeps its exact bytes.
std::string fileUrlOf(const std::filesystem::path& path);

// How an item was shown.
enum class RevealRoute {
    fileManager,   // the desktop's file manager selects it
    parentFolder,  // no file manager answered: its folder was opened instead
    none,          // nothing could be started
};

struct RevealOptions {
    // The bus the file manager service is asked on; the session bus when not given.
    std::optional<QDBusConnection> bus;
    // Opens a folder given by its URL; true when something was started. By default the
    // desktop's opener (xdg-open, else gio open) is started detached.
    std::function<bool(const std::string& folderUrl)> openFolder;
    int timeoutMs = 5000;
};

// Shows one item in the desktop's file manager, selected, through the
// org.freedesktop.FileManager1 service (ShowItems); when that service does not answer
// (no session bus, no file manager, an error or no reply in time), opens the item's parent
// folder instead. Returns at once; the answer is awaited on the calling thread's event loop
// and `done`, when given, hears which way was taken.
void revealInFileManager(const std::filesystem::path& item, RevealOptions options = {},
                         std::function<void(RevealRoute)> done = {});

}  // namespace ormelin::platform
