import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One suggestion of the AI Assistant screen, pressed as a whole: an icon tile in the card's
// accent, the question as title and a short explanation, on a quiet card.
AbstractButton {
    id: card
    property string title
    property string subtitle
    property string symbol
    property color accent: Kit.color("accent")
    readonly property real radius: 14

    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 14
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    text: card.title
    Accessible.role: Accessible.Button
    Accessible.name: card.title
    Accessible.description: card.subtitle
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Card {
        style: Card.Quiet
        radius: card.radius
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: card.down ? Kit.color("primary", 0.05) : (card.hovered ? Kit.color("primary", 0.03) : "transparent")
            FocusRing { control: card; controlRadius: card.radius }
        }
    }
    contentItem: RowLayout {
        spacing: 12

        SymbolTile {
            Layout.alignment: Qt.AlignTop
            symbol: card.symbol
            tint: card.accent
            side: 38
            symbolSize: 16
            filled: true
            shadowed: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            UiText {
                Layout.fillWidth: true
                text: card.title
                textStyle: TextStyle.Subtitle
                weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            UiText {
                Layout.fillWidth: true
                text: card.subtitle
                textStyle: TextStyle.Footnote
                tone: "secondary"
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }
}
