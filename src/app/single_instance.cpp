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

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace ormelin::app {

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray requestWord = "activate";
const QByteArray shownAnswer = "ok";
const QByteArray elsewhereAnswer = "elsewhere ";
constexpr qint64 longestRequest = 4096;
constexpr qsizetype longestAnswer = 512;
constexpr int requestLines = 4;

// The abstract-namespace address of the name, as QLocalServer and QLocalSocket spell it:
// a zero byte, then the name, no terminator.
socklen_t abstractAddress(const QString& name, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(name);
    const auto size = std::min<std::size_t>(std::size_t(bytes.size()), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, bytes.constData(), size);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
}

// The user id of the process at the other end, or -1 when it cannot be read.
qint64 peerUserId(qintptr fd)
{
    struct ::ucred credentials {};
    ::socklen_t size = sizeof credentials;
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
    bytes.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return bytes;
}

// host:display.screen, with the local host's spellings ("", "unix") made one and the
// screen left out: the X display a process connects to.
QString xDisplayKey(const QString& display)
{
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
    if (platformName == QLatin1String("xcb"))
        return {.x11 = session.x11};
    if (platformName.startsWith(QLatin1String("wayland")))
        return {.wayland = session.wayland.isEmpty() ? QStringLiteral("wayland-0") : session.wayland};
    return {};
}

bool SessionDisplay::sameDisplay(const SessionDisplay& window, const SessionDisplay& start)
{
    if (!window.x11.isEmpty())
        return !start.x11.isEmpty() && xDisplayKey(start.x11) == xDisplayKey(window.x11);
    if (!window.wayland.isEmpty())
        return start.wayland == window.wayland;
    return true;
}

QString SingleInstance::serverName(const platform::Environment& environment)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& folder : {environment.home, environment.dataHome, environment.configHome, environment.systemRoot}) {
        hash.addData(QByteArray::fromStdString(folder.native()));
        hash.addData(QByteArray(1, '\0'));
    }
    return QStringLiteral(ORMELIN_BUNDLE_ID ".%1.%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.result().toHex().left(16)));
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance()
{
    if (listening_ >= 0)
        ::close(listening_);
}

std::optional<SingleInstance::Role> SingleInstance::handOver(const Request& request, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    platform::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return std::nullopt;
    // A listener whose queue is full keeps a connect waiting: no longer than the answer may take.
    const timeval limit{.tv_sec = timeoutMs / 1000, .tv_usec = (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address;
    const socklen_t length = abstractAddress(name_, &address);
    int connected;
    do
        connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length);
    while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        if (errno == EAGAIN || errno == ETIMEDOUT) {
            qCCritical(appLog, "Ormelin is already running but did not answer.");
            return Role::unanswered;
        }
        return std::nullopt;  // nobody listens on the name
    }
    if (!isOwnUser(socket.get())) {
        qCWarning(appLog, "another user's process holds the instance name %s; starting a window of its own",
                  qPrintable(name_));
        return Role::alone;
    }

    const QByteArray message = requestWord + '\n' + field(request.module) + '\n' + field(request.display.x11) + '\n' +
                               field(request.display.wayland) + '\n';
    const bool sent = ::send(socket.get(), message.constData(), std::size_t(message.size()), MSG_NOSIGNAL) ==
                      ssize_t(message.size());
    const QByteArray answer = sent ? readLine(socket.get(), deadline) : QByteArray();
    if (answer == shownAnswer)
        return Role::forwarded;
    if (answer.startsWith(elsewhereAnswer)) {
        runningDisplay_ = QString::fromUtf8(answer.mid(elsewhereAnswer.size()));
        return Role::elsewhere;
    }
    qCCritical(appLog, "Ormelin is already running but did not answer.");
    return Role::unanswered;
}

SingleInstance::Role SingleInstance::claim(const Request& request, int timeoutMs)
{
    // Two starts at once: the one that loses the race to bind finds the other on its next try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (auto role = handOver(request, timeoutMs))
            return *role;
        platform::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address;
        const socklen_t length = abstractAddress(name_, &address);
        if (socket.get() >= 0 && ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(socket.get(), 16) == 0) {
            if (listening_ >= 0)
                ::close(listening_);
            listening_ = socket.release();
            return Role::primary;
        }
        if (errno != EADDRINUSE) {
            qCWarning(appLog, "cannot listen for later starts (%s); starting without that check", std::strerror(errno));
            return Role::alone;
        }
    }
    qCWarning(appLog, "the instance name %s is taken and nobody answers on it; starting without that check",
              qPrintable(name_));
    return Role::alone;
}

bool SingleInstance::serve(const SessionDisplay& here)
{
    here_ = here;
    if (listening_ < 0)
        return false;
    server_ = std::make_unique<QLocalServer>();
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (!server_->listen(qintptr(std::exchange(listening_, -1)))) {
        qCWarning(appLog, "cannot answer later starts (%s)", qPrintable(server_->errorString()));
        return false;
    }
    return true;
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isOwnUser(socket->socketDescriptor())) {
            qCWarning(appLog, "refused a request from another user's process");
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > longestRequest) {
                socket->abort();
                return;
            }
            // The request is four lines: the word, the module's title (maybe empty), and the
            // X and Wayland displays the start was made from (each maybe empty).
            const QByteArray pending = socket->peek(longestRequest);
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
