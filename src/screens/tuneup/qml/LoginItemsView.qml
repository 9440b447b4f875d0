import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// What starts at login, grouped by kind (apps, user services, helpers, system services) with a
// switch per item. A switch shows what the last reading found; one the system cannot
// change is shown disabled, with the reason as its tooltip. The list takes the keyboard:
// the arrows move through the items, Space or Enter turns the current one's switch. The
// current item holds the keyboard focus, so a screen reader announces it, on or off.
Item {
    id: screen
    objectName: "loginItemsView"
    required property LoginItemsViewModel vm

    function joinNonEmpty(parts: list<string>, separator: string): string {
        return parts.filter(part => part.length > 0).join(separator)
    }

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            UiText { text: screen.vm.texts.title; textStyle: TextStyle.Title2; headingLevel: 1; Accessible.role: Accessible.Heading },
            UiText { text: screen.vm.texts.subtitle; textStyle: TextStyle.Footnote; tone: "secondary" }
        ]

        ListView {
            id: list
            objectName: "loginItemsList"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.vm.rows
            activeFocusOnTab: true
            keyNavigationEnabled: true
            currentIndex: -1
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: screen.vm.texts.title

            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Keys.onSpacePressed: toggleCurrent()
            Keys.onReturnPressed: toggleCurrent()
            Keys.onEnterPressed: toggleCurrent()
            function toggleCurrent() {
                if (currentItem)
                    screen.vm.toggle(currentIndex)
            }

            section.property: "section"
            section.delegate: Item {
                required property string section
                width: list.width
                implicitHeight: 34
                UiText {
                    objectName: "loginItemsSection:" + parent.section
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    text: parent.section
                    textStyle: TextStyle.Eyebrow
                    tone: "secondary"
                    headingLevel: 2
                    Accessible.role: Accessible.Heading
                }
            }

            delegate: Rectangle {
                id: row
                required property int index
                required property string itemId
                required property string name
                required property string sourcePath
                required property bool hasSourcePath
                required property string symbol
                required property bool isEnabled
                required property bool canToggle
                required property string tooltip
                readonly property bool current: ListView.isCurrentItem && list.activeFocus

                objectName: "loginItemRow:" + itemId
                width: list.width
                implicitHeight: rowContent.implicitHeight + 8 + 8
                radius: 6
                color: current ? Kit.color("accent", 0.14) : "transparent"
                focus: ListView.isCurrentItem
                Accessible.role: Accessible.ListItem
                Accessible.name: name
                Accessible.description: screen.joinNonEmpty([hasSourcePath ? sourcePath : "", canToggle ? "" : tooltip], ". ")
                Accessible.selectable: true
                Accessible.selected: current
                Accessible.checkable: true
                Accessible.checked: isEnabled
                Accessible.onPressAction: if (canToggle) screen.vm.toggle(index)
                Accessible.onToggleAction: if (canToggle) screen.vm.toggle(index)

                FocusRing { control: row; anchors.margins: 1; controlRadius: 6 }

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    spacing: 10

                    Item {
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                        SymbolIcon { anchors.centerIn: parent; symbol: row.symbol; size: 15; color: Kit.color("secondary") }
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        UiText { text: row.name; wrapMode: Text.Wrap; Layout.fillWidth: true; Accessible.ignored: true }
                        UiText {
                            visible: row.hasSourcePath
                            text: row.sourcePath
                            textStyle: TextStyle.Caption2
                            monospace: true
                            tone: "tertiary"
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            Layout.fillWidth: true
                            Accessible.ignored: true
                        }
                    }
                    TipArea {
                        tip: row.tooltip
                        UiSwitch {
                            objectName: "loginItemSwitch:" + row.itemId
                            // The switch shows the published state only; a click asks for the
                            // change, and the position follows once the items are read again.
                            // The list is the one Tab stop: Space turns the current item's.
                            on: row.isEnabled
                            enabled: row.canToggle
                            focusPolicy: Qt.NoFocus
                            accessibleName: row.name
                            onClicked: screen.vm.toggle(row.index)
                        }
                    }
                }
            }
        }
    }
}
