import QtQuick
import QtQuick.Layouts
import Ormelin

// One of the week's figures: a tinted icon, the value and its label, on the card surface.
Item {
    id: tile
    objectName: "weeklyTile:" + tile.tile.label
    required property var tile

    implicitHeight: column.implicitHeight + 28
    implicitWidth: column.implicitWidth + 28

    OverviewCardSurface { anchors.fill: parent; radius: 16 }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            CardBackground {
                anchors.fill: parent
                anchors.margins: -outset
                radius: 9
                startColor: Kit.color(tile.tile.tint)
                endColor: Kit.color(tile.tile.tint, 0.7)
                shadowColor: Kit.color(tile.tile.tint, 0.3)
                shadowBlur: 4
                shadowOffsetY: 2
            }
            SymbolIcon {
                anchors.centerIn: parent
                symbol: tile.tile.symbol
                size: 14
                color: "white"
            }
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            UiText {
                objectName: "weeklyValue:" + tile.tile.label
                text: tile.tile.value
                size: 22
                weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            UiText { text: tile.tile.label; size: 11; tone: "secondary" }
        }
    }
}
