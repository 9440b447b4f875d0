import QtQuick
import QtQuick.Controls
import Ormelin

// A push button of the Apps pages: bordered, or prominent (filled with the accent colour,
// or red when destructive), with an optional leading symbol.
AbstractButton {
    id: button
    property string title
    property string symbol: ""
    property bool prominent: false
    property bool destructive: false
    property bool small: false

    readonly property color fill: destructive ? Kit.color("red") : Kit.color("accent")

    implicitHeight: small ? 24 : 28
    implicitWidth: row.implicitWidth + (small ? 16 : 24)
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: 6
        color: button.prominent ? (button.down ? Qt.darker(button.fill, 1.1) : button.fill)
                                : (button.down ? Kit.color("primary", 0.12)
                                               : (button.hovered ? Kit.color("primary", 0.08) : Kit.color("controlBackground")))
        border.width: button.prominent ? 0 : 1
        border.color: Kit.color("primary", 0.14)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                visible: button.symbol.length > 0
                symbol: button.symbol
                size: button.small ? 11 : 12
                color: button.prominent ? "white" : Kit.color("primary")
                anchors.verticalCenter: parent.verticalCenter
            }
            UiText {
                text: button.title
                size: button.small ? 12 : 13
                weight: Font.Medium
                color: button.prominent ? "white" : Kit.color("primary")
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
