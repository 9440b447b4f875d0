import QtQuick
import Ormelin

// A list read row by row from the keyboard: one Tab stop while it has rows (`count`), whose
// Up, Down, Page Up, Page Down (by `pageRows`), Home and End choose the `current` row. Each
// row takes the keyboard while it is the current one (`focus: index === list.current`), a
// list item to a screen reader that reads it whole by its name, so it is heard as the keys
// reach it, and the window scrolls it into view. The owner names the list.
FocusScope {
    id: list
    property int count: 0
    property int current: 0
    property int pageRows: 10

    activeFocusOnTab: count > 0
    Accessible.role: Accessible.List

    function choose(index) {
        current = Math.max(0, Math.min(count - 1, index))
    }
    onCountChanged: if (current >= count) choose(count - 1)

    Keys.onUpPressed: choose(current - 1)
    Keys.onDownPressed: choose(current + 1)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_PageUp)
            choose(current - pageRows)
        else if (event.key === Qt.Key_PageDown)
            choose(current + pageRows)
        else if (event.key === Qt.Key_Home)
            choose(0)
        else if (event.key === Qt.Key_End)
            choose(count - 1)
        else
            return
        event.accepted = true
    }
}
