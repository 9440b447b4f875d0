/*
 * Reads and writes the main window's frame and maximised flag as one compact JSON value in the
 * user defaults. stored() decodes it and fitted() moves a stored frame onto the screens of this
 * session. At start-up, initialProperties() supplies the geometry for the first showing and
 * restoreState() then maximises the window. save() writes the value back, and track() calls it
 * once the window has kept still for a delay and again on quit.
 */
#include "app/window_placement.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "platform/log_categories.h"

namespace ormelin::app {

namespace {

// Reading and writing share this one key.
const QString key = QStringLiteral("windowPlacement");

// The screen the frame overlaps most, or nullopt when it overlaps none.
std::optional<QRect> mostOverlapped(const QRect& frame, const QList<QRect>& screens)
{
    std::optional<QRect> best;
    qint64 bestArea = 0;
    for (const QRect& screen : screens) {
        const QRect overlap = frame.intersected(screen);
        // Widened to 64 bits before multiplying so large rectangles cannot overflow int.
        const qint64 area = qint64(overlap.width()) * overlap.height();
        // The strict comparison keeps the earlier screen on a tie. A frame off every screen has
        // zero overlap everywhere and yields nullopt.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

// The start of a span of `length` moved just enough to lie within [low, low + room); at
// `low` when it cannot.
int clampedStart(int start, int length, int low, int room)
{
    // Example: start 1900, length 400 on a 1920-wide screen at 0 gives min(1900, 1520) = 1520.
    // When length exceeds room (980 on 800), min gives -180 and max gives 0, so the span overhangs
    // the far edge.
    return std::max(low, std::min(start, low + room - length));
}

}  // namespace

WindowPlacement::WindowPlacement(const platform::Environment& environment) : defaults_(environment) {}

std::optional<WindowPlacement::Placement> WindowPlacement::stored() const
{
    const auto data = defaults_.data(key);
    if (!data)
        return std::nullopt;
    // Data that is not JSON, or not an object, gives an empty object, so it reads the same as
    // nothing stored.
    const QJsonObject object = QJsonDocument::fromJson(*data).object();
    if (object.isEmpty())
        return std::nullopt;
    Placement placement;
    // Missing keys read as false or 0.
    placement.maximized = object.value(QStringLiteral("maximized")).toBool();
    const QRect frame(object.value(QStringLiteral("x")).toInt(), object.value(QStringLiteral("y")).toInt(),
                      object.value(QStringLiteral("width")).toInt(), object.value(QStringLiteral("height")).toInt());
    // A missing width or height reads as 0 and makes the frame invalid, so only the maximised flag
    // survives.
    if (frame.isValid())
        placement.frame = frame;
    return placement;
}

std::optional<QRect> WindowPlacement::fitted(const QRect& frame, const QList<QRect>& screens, QSize minimum)
{
    if (!frame.isValid() || screens.isEmpty())
        return std::nullopt;
    // Example: frame (-500,50,1000,700) on one screen (0,0,1920,1080) overlaps 500x700 and is
    // fitted to (0,50,1000,700).
    const QRect screen = mostOverlapped(frame, screens).value_or(screens.first());
    // Bounding comes first and expanding second, so the minimum wins: on an 800x600 screen with
    // 980x640 as the minimum, the size is 980x640.
    const QSize size = frame.size().boundedTo(screen.size()).expandedTo(minimum);
    return QRect(clampedStart(frame.x(), size.width(), screen.x(), screen.width()),
                 clampedStart(frame.y(), size.height(), screen.y(), screen.height()), size.width(), size.height());
}

QVariantMap WindowPlacement::initialProperties(QSize minimum) const
{
    const auto placement = stored();
    // Without a stored valid frame, no geometry is given.
    if (!placement || !placement->frame)
        return {};
    QList<QRect> screens;
    // Available geometry leaves out areas the window system reserves, such as panels.
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const auto frame = fitted(*placement->frame, screens, minimum);
    if (!frame)
        return {};
    return {{QStringLiteral("x"), frame->x()},
            {QStringLiteral("y"), frame->y()},
            {QStringLiteral("width"), frame->width()},
            {QStringLiteral("height"), frame->height()}};
}

void WindowPlacement::restoreState(QWindow* window) const
{
    const auto placement = stored();
    // Only maximisation is restored; full screen is not stored as a state of its own.
    if (placement && placement->maximized)
        window->showMaximized();
}

void WindowPlacement::save(const QWindow* window)
{
    const bool maximized = window->windowStates().testFlag(Qt::WindowMaximized);
    std::optional<QRect> frame = window->geometry();
    // A maximised or full-screen window reports its enlarged geometry, so the earlier stored frame
    // is kept instead. If none was stored, only the flag is written.
    if (maximized || window->windowStates().testFlag(Qt::WindowFullScreen)) {
        const auto before = stored();
        frame = before ? before->frame : std::nullopt;
    }
    QJsonObject object{{QStringLiteral("maximized"), maximized}};
    if (frame) {
        object.insert(QStringLiteral("x"), frame->x());
        object.insert(QStringLiteral("y"), frame->y());
        object.insert(QStringLiteral("width"), frame->width());
        object.insert(QStringLiteral("height"), frame->height());
    }
    // A failed write is only logged; the window carries on.
    if (!defaults_.setData(key, QJsonDocument(object).toJson(QJsonDocument::Compact)))
        qCWarning(appLog, "could not keep the window's size and position in %s",
                  defaults_.filePath().c_str());
}

void WindowPlacement::track(QWindow* window, std::chrono::milliseconds delay)
{
    // Parented to the window, so the timer goes with it. Each signal restarts it, so a drag that
    // moves the window many times saves once, after the delay.
    auto* pending = new QTimer(window);
    pending->setSingleShot(true);
    pending->setInterval(delay);
    QObject::connect(pending, &QTimer::timeout, window, [this, window] { save(window); });
    const auto later = [pending] { pending->start(); };
    QObject::connect(window, &QWindow::xChanged, pending, later);
    QObject::connect(window, &QWindow::yChanged, pending, later);
    QObject::connect(window, &QWindow::widthChanged, pending, later);
    QObject::connect(window, &QWindow::heightChanged, pending, later);
    QObject::connect(window, &QWindow::windowStateChanged, pending, later);
    // The window is the context, so this connection ends if the window is destroyed before quit.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [this, window] { save(window); });
}

}  // namespace ormelin::app
