import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// "Computer Health": the free share of the home volume, a bar, the bytes line, and the version.
ColumnLayout {
    id: root
    required property var footer

    spacing: 10

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 6
        implicitHeight: card.implicitHeight + 20
        radius: 10
        color: Kit.color("primary", 0.06)
        border.width: 0.5
        border.color: Kit.color("primary", 0.08)

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            RowLayout {
                spacing: 6
                SymbolIcon { symbol: "leaf.fill"; size: 11; color: Kit.color("mint") }
                UiText { text: root.footer.title; size: 11; weight: Font.DemiBold }
                Item { Layout.fillWidth: true }
                UiText { text: root.footer.percentText; size: 11; weight: Font.Bold; color: Kit.color(root.footer.colourName) }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 4
                radius: 2
                color: Kit.color("primary", 0.1)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.footer.health))
                    height: parent.height
                    radius: 2
                    color: Kit.color(root.footer.colourName)
                }
            }
            UiText { text: root.footer.usageText; size: 10; tone: "secondary"; Layout.fillWidth: true; elide: Text.ElideRight }
        }
    }

    RowLayout {
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 10
        spacing: 4
        UiText { text: "Ormelin"; size: 10; weight: Font.DemiBold; tone: "secondary" }
        UiText { text: root.footer.versionText; size: 10; tone: "tertiary"; font.family: "DejaVu Sans Mono" }
        Item { Layout.fillWidth: true }
    }
}
