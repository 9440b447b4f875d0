import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Leftovers tab: support files of applications that are gone, to select and move to
// the Trash with the footer's button. The list selects as the desktop's lists do
// (LeftoverSelection): a click or the checkbox toggles a row, Shift-click checks a range,
// Ctrl+A every row shown; with the keyboard, the arrows move, Space toggles, Shift with the
// arrows checks as it goes. The current row holds the keyboard focus.
Item {
    id: tab
    required property ApplicationsListViewModel vm
    readonly property LeftoverSelection selection: vm.leftoverSelection

    Card {
        anchors.fill: parent
        anchors.margins: 16
        visible: tab.vm.body === ApplicationsListViewModel.Orphans

        ListView {
            id: list
            objectName: "appsLeftoversList"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            model: tab.vm.filteredOrphans
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: false
            currentIndex: tab.selection.currentRow
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: tab.vm.texts.leftovers

            Keys.onPressed: (event) => { event.accepted = tab.selection.keyPressed(event.key, event.modifiers) }
            // Reached with Tab before any row was: the first row becomes the current one.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) tab.selection.keyPressed(Qt.Key_Home, 0)
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

            delegate: LeftoverListRow {
                required property int index
                required property string key
                required property string title
                required property string detailText
                required property string fullPath
                required property string sizeText
                required property bool isSelected
                width: ListView.view.width
                focus: ListView.isCurrentItem
                name: title
                detail: detailText
                detailTip: fullPath
                size: sizeText
                selected: isSelected
                selectText: tab.vm.texts.select.arg(title)
                onPressed: function(modifiers) {
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    tab.selection.pressRow(index, modifiers)
                }
                onToggled: {
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    tab.selection.toggleRow(index)
                }
            }
        }
    }

    EmptyState {
        objectName: "appsLeftoversEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: tab.vm.body === ApplicationsListViewModel.OrphansEmpty
        symbol: "sparkles"
        symbolColor: Kit.color("accent")
        symbolSize: 44
        title: tab.vm.texts.noLeftovers
    }
}
