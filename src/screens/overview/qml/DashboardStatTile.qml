import QtQuick
import QtQuick.Layouts
import Ormelin

// One of the week's figures: a tinted icon, the value and its label, on the card surface.
Card {
    id: card
    objectName: "weeklyTile:" + card.tile.label
    required property var tile

    style: Card.Quiet
    radius: 16
    implicitHeight: column.implicitHeight + 28
    implicitWidth: column.implicitWidth + 28
    Accessible.role: Accessible.StaticText
    Accessible.name: tile.label + ": " + tile.value

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        SymbolTile {
            symbol: card.tile.symbol
            tint: Kit.color(card.tile.tint)
            side: 32
            symbolSize: 14
            filled: true
            shadowed: true
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            UiText {
                objectName: "weeklyValue:" + card.tile.label
                Layout.fillWidth: true
                text: card.tile.value
                textStyle: TextStyle.Title
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            UiText {
                text: card.tile.label
                textStyle: TextStyle.Caption
                tone: "secondary"
                Accessible.ignored: true
            }
        }
    }
}
