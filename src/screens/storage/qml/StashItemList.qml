import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The items of the category that match the search, on an inset card; in the grouped
// categories each group opens with its header. The list selects as the desktop's lists do
// (see StashViewModel): clicks with Shift or Ctrl, Ctrl+A, the arrow keys and Space; the
// rows' checkboxes show the same selection. The list is one Tab stop; its current row holds
// the keyboard focus, so a screen reader announces each item as the arrows reach it. Enter
// shows the current row's item in the file manager.
Item {
    id: area
    required property StashViewModel vm

    Card {
        anchors.fill: parent
        anchors.margins: 12
        radius: 10

        ListView {
            id: list
            objectName: "stashList"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: false
            currentIndex: area.vm.currentRow
            highlightFollowsCurrentItem: false
            model: area.vm.items
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: area.vm.texts.listName
            Keys.onPressed: (event) => {
                const entry = list.currentItem
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && entry && !entry.isHeader) {
                    area.vm.reveal(entry.itemId)
                    event.accepted = true
                    return
                }
                event.accepted = area.vm.keyPressed(event.key, event.modifiers)
            }
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
            // Reached with Tab before any row was: the first row becomes the current one.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) area.vm.keyPressed(Qt.Key_Home, 0)

            delegate: Loader {
                id: entry
                required property int index
                required property bool isHeader
                required property string sectionKey
                required property string eyebrow
                required property string recoverableText
                required property var itemId
                required property var name
                required property var folder
                required property var sizeText
                required property var ageText
                required property var symbol
                required property var selected
                width: list.width
                focus: ListView.isCurrentItem && !isHeader
                sourceComponent: isHeader ? header : row

                Component {
                    id: header
                    RowLayout {
                        objectName: "stashGroupHeader:" + entry.sectionKey
                        spacing: 6
                        UiText {
                            Layout.leftMargin: 4
                            Layout.topMargin: 10
                            Layout.bottomMargin: 4
                            text: entry.eyebrow
                            textStyle: TextStyle.Eyebrow
                            tone: "secondary"
                            Accessible.role: Accessible.Heading
                        }
                        UiText {
                            Layout.topMargin: 10
                            Layout.bottomMargin: 4
                            text: entry.recoverableText
                            textStyle: TextStyle.Caption2
                            weight: Font.DemiBold
                            tone: "secondary"
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                Component {
                    id: row
                    StashClutterRow {
                        name: entry.name
                        folder: entry.folder
                        sizeText: entry.sizeText
                        ageText: entry.ageText
                        symbol: entry.symbol
                        selected: entry.selected
                        focus: true
                        onPressed: (modifiers) => {
                            list.forceActiveFocus(Qt.MouseFocusReason)
                            area.vm.pressRow(entry.index, modifiers)
                        }
                        onToggled: area.vm.toggleRow(entry.index)
                        onRevealed: area.vm.reveal(entry.itemId)
                    }
                }
            }
        }
    }
}
