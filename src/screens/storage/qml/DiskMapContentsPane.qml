import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The focused folder's entries, largest first, each with its slice colour, share bar,
// size and mark; a menu on each. By keyboard: Up, Down, Home and End move between rows,
// Space marks, Enter drills into a folder and the menu key opens the row's menu. The list
// is one Tab stop; its current row (the view model's, which a drill puts on the new
// folder's first row) holds the keyboard focus, so a screen reader announces it.
Rectangle {
    id: pane
    required property DiskMapViewModel vm
    color: Qt.rgba(0, 0, 0, 0.15)

    Rectangle { width: 1; height: parent.height; color: Qt.rgba(1, 1, 1, 0.06); z: 1 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 10
            UiText {
                text: pane.vm.texts.contents
                textStyle: TextStyle.Title3
                color: "white"
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            UiText {
                objectName: "diskMapItemCount"
                text: pane.vm.itemCountText
                textStyle: TextStyle.Caption2
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.08) }

        ListView {
            id: list
            objectName: "diskMapContents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: false
            highlightFollowsCurrentItem: false
            model: pane.vm.contents
            currentIndex: pane.vm.currentRow
            Accessible.role: Accessible.List
            Accessible.name: pane.vm.texts.contents
            Keys.onPressed: (event) => {
                event.accepted = pane.vm.moveCurrentRow(event.key, event.modifiers)
                if (event.accepted)
                    return
                const row = list.currentItem
                if (!row)
                    return
                if (event.key === Qt.Key_Space) {
                    pane.vm.tapped(row.entityId)
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    pane.vm.drill(row.entityId)
                } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                    row.openMenu()
                } else {
                    return
                }
                event.accepted = true
            }
            delegate: DiskMapRow {
                width: list.width
                vm: pane.vm
                focus: ListView.isCurrentItem
                onActivated: pane.vm.currentRow = index
                // The row goes with the folder it shows: the keyboard stays in the list, on
                // the new folder's first row, rather than going back to the menu's row.
                onOpenChosen: {
                    list.forceActiveFocus()
                    pane.vm.drill(entityId)
                }
            }
        }
    }
}
