import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One place to start a map from (a DiskMapStartChoice): a gradient symbol tile, a title
// and a subtitle, a chevron. The whole card is one button.
AbstractButton {
    id: card
    required property var choice

    objectName: "diskMapChoice:" + choice.title
    text: choice.title
    implicitHeight: implicitContentHeight + 28
    padding: 14
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: down ? 0.8 : 1
    Accessible.role: Accessible.Button
    Accessible.name: choice.title
    Accessible.description: choice.subtitle
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Item {
        Card { anchors.fill: parent; style: Card.Quiet; radius: 16 }
        Rectangle { anchors.fill: parent; radius: 16; color: Kit.color("primary", card.hovered ? 0.03 : 0) }
        FocusRing { control: card; controlRadius: 16 }
    }

    contentItem: RowLayout {
        spacing: 14

        SymbolTile {
            side: 52
            symbolSize: 22
            filled: true
            symbol: card.choice.symbol
            tint: Kit.color(card.choice.tint)
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            UiText { text: card.choice.title; weight: Font.DemiBold }
            UiText {
                Layout.fillWidth: true
                text: card.choice.subtitle
                textStyle: TextStyle.Caption
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        SymbolIcon { symbol: "chevron.right"; size: 10; color: Kit.color("tertiary") }
    }
}
