import QtQuick
import Ormelin

// A symbol on a rounded square of its tint: a light wash of the tint under the symbol in the
// tint, or, `filled`, a gradient of the tint under a white symbol. `side` is the square's
// size; the symbol takes half of it unless `symbolSize` says otherwise. `shadowed` casts a
// soft shadow of the tint below it (a filled tile on a card). Decorative: the row or button
// it stands in names what it stands for.
Rectangle {
    id: tile
    property string symbol
    property color tint: Kit.color("accent")
    property real side: 30
    property bool filled: false
    property bool emphasized: false     // hovered: a stronger wash, a slightly larger symbol
    property real symbolSize: side * 0.5
    property bool shadowed: false

    implicitWidth: side
    implicitHeight: side
    radius: Math.round(side * 0.24)
    readonly property color washColor: Qt.rgba(tint.r, tint.g, tint.b, emphasized ? 0.26 : 0.16)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tile.filled ? Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.92) : tile.washColor }
        GradientStop { position: 1; color: tile.filled ? Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.62) : tile.washColor }
    }
    Accessible.ignored: true

    CardBackground {
        visible: tile.shadowed
        z: -1
        anchors.fill: parent
        anchors.margins: -outset
        radius: tile.radius
        shadowColor: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.35)
        shadowBlur: 6
        shadowOffsetY: 3
    }

    SymbolIcon {
        anchors.centerIn: parent
        symbol: tile.symbol
        size: tile.symbolSize
        color: tile.filled ? "white" : tile.tint
        scale: tile.emphasized ? 1.08 : 1.0
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }
}
