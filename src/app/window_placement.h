#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QVariantMap>
#include <QWindow>

#include <chrono>
#include <optional>

#include "platform/environment.h"
#include "platform/user_defaults.h"

namespace ormelin::app {

// The main window's size, position and maximised state, kept between runs in the user
// defaults under "windowPlacement" as JSON: {"x", "y", "width", "height", "maximized"}.
class WindowPlacement {
public:
    struct Placement {
        std::optional<QRect> frame;  // the last size and position of the window not maximised
        bool maximized = false;
    };

    explicit WindowPlacement(const platform::Environment& environment);

    // What is stored, or nullopt when nothing readable is.
    std::optional<Placement> stored() const;

    // Where a stored rectangle goes on the screens of this session (their available areas):
    // on the screen it overlaps most (else the first), no larger than that screen but not
    // below `minimum`, moved just enough to lie on it. nullopt without screens or a frame.
    static std::optional<QRect> fitted(const QRect& frame, const QList<QRect>& screens, QSize minimum);

    // x, y, width and height for the window's first showing: the stored frame fitted to the
    // screens; empty when none is stored.
    QVariantMap initialProperties(QSize minimum = QSize(980, 640)) const;
    // Maximises the window when it was maximised at the end of the last run.
    void restoreState(QWindow* window) const;
    // Stores the window's placement. A maximised window keeps the frame stored before, so it
    // comes back to that size when it is restored.
    void save(const QWindow* window);
    // Keeps the window's placement stored while it lives: saved once the window has kept
    // still for `delay` after a move, a resize or a change of state, so a session that ends
    // without an orderly quit keeps it too, and saved again when the program quits. This
    // object must outlive the window.
    void track(QWindow* window, std::chrono::milliseconds delay = std::chrono::milliseconds(500));

private:
    platform::UserDefaults defaults_;
};

}  // namespace ormelin::app
