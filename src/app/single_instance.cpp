#include "app/single_instance.h"

#include "platform/log_categories.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace ormelin::app {

namespace {

const QByteArray requestWord = "activate";
const QByteArray answer = "ok\n";
constexpr qint64 longestRequest = 4096;

// The user id of the process at the other end, or -1 when it cannot be read.
qint64 peerUserId(const QLocalSocket& socket)
{
    struct ::ucred credentials {};
    ::socklen_t size = sizeof credentials;
    const auto fd = socket.socketDescriptor();
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return credentials.uid;
}

bool isOwnUser(const QLocalSocket& socket)
{
    return peerUserId(socket) == qint64(::getuid());
}

}  // namespace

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

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name))
{
    server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
}

SingleInstance::Role SingleInstance::claim(const QString& module, int timeoutMs)
{
    // Two starts at once: the one that loses the race to listen finds the other on its next try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(name_);
        if (socket.waitForConnected(timeoutMs)) {
            if (!isOwnUser(socket)) {
                qCWarning(appLog, "another user's process holds the instance name %s; starting a window of its own",
                          qPrintable(name_));
                return Role::alone;
            }
            socket.write(requestWord + '\n' + module.toUtf8() + '\n');
            socket.flush();
            while (!socket.canReadLine() && socket.waitForReadyRead(timeoutMs)) {
            }
            if (socket.readLine() == answer)
                return Role::forwarded;
            qCCritical(appLog, "Ormelin is already running but did not answer.");
            return Role::unanswered;
        }
        if (server_.listen(name_))
            return Role::primary;
        if (server_.serverError() != QAbstractSocket::AddressInUseError) {
            qCWarning(appLog, "cannot listen for later starts (%s); starting without that check",
                      qPrintable(server_.errorString()));
            return Role::alone;
        }
    }
    qCWarning(appLog, "the instance name %s is taken and nobody answers on it; starting without that check",
              qPrintable(name_));
    return Role::alone;
}

void SingleInstance::serve()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isOwnUser(*socket)) {
            qCWarning(appLog, "refused a request from another user's process");
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > longestRequest) {
                socket->abort();
                return;
            }
            // The request is two lines: the word, then the module's title (maybe empty).
            const QByteArray pending = socket->peek(longestRequest);
            if (pending.count('\n') < 2)
                return;
            const QByteArray word = socket->readLine().trimmed();
            const QString module = QString::fromUtf8(socket->readLine()).chopped(1);
            if (word != requestWord) {
                socket->abort();
                return;
            }
            socket->write(answer);
            socket->flush();
            qCInfo(appLog, "a later start asked for the window%s",
                   module.isEmpty() ? "" : qPrintable(QStringLiteral(" (module \"%1\")").arg(module)));
            emit activationRequested(module);
        });
    }
}

}  // namespace ormelin::app
