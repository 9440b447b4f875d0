import QtQuick
import QtQuick.Controls
import Ormelin

// A borderless button that shows only a symbol, with a tooltip.
AbstractButton {
    id: button
    property string symbol
    property real size: 13
    property color tint: Kit.color("secondary")
    property string tip

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4

    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tip

    background: Rectangle {
        radius: 6
        color: button.down ? Kit.color("primary", 0.12) : (button.hovered ? Kit.color("primary", 0.06) : "transparent")
    }
    contentItem: SymbolIcon { symbol: button.symbol; size: button.size; color: button.tint }
}
