import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Uninstaller tab's smart-filter chips, the sort menu and the select-filter button.
RowLayout {
    id: bar
    required property var vm
    spacing: 8

    Flickable {
        Layout.fillWidth: true
        Layout.preferredHeight: chips.implicitHeight + 16
        contentWidth: chips.implicitWidth + 48
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        RowLayout {
            id: chips
            x: 24
            y: 8
            spacing: 8
            Repeater {
                model: bar.vm.chips
                delegate: AppsFilterChip {
                    required property var modelData
                    label: modelData.label
                    symbol: modelData.symbol
                    count: modelData.count
                    selected: modelData.selected
                    onClicked: bar.vm.smartFilter = modelData.label
                }
            }
        }
    }

    AbstractButton {
        id: sortButton
        objectName: "appsSortMenu"
        implicitWidth: sortRow.implicitWidth + 12
        implicitHeight: 24
        hoverEnabled: true
        background: Rectangle { radius: 5; color: sortButton.hovered ? Kit.color("primary", 0.06) : "transparent" }
        contentItem: Item {
            RowLayout {
                id: sortRow
                anchors.centerIn: parent
                spacing: 4
                SymbolIcon { symbol: "arrow.up.arrow.down"; size: 11; color: Kit.color("primary") }
                UiText { text: bar.vm.sortTitle; size: 12; weight: Font.Medium }
            }
        }
        onClicked: sortMenu.open()

        Menu {
            id: sortMenu
            y: sortButton.height
            Repeater {
                model: bar.vm.sortTitles
                delegate: MenuItem {
                    required property string modelData
                    objectName: "appsSortItem:" + modelData
                    text: modelData
                    checkable: true
                    checked: bar.vm.sortTitle === modelData
                    font.family: Kit.uiFont
                    font.pixelSize: 13
                    onTriggered: bar.vm.sortTitle = modelData
                }
            }
        }
    }

    AppsButton {
        objectName: "appsSelectFilterButton"
        Layout.rightMargin: 24
        small: true
        title: bar.vm.selectionLabel
        onClicked: bar.vm.toggleVisibleSelection()
    }
}
