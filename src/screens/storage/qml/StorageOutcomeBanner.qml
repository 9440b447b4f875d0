import QtQuick
import QtQuick.Layouts
import Ormelin

// What the last move to the Trash could not do: "k items couldn't be moved" and one line
// per item with the reason. Hidden while every item moved.
Rectangle {
    id: banner
    property string title
    property var lines: []
    property bool onDark: false

    visible: title.length > 0
    implicitHeight: visible ? column.implicitHeight + 20 : 0
    radius: 8
    color: Kit.color("orange", onDark ? 0.16 : 0.12)
    border.width: 1
    border.color: Kit.color("orange", 0.35)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10; leftMargin: 12; rightMargin: 12 }
        spacing: 3
        RowLayout {
            spacing: 8
            SymbolIcon { symbol: "exclamationmark.triangle.fill"; size: 13; color: Kit.color("orange") }
            UiText {
                objectName: "outcomeTitle"
                text: banner.title
                size: 12
                weight: Font.DemiBold
                color: banner.onDark ? "white" : Kit.color("primary")
            }
        }
        Repeater {
            model: banner.lines.slice(0, 4)
            delegate: UiText {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                size: 11
                elide: Text.ElideMiddle
                color: banner.onDark ? Qt.rgba(1, 1, 1, 0.7) : Kit.color("secondary")
            }
        }
        UiText {
            visible: banner.lines.length > 4
            text: "and " + (banner.lines.length - 4) + " more"
            size: 11
            color: banner.onDark ? Qt.rgba(1, 1, 1, 0.5) : Kit.color("tertiary")
        }
    }
}
