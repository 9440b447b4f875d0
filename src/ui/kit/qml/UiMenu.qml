import QtQuick
import QtQuick.Controls
import Ormelin

// A context or pop-up menu in the interface's look: a rounded panel holding UiMenuItems and
// UiMenuSeparators. `dark` draws it for a dark frame (the Disk Map's explorer): a dark
// panel with white words; its items and separators follow. Escape closes it; the arrow
// keys move between its items and Enter or Space chooses one. Opened by a key (the owner
// sets `openedByKey` before it opens), it opens on its first item, which has the keyboard
// and which a screen reader hears, as the desktop's menus do.
Menu {
    id: menu
    property bool dark: false
    property bool openedByKey: false

    onOpened: {
        if (openedByKey)
            currentIndex = 0
        openedByKey = false
    }

    padding: 5

    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: menu.dark ? Qt.rgba(0.15, 0.14, 0.19, 1) : Kit.color("controlBackground")
        border.width: 1
        border.color: menu.dark ? Qt.rgba(1, 1, 1, 0.12) : Kit.color("primary", 0.12)
    }
}
