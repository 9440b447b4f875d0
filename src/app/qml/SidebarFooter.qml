import QtQuick
import QtQuick.Layouts
import Ormelin

// "Computer Health": the free share of the home volume, a bar, the bytes line, and the version.
ColumnLayout {
    id: root
    required property SidebarFooterModel footer

    spacing: 10

    // The figures stay current while the card is shown.
    Component.onCompleted: root.footer.startRefreshing()
    Component.onDestruction: if (root.footer) root.footer.stopRefreshing()

    Card {
        objectName: "sidebarHealth"
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 6
        style: Card.Quiet
        radius: 10
        implicitHeight: card.implicitHeight + 20
        Accessible.role: Accessible.StaticText
        Accessible.name: root.footer.title + " " + root.footer.percentText + ", " + root.footer.usageText

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            RowLayout {
                spacing: 6
                SymbolIcon { symbol: "leaf.fill"; size: 11; color: Kit.color("mint") }
                UiText {
                    text: root.footer.title
                    textStyle: TextStyle.Caption
                    weight: Font.DemiBold
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
                UiText {
                    objectName: "sidebarHealthPercent"
                    text: root.footer.percentText
                    textStyle: TextStyle.Caption
                    weight: Font.Bold
                    color: Kit.color(root.footer.colourName)
                    Accessible.ignored: true
                }
            }
            ProportionBar {
                Layout.fillWidth: true
                maximumWidth: Infinity
                minimumFill: 0
                fraction: root.footer.health
                tint: Kit.color(root.footer.colourName)
                fillOpacity: 1
                trackColor: Kit.color("primary", 0.1)
            }
            UiText {
                objectName: "sidebarHealthUsage"
                Layout.fillWidth: true
                text: root.footer.usageText
                textStyle: TextStyle.Caption2
                tone: "secondary"
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    RowLayout {
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: 10
        spacing: 4
        UiText { text: "Ormelin"; textStyle: TextStyle.Caption2; weight: Font.DemiBold; tone: "secondary" }
        UiText { text: root.footer.versionText; textStyle: TextStyle.Caption2; tone: "tertiary"; monospace: true }
        Item { Layout.fillWidth: true }
    }
}
