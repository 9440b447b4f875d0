import QtQuick
import QtQuick.Controls
import Ormelin

// A line between groups of a UiMenu's commands; `dark` in a dark menu.
MenuSeparator {
    id: separator
    property bool dark: false

    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    contentItem: Rectangle {
        implicitHeight: 1
        color: separator.dark ? Qt.rgba(1, 1, 1, 0.12) : Kit.color("separator")
    }
    Accessible.ignored: true
}
