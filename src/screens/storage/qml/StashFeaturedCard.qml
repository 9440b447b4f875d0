import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A large card of the Stash home page (a StashFeaturedCard): eyebrow, title, blurb and a
// symbol tile; the whole card is one button.
AbstractButton {
    id: button
    required property var card

    objectName: "stashFeatured:" + card.title
    text: card.title
    implicitHeight: Math.max(130, implicitContentHeight + 36)
    padding: 18
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: down ? 0.85 : 1
    Accessible.role: Accessible.Button
    Accessible.name: card.title
    Accessible.description: card.blurb
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    background: Item {
        Card { anchors.fill: parent; radius: 14 }
        FocusRing { control: button; controlRadius: 14 }
    }

    contentItem: RowLayout {
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            UiText { text: button.card.eyebrow; textStyle: TextStyle.Eyebrow; tone: "secondary" }
            UiText {
                Layout.fillWidth: true
                text: button.card.title
                textStyle: TextStyle.Title2
                weight: Font.Bold
                elide: Text.ElideRight
            }
            UiText {
                Layout.fillWidth: true
                text: button.card.blurb
                textStyle: TextStyle.Footnote
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        SymbolTile {
            Layout.alignment: Qt.AlignTop
            side: 90
            symbolSize: 36
            symbol: button.card.symbol
            tint: Kit.color(button.card.tint)
        }
    }
}
