import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Uninstaller tab's smart-filter chips, the sort menu and the select-filter button. The
// chips wrap onto a second line when the bar is narrow, so every count stays in view; the
// select-filter button keeps the width of its wider label, so the bar does not jump when
// the label changes.
RowLayout {
    id: bar
    required property ApplicationsListViewModel vm
    spacing: 8

    FlowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: bar.vm.texts.filters
        Repeater {
            // By count: the same delegates show the new choice, so the keyboard stays on the one it is on.
            model: bar.vm.chips.length
            delegate: FilterChip {
                required property int index
                readonly property var modelData: bar.vm.chips[index]
                objectName: "appsFilterChip:" + modelData.label
                text: modelData.label
                symbol: modelData.symbol
                badge: modelData.badge
                selected: modelData.selected
                filled: true
                onClicked: bar.vm.chooseFilter(modelData.filter)
            }
        }
    }

    UiButton {
        id: sortButton
        objectName: "appsSortMenu"
        Layout.alignment: Qt.AlignVCenter
        kind: UiButton.Plain
        size: UiButton.Small
        symbol: "arrow.up.arrow.down"
        text: bar.vm.sortTitle
        Accessible.name: bar.vm.texts.sortBy + " " + bar.vm.sortTitle
        // Opened by a key, it opens on its first choice, which a screen reader hears.
        onClicked: {
            sortMenu.openedByKey = Kit.keyboardNavigation
            sortMenu.open()
        }

        UiMenu {
            id: sortMenu
            y: sortButton.height
            Repeater {
                // By count, as the chips: a choice changes which option is ticked, not the
                // items, so the item chosen lives on and the menu closes after it.
                model: bar.vm.sortOptions.length
                delegate: UiMenuItem {
                    required property int index
                    readonly property var modelData: bar.vm.sortOptions[index]
                    objectName: "appsSortItem:" + modelData.title
                    text: modelData.title
                    checkable: true
                    checked: modelData.selected
                    onTriggered: bar.vm.chooseSort(modelData.key)
                }
            }
        }
    }

    UiButton {
        objectName: "appsSelectFilterButton"
        Layout.alignment: Qt.AlignVCenter
        Layout.rightMargin: 24
        Layout.preferredWidth: Math.max(widerSelect.implicitWidth, widerDeselect.implicitWidth)
        size: UiButton.Small
        text: bar.vm.selectionLabel
        onClicked: bar.vm.toggleVisibleSelection()
    }
    // The button's two labels, measured and never shown.
    Item {
        visible: false
        Layout.preferredWidth: 0
        UiButton { id: widerSelect; size: UiButton.Small; text: bar.vm.texts.selectFilter }
        UiButton { id: widerDeselect; size: UiButton.Small; text: bar.vm.texts.deselectFilter }
    }
}
