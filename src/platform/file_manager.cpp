#include "platform/file_manager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace ormelin::platform {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

bool openWithDesktopOpener(const std::string& folderUrl)
{
    const QString url = QString::fromLatin1(folderUrl.data(), qsizetype(folderUrl.size()));
    if (const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !opener.isEmpty())
        return QProcess::startDetached(opener, {url});
    if (const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio")); !gio.isEmpty())
        return QProcess::startDetached(gio, {QStringLiteral("open"), url});
    return false;
}

void openParent(const std::filesystem::path& item, const std::function<bool(const std::string&)>& openFolder,
                const std::function<void(RevealRoute)>& done)
{
    const auto parent = item.has_relative_path() ? item.parent_path() : item;
    const bool opened = openFolder ? openFolder(fileUrlOf(parent)) : openWithDesktopOpener(fileUrlOf(parent));
    if (done)
        done(opened ? RevealRoute::parentFolder : RevealRoute::none);
}

}  // namespace

std::string fileUrlOf(const std::filesystem::path& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.native()) {
        if (isUnreserved(c) || c == '/') {
            url.push_back(char(c));
        } else {
            url.push_back('%');
            url.push_back(hex[c >> 4]);
            url.push_back(hex[c & 15]);
        }
    }
    return url;
}

void revealInFileManager(const std::filesystem::path& item, RevealOptions options,
                         std::function<void(RevealRoute)> done)
{
    const QDBusConnection bus = options.bus ? *options.bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParent(item, options.openFolder, done);
        return;
    }
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    const std::string url = fileUrlOf(item);
    message << QStringList{QString::fromLatin1(url.data(), qsizetype(url.size()))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, options.timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [item, openFolder = std::move(options.openFolder), done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         if (call->isError())
                             openParent(item, openFolder, done);
                         else if (done)
                             done(RevealRoute::fileManager);
                     });
}

}  // namespace ormelin::platform
