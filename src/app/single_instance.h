#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <sys/socket.h>

#include "platform/environment.h"
#include "platform/file_descriptor.h"

struct sockaddr_un;

namespace ormelin::app {

// Where a window is shown, or where a start was made from: the X display (":0") and the
// Wayland display ("wayland-0"), each empty when there is none.
struct SessionDisplay {
    QString x11;
    QString wayland;

    // The display the window of a process on Qt's platform `platformName` is on: the X
    // display for "xcb", the Wayland display for "wayland…" ("wayland-0" when none is
    // named), and none for a platform without one (offscreen and the like).
    static SessionDisplay shownOn(const QString& platformName, const SessionDisplay& session);
    // True when a window on `window` can be brought forward for a start made from `start`:
    // the same X display (screen numbers aside) or the same Wayland display. A window on no
    // display of its own is brought forward for any start, as nothing tells them apart.
    static bool sameDisplay(const SessionDisplay& window, const SessionDisplay& start);
    // The display's name as a person knows it: the X display, else the Wayland display.
    QString name() const { return x11.isEmpty() ? wayland : x11; }

    bool operator==(const SessionDisplay&) const = default;
};

// Where the starts of one user and home meet: a socket named for the folders they work on,
// in a folder only that user may enter.
struct Rendezvous {
    std::filesystem::path runtimeFolder;    // the user's runtime folder; empty when there is none
    std::filesystem::path sharedTemporary;  // where a folder of the user's own stands in (/tmp)
    std::string name;                       // the socket's name in the folder

    // The folder made in sharedTemporary: "ormelin-<user id>".
    std::string fallbackFolderName() const;
};

// Keeps one window per user and home. The first start listens on a local socket; a later
// start connects, hands over the module it was asked for and the display it was made from,
// and ends once the first has answered. The first brings its window forward when the start
// came from its own display; from another display it leaves the window as it is and answers
// where it is, since one process shows its windows on one display.
//
// The socket lies in the user's runtime folder ($XDG_RUNTIME_DIR) when that is the user's
// alone (owned by the user, no access for anyone else), else in a folder "ormelin-<uid>" in
// /tmp that the first start makes with mode 0700 and that is used only when the user owns it
// alone. Another user can neither take the name, nor fill its queue, nor reach it; where
// neither folder is usable, the start runs without the one-window check and says so. The
// folder is checked and used through one descriptor (the socket's address goes through
// /proc/self/fd), so what was checked is what is used, however long its path. A lock
// (flock) on a file beside the socket is held by the first start for its life: a start that
// finds nobody listening binds only while it holds that lock, so two starts at once never
// both listen, and a socket left by a crash is replaced, never waited on. Nothing else is
// written.
//
// The name is claimed and handed over with plain sockets, before the program has an
// application object: a later start never needs a display. Both ends still check the
// other's user id (SO_PEERCRED): another user's process is neither obeyed nor told anything.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        primary,     // this process holds the name: it shows the window (call serve)
        forwarded,   // the running instance brought its window forward: end with status 0
        elsewhere,   // the running instance's window is on another display (runningDisplay)
        unanswered,  // an instance of this user runs but did not answer in time
        alone,       // the name is taken by someone else: run without the guarantee
    };

    struct Request {
        QString module;  // a title, or empty
        SessionDisplay display;  // where this start was made
    };

    // The meeting place of the starts on `environment`'s folders: the name comes from the
    // home, data and configuration folders and the system root, so a demo runs beside the
    // user's own window; the folders are the machine's (the runtime folder, else /tmp), as a
    // system root holds no session of its own.
    static Rendezvous rendezvousFor(const platform::Environment& environment);

    explicit SingleInstance(Rendezvous rendezvous, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the primary instance, or hands the request to the running one. Needs no
    // application object. A running window answers from its event loop, which may still be
    // busy loading the window.
    Role claim(const Request& request, int timeoutMs = 10000);
    // After `elsewhere`: the display the running window is on, as it named it.
    QString runningDisplay() const { return runningDisplay_; }
    // After claim(): the folder the starts meet in; empty when none was usable.
    std::filesystem::path meetingFolder() const { return folderPath_; }

    // After claim() made this process primary, once the application object exists: answers
    // later starts from the event loop. `here` is the display the window is shown on.
    bool serve(const SessionDisplay& here);

signals:
    // A later start from this window's display asked for the window, with the module it was
    // given (or empty).
    void activationRequested(const QString& module);

private:
    enum class Lock { taken, heldElsewhere, failed };

    bool openMeetingFolder();
    socklen_t addressOf(const std::string& name, sockaddr_un* address) const;
    std::optional<Role> handOver(const Request& request, std::chrono::steady_clock::time_point deadline);
    Lock takeLock();
    bool listenFirst();
    void answer();

    Rendezvous rendezvous_;
    std::filesystem::path folderPath_;
    // Declared before the server, so they are closed after it.
    platform::FileDescriptor folder_;
    platform::FileDescriptor lock_;  // locked while this process is the first
    int listening_ = -1;  // the claimed socket, until serve() hands it to the server
    SessionDisplay here_;
    QString runningDisplay_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace ormelin::app
