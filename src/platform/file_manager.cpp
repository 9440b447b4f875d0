#include "platform/file_manager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>
#include <utility>

#include <unistd.h>

namespace ormelin::platform {

namespace {

using Done = std::function<void(const RevealOutcome&)>;

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const QString noFileManager = QStringLiteral("No file manager answered");

// What the opener said last, in the words a person reads: its name in front and the
// folder's URL give way to the folder's path.
QString openerMessage(const QByteArray& output, const QString& opener, const std::string& url,
                      const std::filesystem::path& folder)
{
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString message;
    for (auto line = lines.crbegin(); line != lines.crend() && message.isEmpty(); ++line)
        message = line->simplified();
    const QString prefix = opener + QStringLiteral(": ");
    if (message.startsWith(prefix))
        message = message.mid(prefix.size());
    return message.replace(latin1(url), QFile::decodeName(folder.c_str()));
}

// Opens the folder with the program `opener` (found at `program`), and says through `done`
// how that went: opened when the program ends well, or while it still runs after the
// patience; else why not, with what it said on its error output (kept in a file, not a pipe:
// a program that runs on after the answer may go on writing after this program has ended).
void runOpener(const QString& program, const QString& opener, QStringList arguments,
               const std::filesystem::path& folder, int patienceMs, Done done)
{
    const std::string url = fileUrlOf(folder);
    arguments << latin1(url);
    auto* process = new QProcess;
    auto* errors = new QTemporaryFile(process);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->open() ? errors->fileName() : QProcess::nullDevice(), QIODevice::Append);
    // A session of its own: the folder's window stays when this program or its terminal ends.
    process->setChildProcessModifier([] { ::setsid(); });
    const auto reported = std::make_shared<bool>(false);
    const auto report = [done = std::move(done), reported](const RevealOutcome& outcome) {
        if (std::exchange(*reported, true))
            return;
        if (done)
            done(outcome);
    };
    const QString failed = noFileManager + QStringLiteral(", and %1 could not open the folder").arg(opener);
    auto* patience = new QTimer(process);
    patience->setSingleShot(true);
    patience->setInterval(patienceMs);
    QObject::connect(patience, &QTimer::timeout, process, [report] { report({.route = RevealRoute::parentFolder}); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, report, failed, opener, url, folder](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0) {
                             report({.route = RevealRoute::parentFolder});
                         } else {
                             errors->seek(0);
                             QString said = openerMessage(errors->readAll(), opener, url, folder);
                             if (said.isEmpty())
                                 said = status == QProcess::NormalExit ? QStringLiteral("it ended with status %1").arg(code)
                                                                       : QStringLiteral("it ended abruptly");
                             report({.route = RevealRoute::none, .problem = failed + QStringLiteral(": ") + said + QLatin1Char('.')});
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report({.route = RevealRoute::none, .problem = failed + QStringLiteral(": ") + process->errorString() + QLatin1Char('.')});
        process->deleteLater();
    });
    process->start();
    patience->start();
}

void openParent(const std::filesystem::path& item, const RevealOptions& options, Done done)
{
    const auto parent = item.has_relative_path() ? item.parent_path() : item;
    QStringList folders;
    for (const auto& folder : options.openerSearchPath)
        folders << QFile::decodeName(folder.c_str());
    struct Opener {
        QString name;
        QStringList arguments;
    };
    for (const Opener& opener : {Opener{QStringLiteral("xdg-open"), {}}, Opener{QStringLiteral("gio"), {QStringLiteral("open")}}}) {
        const QString program = QStandardPaths::findExecutable(opener.name, folders);
        if (!program.isEmpty()) {
            runOpener(program, opener.name, opener.arguments, parent, options.openerPatienceMs, std::move(done));
            return;
        }
    }
    if (done)
        done({.route = RevealRoute::none,
              .problem = noFileManager + QStringLiteral(", and no program that opens folders (xdg-open or gio) is "
                                                        "installed.")});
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

void revealInFileManager(const std::filesystem::path& item, RevealOptions options, Done done)
{
    const QDBusConnection bus = options.bus ? *options.bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParent(item, options, std::move(done));
        return;
    }
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << QStringList{latin1(fileUrlOf(item))} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, options.timeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [item, options = std::move(options), done = std::move(done)](QDBusPendingCallWatcher* call) mutable {
                         call->deleteLater();
                         if (call->isError())
                             openParent(item, options, std::move(done));
                         else if (done)
                             done({.route = RevealRoute::fileManager});
                     });
}

}  // namespace ormelin::platform
