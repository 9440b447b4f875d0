import QtQuick
import QtQuick.Controls
import Ormelin

// The Tune Up screens' buttons: prominent (filled in the tint, white label) or bordered
// (the tint's label on a light wash of it), with an optional symbol before the title.
AbstractButton {
    id: button
    property string title
    property string symbol: ""
    property bool prominent: true
    property color tint: Kit.color("accent")
    property real fontSize: 13
    property real sidePadding: 14
    property real buttonHeight: 30
    property string tip: ""

    implicitHeight: buttonHeight
    implicitWidth: label.implicitWidth + 2 * sidePadding
    hoverEnabled: true
    opacity: enabled ? 1 : 0.45

    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tip

    background: Rectangle {
        radius: 7
        color: button.prominent
               ? (button.down ? Qt.darker(button.tint, 1.12) : (button.hovered ? Qt.lighter(button.tint, 1.06) : button.tint))
               : Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.down ? 0.24 : (button.hovered ? 0.18 : 0.12))
        border.width: button.prominent ? 0 : 1
        border.color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.25)
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                visible: button.symbol.length > 0
                symbol: button.symbol
                size: button.fontSize
                color: button.prominent ? "white" : button.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            UiText {
                text: button.title
                size: button.fontSize
                weight: Font.DemiBold
                color: button.prominent ? "white" : button.tint
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
