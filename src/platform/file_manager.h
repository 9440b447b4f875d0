#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace ormelin::platform {

// The file:// URL of a local path, built from the path's bytes: every byte other than
// letters, digits, "-", ".", "_", "~" and "/" is percent-encoded, so a name that is not
// valid UTF-8 keeps its exact bytes.
std::string fileUrlOf(const std::filesystem::path& path);

// How an item was shown.
enum class RevealRoute {
    fileManager,   // the desktop's file manager selects it
    parentFolder,  // no file manager answered: its folder was opened instead
    none,          // nothing opened it
};

struct RevealOutcome {
    RevealRoute route = RevealRoute::none;
    // Why nothing opened it (route none), in the program's words and without the full stop:
    // no file manager answered, and the opener is missing or could not open the folder ("No
    // file manager answered, and xdg-open could not open the folder").
    QString problem;
    // Why the opener could not open the folder, where it says more: its own words (the last
    // line of its error output, without its name and the folder in front), or why it could
    // not be started or how it ended. Cut where those words name the folder (by the URL it was
    // given or by its path), so that the caller names the folder there as it names every
    // name: the folder lies between each two pieces. Empty when the problem says it all.
    QStringList reason;
};

struct RevealOptions {
    // The bus the file manager service is asked on; the session bus when not given.
    std::optional<QDBusConnection> bus;
    // Where the desktop's opener (xdg-open, else gio) is looked for; the search path (PATH)
    // when empty.
    std::vector<std::filesystem::path> openerSearchPath;
    int timeoutMs = 5000;
    // How long the opener may run before the folder counts as opened: an opener that hands
    // the folder on ends at once (with an error when nothing takes it), one that shows the
    // folder itself runs as long as its window is open.
    int openerPatienceMs = 3000;
};

// Shows one item in the desktop's file manager, selected, through the
// org.freedesktop.FileManager1 service (ShowItems); when that service does not answer
// (no session bus, no file manager, an error or no reply in time), opens the item's parent
// folder with the desktop's opener instead, in a session of its own, so it outlives the
// program. Returns at once; the answers are awaited on the calling thread's event loop and
// `done`, when given, hears which way was taken, or why none was.
void revealInFileManager(const std::filesystem::path& item, RevealOptions options = {},
                         std::function<void(const RevealOutcome&)> done = {});

}  // namespace ormelin::platform
