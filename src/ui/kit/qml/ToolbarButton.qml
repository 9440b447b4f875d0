import QtQuick
import QtQuick.Controls
import Ormelin

// A button of the window toolbar: a symbol and a short title, 4 apart, centred vertically,
// on the toolbar's plain rounded background that shows on hover and press.
AbstractButton {
    id: button
    property string symbol
    property string title

    implicitHeight: 28
    implicitWidth: row.implicitWidth + 20
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4

    background: Rectangle {
        radius: 6
        color: button.down ? Kit.color("primary", 0.12) : (button.hovered ? Kit.color("primary", 0.06) : "transparent")
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon { symbol: button.symbol; size: 14; color: Kit.color("primary"); anchors.verticalCenter: parent.verticalCenter }
            UiText { text: button.title; size: 13; weight: Font.Medium; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
