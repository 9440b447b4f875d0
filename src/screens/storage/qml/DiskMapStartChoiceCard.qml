import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One place to start a map from: a gradient icon tile, a title and a subtitle, a chevron.
AbstractButton {
    id: card
    property color tint
    property string symbol
    property string title
    property string subtitle

    implicitHeight: row.implicitHeight + 28
    hoverEnabled: true
    opacity: down ? 0.8 : 1

    background: Rectangle {
        radius: 16
        color: Kit.color("primary", card.hovered ? 0.07 : 0.04)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.05)
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                radius: 14
                gradient: Gradient {
                    GradientStop { position: 0; color: card.tint }
                    GradientStop { position: 1; color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.7) }
                }
                SymbolIcon { anchors.centerIn: parent; symbol: card.symbol; size: 22; color: "white" }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                UiText { text: card.title; size: 13; weight: Font.DemiBold }
                UiText {
                    Layout.fillWidth: true
                    text: card.subtitle
                    size: 10
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            SymbolIcon { symbol: "chevron.right"; size: 10; color: Kit.color("tertiary") }
        }
    }
}
