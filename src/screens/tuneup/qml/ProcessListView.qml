import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The heaviest processes of the last inspection in a table sorted by a column header
// (resident size, largest first, to begin with), each with a button that quits it after a
// confirmation. A quit that fails says why above the table. The table takes the keyboard:
// the arrows move through the rows, Space or Enter asks to quit the current one (or says why
// it cannot be quit). The current row holds the keyboard focus, so a screen reader announces
// each process; a row reads its figures as they stand when the keyboard comes to it.
Item {
    id: screen
    objectName: "processListView"
    required property ProcessListViewModel vm

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            RowLayout {
                Layout.fillWidth: true
                UiText { text: screen.vm.texts.title; textStyle: TextStyle.Title2; headingLevel: 1; Accessible.role: Accessible.Heading }
                Item { Layout.fillWidth: true }
                UiText { text: screen.vm.texts.sortedBy; textStyle: TextStyle.Footnote; tone: "secondary" }
            },
            Banner {
                objectName: "processQuitError"
                visible: screen.vm.showsQuitError
                tone: Banner.Error
                title: screen.vm.quitError
                dismissible: true
                Layout.fillWidth: true
                onDismissed: screen.vm.dismissQuitError()
            }
        ]

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ProcessTableHeader {
                vm: screen.vm
                Layout.fillWidth: true
            }

            ListView {
                id: table
                objectName: "processTable"
                model: screen.vm.rows
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                currentIndex: -1
                Layout.fillWidth: true
                Layout.fillHeight: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                // Every row is made once, scrolled into view or not: a row that a new reading
                // moves into view is not made then, with a screen reader told of each part.
                cacheBuffer: count * 80
                Accessible.role: Accessible.List
                Accessible.name: screen.vm.texts.title

                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    if (currentIndex < 0 && count > 0)
                        currentIndex = 0
                    else if (currentItem)
                        (currentItem as ProcessTableRow).readFigures()
                }
                // Before an arrow moves the keyboard: the row it goes to takes its figures now,
                // so a screen reader hears them with the row and not again after it.
                Keys.onPressed: (event) => {
                    const step = event.key === Qt.Key_Down ? 1 : event.key === Qt.Key_Up ? -1 : 0
                    const next = step === 0 ? null : itemAtIndex(currentIndex + step)
                    if (next)
                        (next as ProcessTableRow).readFigures()
                    event.accepted = false
                }
                // The list is read again while it is shown: the keyboard stays on the process
                // it was on, wherever that process moves (its row is found once the new rows
                // are in), not on the row where another process now stands.
                property int followedPid: -1
                property bool following: true  // false while the rows are replaced
                onCurrentIndexChanged: if (following) followedPid = screen.vm.pidAtRow(currentIndex)
                function followProcess() {
                    following = true
                    const row = followedPid < 0 ? -1 : screen.vm.rowOfProcess(followedPid)
                    if (row < 0)
                        followedPid = screen.vm.pidAtRow(currentIndex)  // it has gone: the row's now
                    else if (row !== currentIndex)
                        currentIndex = row
                }
                Timer { id: followSoon; interval: 0; onTriggered: table.followProcess() }
                Connections {
                    target: screen.vm.rows
                    function onDataChanged() { followSoon.restart() }
                    function onRowsMoved() { followSoon.restart() }
                    function onRowsInserted() { followSoon.restart() }
                    function onRowsRemoved() { followSoon.restart() }
                    function onLayoutChanged() { followSoon.restart() }
                    function onModelAboutToBeReset() { table.following = false }
                    function onModelReset() { followSoon.restart() }
                }
                Keys.onSpacePressed: quitCurrent()
                Keys.onReturnPressed: quitCurrent()
                Keys.onEnterPressed: quitCurrent()
                function quitCurrent() {
                    if (currentItem)
                        screen.vm.requestQuit((currentItem as ProcessTableRow).pid)
                }

                delegate: ProcessTableRow {
                    width: table.width
                    focus: ListView.isCurrentItem
                    current: ListView.isCurrentItem && table.activeFocus
                    onQuitRequested: screen.vm.requestQuit(pid)
                }
            }
        }
    }

    ConfirmDialog {
        objectName: "quitDialog"
        prompt: screen.vm.prompt
        contentName: "quitDialogContent"
        titleName: "quitDialogTitle"
        messageName: "quitDialogMessage"
        cancelName: "quitDialogCancel"
        alternativeName: "quitDialogForce"
        confirmName: "quitDialogTerm"
        focusAfter: table
    }
}
