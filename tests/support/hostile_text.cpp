/*
 * Tools for tests that show hostile names in a Qt Quick window. HostileNames owns a scratch FIFO
 * and a loopback listener, both watched by a background thread. It hands out names whose markup
 * would fetch from them, so a name rendered as rich text shows up as a counted connection or an
 * opened FIFO. The free functions walk the visible item tree, visiting each item that has both a
 * text and a textFormat property. They find names rendered as markup, or shown as plain text.
 */
#include "support/hostile_text.h"

#include "ui/kit/visible_text.h"

#include <QTextDocument>

#include <chrono>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormelin::test {

namespace {

// QQuickText's and QQuickTextEdit's TextFormat values.
constexpr int plainText = 0;
constexpr int autoText = 2;

// Plain text never renders markup, and autoText does only when Qt::mightBeRichText guesses so; any
// other format always does.
bool rendersMarkup(int format, const QString& text)
{
    if (format == plainText)
        return false;
    return format != autoText || Qt::mightBeRichText(text);
}

template <class Visit>
void forEachVisibleText(QQuickItem* item, Visit visit)
{
    // A hidden item ends the walk for its whole subtree.
    if (!item || !item->isVisible())
        return;
    const QVariant text = item->property("text");
    const QVariant format = item->property("textFormat");
    if (text.isValid() && format.isValid())
        visit(item, text.toString(), format.toInt());
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        forEachVisibleText(child, visit);
}

QString describe(QQuickItem* item, const QString& text)
{
    QString name = item->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(item->metaObject()->className());
    return name + QStringLiteral(": ") + text;
}

}  // namespace

HostileNames::HostileNames() : scratch_("ormelin-hostile")
{
    fifo_ = scratch_.path() / "pipe";
    ::mkfifo(fifo_.c_str(), 0644);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Port 0 from the zeroed address lets the kernel pick a free port, which getsockname reads
    // back; if any step fails, port_ is not set here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::listen(listener_, 16) == 0
        && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    // Counts every connection to the listener. A reader blocked in open() on the FIFO waits
    // for a writer: open the FIFO for writing whenever one waits, note it, and close it
    // again, so the reader sees an empty file and goes on.
    watch_ = std::thread([this] {
        while (!stop_.load()) {
            pollfd waiting{.fd = listener_, .events = POLLIN, .revents = 0};
            // poll waits at most 20 ms, so stop_ is seen soon after the destructor sets it; the
            // listener is non-blocking, so accept4 drains every waiting connection and then fails,
            // ending the inner loop.
            if (::poll(&waiting, 1, 20) > 0) {
                while (true) {
                    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                    if (connection < 0)
                        break;
                    ++connections_;
                    ::close(connection);
                }
            }
            // A non-blocking open for writing fails while no reader has the FIFO open, so success
            // means a reader was waiting.
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                fifoOpened_ = true;
                ::close(fd);
            }
        }
    });
}

HostileNames::~HostileNames()
{
    // The thread uses listener_, so it is joined before the socket is closed.
    stop_ = true;
    watch_.join();
    ::close(listener_);
}

QStringList HostileNames::texts() const
{
    const QString port = QString::number(port_);
    const QString fifo = QString::fromStdString(fifo_.string());
    // The first two point image markup at the listener and the FIFO; the rest carry formatting
    // tags, a direction override, a line break and invisible characters.
    return {
        QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">Fetcher").arg(port),
        QStringLiteral("<img src=\"file://%1\">Piper").arg(fifo),
        QStringLiteral("<b>Safe</b> <font color=\"white\">Updater</font>"),
        QStringLiteral("\u202Egpj.exe"),
        QStringLiteral("Two\nLines"),
        QStringLiteral("Pay\u200Bpal\u2060 Helper"),
    };
}

QStringList HostileNames::fileNames() const
{
    return {
        QStringLiteral("<b>Bold<i>Name"),
        QStringLiteral("<img src=x.png>Image"),
        QStringLiteral("\u202Egpj.exe"),
        QStringLiteral("first\nsecond"),
        QStringLiteral("in\uFEFFvoice\u200B.pdf"),
    };
}

QStringList textsRenderingMarkup(QQuickItem* root, const QStringList& names)
{
    QStringList found;
    forEachVisibleText(root, [&](QQuickItem* item, const QString& text, int format) {
        if (!rendersMarkup(format, text))
            return;
        for (const QString& name : names) {
            // Only names containing '<' can be taken for markup; a match on the raw, visible or
            // HTML-escaped form reports the item once and stops checking it.
            if (name.contains(u'<')
                && (text.contains(name) || text.contains(ui::visibleText(name))
                    || text.contains(name.toHtmlEscaped()))) {
                found.append(describe(item, text));
                return;
            }
        }
    });
    return found;
}

bool showsLiterally(QQuickItem* root, const QString& name)
{
    return showsText(root, ui::visibleText(name));
}

bool showsText(QQuickItem* root, const QString& shown)
{
    bool found = false;
    forEachVisibleText(root, [&](QQuickItem*, const QString& text, int format) {
        // Only a match in text shown as plain counts, so a name displayed through markup is not
        // taken as shown literally.
        if (!found && text.contains(shown) && !rendersMarkup(format, text))
            found = true;
    });
    return found;
}

}  // namespace ormelin::test
