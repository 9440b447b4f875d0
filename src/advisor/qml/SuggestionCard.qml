import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// One suggestion of the AI Assistant screen: an icon tile in the card's accent, the
// question as title and a short explanation.
AbstractButton {
    id: card
    property string title
    property string subtitle
    property string symbol
    property color accent: Kit.color("accent")

    hoverEnabled: true
    implicitHeight: row.implicitHeight + 28

    background: Rectangle {
        radius: 14
        color: Kit.color("primary", card.hovered ? 0.06 : 0.04)
        border.width: 0.5
        border.color: Kit.color("primary", 0.07)
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12

            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 38
                implicitHeight: 38
                // The tile's coloured shadow.
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 2
                    anchors.bottomMargin: -2
                    radius: 10
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    gradient: Gradient {
                        GradientStop { position: 0; color: card.accent }
                        GradientStop { position: 1; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.7) }
                    }
                    SymbolIcon { anchors.centerIn: parent; symbol: card.symbol; size: 16; color: "white" }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3
                UiText { Layout.fillWidth: true; text: card.title; size: 14; weight: Font.DemiBold; wrapMode: Text.Wrap }
                UiText {
                    Layout.fillWidth: true
                    text: card.subtitle
                    size: 12
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
            }
        }
    }
}
