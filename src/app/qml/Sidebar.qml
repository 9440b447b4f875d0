import QtQuick
import QtQuick.Layouts
import Ormelin

// The module list in two sections, with the health footer pinned below it.
Rectangle {
    id: sidebar
    required property var root

    color: Kit.color("sidebar")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            clip: true
            model: sidebar.root.modules
            spacing: 2
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                readonly property bool selected: sidebar.root.selection === modelData.title
                readonly property bool startsSection: index > 0 && sidebar.root.modules[index - 1].section !== modelData.section

                width: ListView.view.width
                height: 32 + (startsSection ? 14 : 0)

                Rectangle {
                    objectName: "sidebarRow:" + row.modelData.title
                    anchors.fill: parent
                    anchors.topMargin: row.startsSection ? 14 : 0
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 6
                    color: row.selected ? Kit.color("accent", 0.16) : (hover.hovered ? Kit.color("primary", 0.05) : "transparent")

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 8
                        SymbolIcon { symbol: row.modelData.symbol; size: 15; color: Kit.color("accent") }
                        UiText { text: row.modelData.title; size: 13; weight: row.selected ? Font.DemiBold : Font.Normal; Layout.fillWidth: true }
                    }
                    HoverHandler { id: hover }
                    TapHandler { onTapped: sidebar.root.selection = row.modelData.title }
                }
            }
        }

        SidebarFooter {
            Layout.fillWidth: true
            footer: sidebar.root.footer
        }
    }
}
