import QtQuick
import QtQuick.Layouts
import Ormelin

// The module list in two sections, with the health footer pinned below it. The list takes
// the keyboard focus with Tab and changes module with Up and Down (Home and End for the
// first and last). The selected row holds the focus inside the list and carries the focus
// ring, so a screen reader announces each module as it is chosen. `focusList()` gives the
// list the keyboard (the window's F6).
Rectangle {
    id: sidebar
    objectName: "sidebar"
    required property RootViewModel root

    color: Kit.color("sidebar")

    function focusList() { list.forceActiveFocus(Kit.keyboardNavigation ? Qt.TabFocusReason : Qt.OtherFocusReason) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: list
            objectName: "sidebarList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            topMargin: 12
            clip: true
            model: sidebar.root.modules
            spacing: 2
            activeFocusOnTab: true
            keyNavigationEnabled: false
            currentIndex: sidebar.root.selectedIndex
            Accessible.role: Accessible.List
            Accessible.name: sidebar.root.sidebarName

            Keys.onUpPressed: sidebar.root.selectAdjacent(-1)
            Keys.onDownPressed: sidebar.root.selectAdjacent(1)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Home) {
                    sidebar.root.selectIndex(0)
                    event.accepted = true
                } else if (event.key === Qt.Key_End) {
                    sidebar.root.selectIndex(list.count - 1)
                    event.accepted = true
                }
            }

            delegate: FocusScope {
                id: row
                required property var modelData
                required property int index
                readonly property bool selected: sidebar.root.selectedIndex === index
                focus: selected

                width: ListView.view.width
                height: 32 + (modelData.startsSection ? 14 : 0)

                Rectangle {
                    objectName: "sidebarRow:" + row.modelData.title
                    focus: true
                    anchors.fill: parent
                    anchors.topMargin: row.modelData.startsSection ? 14 : 0
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 6
                    color: row.selected ? Kit.color("accent", 0.16) : (hover.hovered ? Kit.color("primary", 0.05) : "transparent")
                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.modelData.title
                    Accessible.selected: row.selected
                    Accessible.selectable: true

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 8
                        SymbolIcon { symbol: row.modelData.symbol; size: 15; color: Kit.color("accent") }
                        UiText {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            weight: row.selected ? Font.DemiBold : Font.Normal
                            Accessible.ignored: true
                        }
                    }
                    HoverHandler { id: hover }
                    TapHandler { onTapped: sidebar.root.selectIndex(row.index) }
                    FocusRing { control: row.selected ? list : null; controlRadius: 6 }
                }
            }
        }

        SidebarFooter {
            Layout.fillWidth: true
            footer: sidebar.root.footer
        }
    }
}
