import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// A large card of the Stash home page: eyebrow, title, blurb and an icon tile; the whole
// card is one button.
AbstractButton {
    id: card
    property string eyebrow
    property string title
    property string blurb
    property string systemImage
    property color accent

    implicitHeight: Math.max(130, row.implicitHeight + 36)
    opacity: down ? 0.85 : 1

    background: Rectangle { radius: 14; color: Kit.color("controlBackground") }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 18
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6
                StashEyebrow { label: card.eyebrow }
                UiText { text: card.title; size: 19; weight: Font.Bold }
                UiText {
                    Layout.fillWidth: true
                    text: card.blurb
                    size: 12
                    tone: "secondary"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Item { Layout.preferredWidth: 8 }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 90
                Layout.preferredHeight: 90
                radius: 14
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18)
                SymbolIcon { anchors.centerIn: parent; symbol: card.systemImage; size: 36; color: card.accent }
            }
        }
    }
}
