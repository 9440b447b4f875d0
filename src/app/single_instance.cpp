/*
 * Keeps one window per user and home: a start first tries to hand its request to a socket
 * listening in a private meeting folder, and listens itself only when nobody answers and it can
 * take the lock. claim() opens the folder, then loops over handOver and takeLock until it gets a
 * role or the deadline passes; listenFirst leaves the bound socket in listening_. serve() later
 * gives that descriptor to a QLocalServer, and answer() reads each four-line request and either
 * replies "ok" and emits activationRequested or replies with the display its window is on. The
 * words and limits below are shared by both ends and must match.
 */
#include "app/single_instance.h"

#include "platform/deadline.h"
#include "platform/file_descriptor.h"
#include "platform/log_categories.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace ormelin::app {

namespace {

using Clock = std::chrono::steady_clock;

// The request's first line; answer() aborts a connection whose first line is anything else.
const QByteArray requestWord = "activate";
const QByteArray shownAnswer = "ok";
const QByteArray elsewhereAnswer = "elsewhere ";
// More bytes than this waiting on one connection make answer() abort it.
constexpr qint64 longestRequest = 4096;
// readLine stops collecting once this many bytes have come, even without a line break.
constexpr qsizetype longestAnswer = 512;
constexpr int requestLines = 4;

// The path as text for log messages, decoded the way Qt decodes file names.
QByteArray shown(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native())).toUtf8();
}

// Opens `name` of the folder `parent` (AT_FDCWD: `name` is a path) when it is a folder only
// this user may enter: the user's own, with no access for anyone else. Otherwise `why` says
// what it is instead. A link in its place is followed only with `followLink`.
platform::FileDescriptor openUsersAlone(int parent, const char* name, bool followLink, std::string* why)
{
    // O_NOFOLLOW makes openat fail with ELOOP on a link, and O_DIRECTORY makes it fail with
    // ENOTDIR on anything else; both cases are told apart below.
    platform::FileDescriptor fd(
        ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    struct stat st {};
    // The fstatat runs only after a failed open, to say whether a link or some other kind of entry
    // stood in the folder's place.
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        const int error = errno;
        struct stat entry {};
        if (error == ENOENT)
            *why = "does not exist";
        else if ((error == ELOOP || error == ENOTDIR) &&
                 ::fstatat(parent, name, &entry, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0)
            *why = S_ISLNK(entry.st_mode) ? "is a link" : "is not a folder";
        else
            *why = std::string("cannot be opened (") + std::strerror(error) + ")";
        return platform::FileDescriptor();
    }
    // Owner and mode come from the opened descriptor, so they describe the same folder that is
    // later used. Any of the group and other bits (077) rejects it, for example a mode of 0750.
    if (st.st_uid != ::geteuid())
        *why = "belongs to another user";
    else if ((st.st_mode & 077) != 0)
        *why = "may be entered by other users";
    else
        return fd;
    return platform::FileDescriptor();
}

// The user id of the process at the other end, or -1 when it cannot be read.
qint64 peerUserId(qintptr fd)
{
    struct ::ucred credentials {};
    ::socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the credentials of the process at the other end of a connected Unix
    // socket.
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.uid;
}

bool isOwnUser(qintptr fd)
{
    return peerUserId(fd) == qint64(::getuid());
}

// Reads up to the first line break, or what came before the deadline.
QByteArray readLine(int fd, Clock::time_point deadline)
{
    QByteArray text;
    // Reads in pieces of up to 256 bytes until a line break arrives, longestAnswer bytes have
    // come, the deadline passes, or the peer closes. Interrupted calls are retried and do not end
    // the wait.
    while (!text.contains('\n') && text.size() < longestAnswer) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, platform::millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[256];
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, got);
    }
    return text.left(text.indexOf('\n'));
}

// One field of a request or answer line: no line breaks, no control characters.
QByteArray field(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Dropping line breaks keeps a field on its own line, so a module title "a\nb" is sent as "ab"
    // and cannot add lines to the four-line request.
    bytes.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return bytes;
}

// host:display.screen, with the local host's spellings ("", "unix") made one and the
// screen left out: the X display a process connects to.
QString xDisplayKey(const QString& display)
{
    // The last colon splits host from number, so "unix:0.1" becomes ":0" and "box:10.0" becomes
    // "box:10". A value without a colon is returned as it is.
    const auto colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return display;
    QString host = display.left(colon);
    if (host == QLatin1String("unix"))
        host.clear();
    const QString number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
    return host + QLatin1Char(':') + number;
}

}  // namespace

SessionDisplay SessionDisplay::shownOn(const QString& platformName, const SessionDisplay& session)
{
    // Under xcb only the X display counts; a Wayland socket that the session also has is left out.
    if (platformName == QLatin1String("xcb"))
        return {.x11 = session.x11};
    if (platformName.startsWith(QLatin1String("wayland")))
        return {.wayland = session.wayland.isEmpty() ? QStringLiteral("wayland-0") : session.wayland};
    // A platform with no display gives an empty value, and sameDisplay then lets any start bring
    // that window forward.
    return {};
}

bool SessionDisplay::sameDisplay(const SessionDisplay& window, const SessionDisplay& start)
{
    // Two X displays match when their keys match, so ":0" and "unix:0.1" match. A start from no X
    // display never matches an X window.
    if (!window.x11.isEmpty())
        return !start.x11.isEmpty() && xDisplayKey(start.x11) == xDisplayKey(window.x11);
    if (!window.wayland.isEmpty())
        return start.wayland == window.wayland;
    return true;
}

std::string Rendezvous::fallbackFolderName() const
{
    // Uses the effective user id, the same id that openUsersAlone checks the folder's owner
    // against.
    return "ormelin-" + std::to_string(::geteuid());
}

Rendezvous SingleInstance::rendezvousFor(const platform::Environment& environment)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A NUL byte follows each folder, so ("/a", "b") and ("/ab", "") hash differently. Sixteen hex
    // digits keep the first eight bytes of the SHA-256 result.
    for (const auto& folder : {environment.home, environment.dataHome, environment.configHome, environment.systemRoot}) {
        hash.addData(QByteArray::fromStdString(folder.native()));
        hash.addData(QByteArray(1, '\0'));
    }
    return {.runtimeFolder = environment.runtimeDir,
            .sharedTemporary = "/tmp",
            .name = ORMELIN_BUNDLE_ID "." + hash.result().toHex().left(16).toStdString()};
}

SingleInstance::SingleInstance(Rendezvous rendezvous, QObject* parent)
    : QObject(parent), rendezvous_(std::move(rendezvous))
{
}

SingleInstance::~SingleInstance()
{
    // Still set only when serve() never took the socket over.
    if (listening_ >= 0)
        ::close(listening_);
}

bool SingleInstance::openMeetingFolder()
{
    // The folder is opened once; a second claim() reuses it.
    if (folder_)
        return true;
    const auto& runtime = rendezvous_.runtimeFolder;
    const std::string fallbackName = rendezvous_.fallbackFolderName();
    const auto fallback = rendezvous_.sharedTemporary / fallbackName;
    std::string why;
    if (!runtime.empty()) {
        // The runtime folder may be reached through a link, but the folder the link leads to must
        // still be this user's alone.
        if (auto fd = openUsersAlone(AT_FDCWD, runtime.c_str(), true, &why)) {
            folder_ = std::move(fd);
            folderPath_ = runtime;
            return true;
        }
        qCWarning(appLog, "the runtime folder %s (XDG_RUNTIME_DIR) %s; later starts meet in %s",
                  shown(runtime).constData(), why.c_str(), shown(fallback).constData());
    } else {
        qCInfo(appLog, "XDG_RUNTIME_DIR is not set; later starts meet in %s", shown(fallback).constData());
    }
    // Made here when missing; used only when it is this user's alone, never through a link.
    const platform::FileDescriptor parent(
        ::open(rendezvous_.sharedTemporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) {
        why = "cannot be made (" + shown(rendezvous_.sharedTemporary).toStdString() + ": " + std::strerror(errno) + ")";
    } else if (::mkdirat(parent.get(), fallbackName.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::string("cannot be made (") + std::strerror(errno) + ")";
    } else if (auto fd = openUsersAlone(parent.get(), fallbackName.c_str(), false, &why)) {
        folder_ = std::move(fd);
        folderPath_ = fallback;
        return true;
    }
    qCWarning(appLog, "%s %s; starting without the one-window check", shown(fallback).constData(), why.c_str());
    return false;
}

// The address of a name in the meeting folder, reached through the folder's descriptor.
socklen_t SingleInstance::addressOf(const std::string& name, sockaddr_un* address) const
{
    // The path goes through the folder's descriptor, so its length does not depend on the folder's
    // own path. Anything beyond sun_path's size less one byte is cut off.
    const std::string path = "/proc/self/fd/" + std::to_string(folder_.get()) + "/" + name;
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    const auto size = std::min(path.size(), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path, path.data(), size);
    // The length counts the terminating NUL, which the zeroed address supplies after the copied
    // bytes.
    return socklen_t(offsetof(sockaddr_un, sun_path) + size + 1);
}

std::optional<SingleInstance::Role> SingleInstance::handOver(const Request& request, Clock::time_point deadline)
{
    platform::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return std::nullopt;
    // A listener whose queue is full keeps a connect waiting: no longer than the answer may take.
    const int timeoutMs = std::max(1, platform::millisecondsUntil(deadline));
    // At least 1 ms, because a zero timeval means no time limit. For example, 1500 ms left gives 1
    // s and 500000 µs.
    const timeval limit{.tv_sec = timeoutMs / 1000, .tv_usec = (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address;
    const socklen_t length = addressOf(rendezvous_.name, &address);
    int connected;
    do
        connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length);
    while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        // A connect that times out means a listener of this user exists but its queue did not take
        // the connection.
        if (errno == EAGAIN || errno == ETIMEDOUT) {
            qCCritical(appLog, "Ormelin is already running but did not answer.");
            return Role::unanswered;
        }
        // Any other failure, such as no socket under the name or nobody listening on it, makes
        // claim() go on to the lock.
        return std::nullopt;  // nobody listens on the name
    }
    if (!isOwnUser(socket.get())) {
        qCWarning(appLog, "another user's process listens on %s/%s; starting a window of its own",
                  shown(folderPath_).constData(), rendezvous_.name.c_str());
        return Role::alone;
    }

    // Four lines: the request word, the module, the X display and the Wayland display, matching
    // requestLines in answer().
    const QByteArray message = requestWord + '\n' + field(request.module) + '\n' + field(request.display.x11) + '\n' +
                               field(request.display.wayland) + '\n';
    // MSG_NOSIGNAL turns a peer that has gone into a failed send instead of SIGPIPE. A short send
    // counts as not sent, and the start is then reported as unanswered.
    const bool sent = ::send(socket.get(), message.constData(), std::size_t(message.size()), MSG_NOSIGNAL) ==
                      ssize_t(message.size());
    // The answer is awaited until the same deadline claim() set, so connecting and answering share
    // one time budget.
    const QByteArray answer = sent ? readLine(socket.get(), deadline) : QByteArray();
    if (answer == shownAnswer)
        return Role::forwarded;
    // "elsewhere " is followed by the display the running window is on, which runningDisplay()
    // then returns.
    if (answer.startsWith(elsewhereAnswer)) {
        runningDisplay_ = QString::fromUtf8(answer.mid(elsewhereAnswer.size()));
        return Role::elsewhere;
    }
    qCCritical(appLog, "Ormelin is already running but did not answer.");
    return Role::unanswered;
}

SingleInstance::Lock SingleInstance::takeLock()
{
    if (!lock_) {
        // The lock file stays open in lock_, and flock holds the lock for as long as that
        // descriptor is open, which is the life of this object.
        const std::string name = rendezvous_.name + ".lock";
        lock_ = platform::FileDescriptor(
            ::openat(folder_.get(), name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (!lock_)
            return Lock::failed;
    }
    // Non-blocking, so a start never waits here; claim() itself retries while another start holds
    // the lock.
    if (::flock(lock_.get(), LOCK_EX | LOCK_NB) == 0)
        return Lock::taken;
    return errno == EWOULDBLOCK ? Lock::heldElsewhere : Lock::failed;
}

bool SingleInstance::listenFirst()
{
    // Bound under a name of its own, then renamed over the name: a socket a crashed first left
    // there is replaced at once, and the name never leads nowhere. (One that a start left
    // under the fresh name, ending between the two, goes the same way first.)
    const std::string fresh = rendezvous_.name + ".new";
    ::renameat(folder_.get(), fresh.c_str(), folder_.get(), rendezvous_.name.c_str());
    platform::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address;
    const socklen_t length = addressOf(fresh, &address);
    // The socket is bound under the fresh name and already listening before the rename puts it
    // under the real name, so a start that connects always finds a listener.
    if (!socket || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(socket.get(), 16) != 0 ||
        ::renameat(folder_.get(), fresh.c_str(), folder_.get(), rendezvous_.name.c_str()) != 0) {
        qCWarning(appLog, "cannot listen for later starts in %s (%s); starting without the one-window check",
                  shown(folderPath_).constData(), std::strerror(errno));
        return false;
    }
    // The descriptor leaves the local owner so that it survives this scope; serve() or the
    // destructor closes it.
    listening_ = socket.release();
    return true;
}

SingleInstance::Role SingleInstance::claim(const Request& request, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!openMeetingFolder())
        return Role::alone;
    while (true) {
        // Handing over is tried first on every turn, so a start that took the lock meanwhile and
        // began listening is found.
        if (auto role = handOver(request, deadline))
            return *role;
        // Nobody listens. Whoever holds the lock listens, or is about to.
        switch (takeLock()) {
        case Lock::taken:
            // A failure to listen still holds the lock but runs without the check.
            return listenFirst() ? Role::primary : Role::alone;
        case Lock::failed:
            qCWarning(appLog, "cannot lock %s/%s.lock (%s); starting without the one-window check",
                      shown(folderPath_).constData(), rendezvous_.name.c_str(), std::strerror(errno));
            return Role::alone;
        case Lock::heldElsewhere:
            break;
        }
        // One deadline covers all retries; for example, the default 10000 ms gives up when a lock
        // holder has not listened within ten seconds of claim() starting.
        if (Clock::now() >= deadline) {
            qCWarning(appLog, "another start of this user holds %s/%s.lock but does not listen; starting without the "
                              "one-window check",
                      shown(folderPath_).constData(), rendezvous_.name.c_str());
            return Role::alone;
        }
        ::poll(nullptr, 0, 20);  // the other start is between taking the lock and listening
    }
}

bool SingleInstance::serve(const SessionDisplay& here)
{
    // Recorded even when there is nothing to serve.
    here_ = here;
    if (listening_ < 0)
        return false;
    server_ = std::make_unique<QLocalServer>();
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
    // std::exchange hands the descriptor to the server and leaves listening_ at -1, so the
    // destructor does not close it a second time.
    if (!server_->listen(qintptr(std::exchange(listening_, -1)))) {
        qCWarning(appLog, "cannot answer later starts (%s)", qPrintable(server_->errorString()));
        return false;
    }
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Each connection is deleted once its peer disconnects; answers do not close it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The peer's user id is read from the descriptor before a single byte of its request is
        // read.
        if (!isOwnUser(socket->socketDescriptor())) {
            qCWarning(appLog, "refused a request from another user's process");
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Counts every byte waiting on the connection, so a peer that sends more than
            // longestRequest bytes without finishing its request is cut off.
            if (socket->bytesAvailable() > longestRequest) {
                socket->abort();
                return;
            }
            // The request is four lines: the word, the module's title (maybe empty), and the
            // X and Wayland displays the start was made from (each maybe empty).
            const QByteArray pending = socket->peek(longestRequest);
            // readyRead can fire for part of a request; nothing is read until all four line breaks
            // have arrived, so the reads below never take a half line.
            if (pending.count('\n') < requestLines)
                return;
            const QByteArray word = socket->readLine().trimmed();
            QStringList fields;
            for (int i = 1; i < requestLines; ++i)
                fields.append(QString::fromUtf8(socket->readLine()).chopped(1));
            if (word != requestWord) {
                socket->abort();
                return;
            }
            const QString& module = fields.at(0);
            const SessionDisplay from{.x11 = fields.at(1), .wayland = fields.at(2)};
            // A start from another display gets "elsewhere" and the display's name, and the window
            // is not brought forward.
            if (!SessionDisplay::sameDisplay(here_, from)) {
                socket->write(elsewhereAnswer + field(here_.name()) + '\n');
                socket->flush();
                qCInfo(appLog, "a start from %s asked for the window, which is on display %s: left as it is",
                       from.name().isEmpty() ? "no display" : qPrintable(QStringLiteral("display ") + from.name()),
                       qPrintable(here_.name()));
                return;
            }
            socket->write(shownAnswer + '\n');
            socket->flush();
            qCInfo(appLog, "a later start asked for the window%s",
                   module.isEmpty() ? "" : qPrintable(QStringLiteral(" (module \"%1\")").arg(module)));
            emit activationRequested(module);
        });
    }
}

}  // namespace ormelin::app
