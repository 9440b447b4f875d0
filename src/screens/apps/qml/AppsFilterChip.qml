import QtQuick
import QtQuick.Layouts
import Ormelin

// A smart-filter chip: symbol, label and count badge on a capsule, filled with the accent
// colour (white content) when selected.
Rectangle {
    id: chip
    property string label
    property string symbol
    property int count: 0
    property bool selected: false
    signal clicked()

    readonly property bool hovering: mouse.containsMouse
    readonly property color content: selected ? "white" : Kit.color("primary")

    objectName: "appsFilterChip:" + label
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: selected ? Kit.color("accent") : Kit.color("secondary", hovering ? 0.12 : 0.06)

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        SymbolIcon { symbol: chip.symbol; size: 11; color: chip.content }
        UiText { text: chip.label; size: 12; weight: Font.Medium; color: chip.content }
        Rectangle {
            implicitWidth: badge.implicitWidth + 10
            implicitHeight: badge.implicitHeight + 2
            radius: height / 2
            color: chip.selected ? Qt.rgba(1, 1, 1, 0.25) : Kit.color("secondary", 0.18)
            UiText { id: badge; anchors.centerIn: parent; text: String(chip.count); size: 10; weight: Font.DemiBold; color: chip.content }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.clicked()
    }
}
