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

// Whether the byte may continue a path or a URL: a name of the folder found in the opener's
// words counts only where nothing of it goes on, so "/srv/data" is not found in
// "/srv/database" nor the root folder "/" in every path.
bool continuesPath(char c)
{
    return isUnreserved((unsigned char)c) || c == '/' || c == '%';
}

// Whether the path goes on at `at` of `text`: a full stop only where more of a name follows
// ("data.old"), not where it ends a sentence ("… /srv/data.").
bool goesOn(QByteArrayView text, qsizetype at)
{
    if (at >= text.size() || !continuesPath(text[at]))
        return false;
    return text[at] != '.' || (at + 1 < text.size() && continuesPath(text[at + 1]));
}

// The opener's error output cut where it names the folder, by the URL it was given or by the
// folder's path: the folder lies between each two pieces.
std::vector<QByteArray> cutAtFolder(const QByteArray& output, const std::string& url,
                                    const std::filesystem::path& folder)
{
    const QByteArray names[] = {QByteArray::fromStdString(url), QByteArray::fromStdString(folder.native())};
    std::vector<QByteArray> pieces(1);
    qsizetype at = 0;
    while (at < output.size()) {
        qsizetype found = 0;
        if (at == 0 || !continuesPath(output[at - 1]))
            for (const QByteArray& name : names)
                if (!name.isEmpty() && QByteArrayView(output).sliced(at).startsWith(name)
                    && !goesOn(output, at + name.size())) {
                    found = name.size();
                    break;
                }
        if (found > 0) {
            pieces.emplace_back();
            at += found;
        } else {
            pieces.back() += output[at++];
        }
    }
    return pieces;
}

// The last line of the pieces that says something (its words, or the folder), in pieces.
QStringList lastLine(const std::vector<QByteArray>& pieces)
{
    std::vector<QStringList> lines(1, QStringList{QString()});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            lines.back() << QString();
        const QList<QByteArray> parts = pieces[i].split('\n');
        for (qsizetype j = 0; j < parts.size(); ++j) {
            if (j > 0)
                lines.push_back({QString()});
            lines.back().back() += QString::fromUtf8(parts[j]);
        }
    }
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (line->size() > 1 || !line->front().trimmed().isEmpty())
            return *line;
    return {};
}

// Runs of white space as one blank (as QString::simplified makes them), at the ends of the
// line none.
QString collapsed(const QString& text, bool first, bool last)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
        else if (!(out.isEmpty() ? first : out.back() == QLatin1Char(' ')))
            out += QLatin1Char(' ');
    }
    if (last && out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

// What the opener said last, in the words a person reads, cut where it named the folder (see
// RevealOutcome::reason): its name in front, the folder in front of what it says of it
// ("gio: file:///srv/data: …") and the quote marks it put around the folder give way.
QStringList openerMessage(const QByteArray& output, const QString& opener, const std::string& url,
                          const std::filesystem::path& folder)
{
    QStringList said = lastLine(cutAtFolder(output, url, folder));
    for (qsizetype i = 0; i < said.size(); ++i)
        said[i] = collapsed(said[i], i == 0, i == said.size() - 1);
    if (said.isEmpty())
        return said;
    if (const QString prefix = opener + QStringLiteral(": "); said.front().startsWith(prefix))
        said.front().remove(0, prefix.size());
    static const QString opening = QStringLiteral("'\"\u201C\u2018");
    static const QString closing = QStringLiteral("'\"\u201D\u2019");
    for (qsizetype i = 0; i + 1 < said.size(); ++i) {
        const qsizetype quote = said[i].isEmpty() ? -1 : opening.indexOf(said[i].back());
        if (quote >= 0 && said[i + 1].startsWith(closing[quote])) {
            said[i].chop(1);
            said[i + 1].remove(0, 1);
        }
    }
    if (said.size() > 1 && said.front().isEmpty() && said[1].startsWith(QStringLiteral(": "))) {
        said.removeFirst();
        said.front().remove(0, 2);
    }
    return said;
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
                             QStringList said = openerMessage(errors->readAll(), opener, url, folder);
                             if (said.join(QString()).isEmpty() && said.size() < 2)
                                 said = {status == QProcess::NormalExit ? QStringLiteral("it ended with status %1").arg(code)
                                                                        : QStringLiteral("it ended abruptly")};
                             report({.route = RevealRoute::none, .problem = failed, .reason = said});
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report({.route = RevealRoute::none, .problem = failed, .reason = {process->errorString()}});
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
                                                        "installed")});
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
