import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The services and timers of the last inspection (systemd units, and launchd property lists
// where a system root has them): label, scope and state badges, program and unit-file paths,
// the suspicious marker, and a button that disables an item or enables it again. The list
// takes the keyboard: the arrows move through the items, Space or Enter presses the current
// one's button. The current item holds the keyboard focus, so a screen reader announces it.
Item {
    id: screen
    objectName: "launchAgentsView"
    required property LaunchAgentsViewModel vm

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            RowLayout {
                Layout.fillWidth: true
                UiText { text: screen.vm.texts.title; textStyle: TextStyle.Title2; headingLevel: 1; Accessible.role: Accessible.Heading }
                Item { Layout.fillWidth: true }
                PreviewChip {
                    objectName: "launchAgentsSuspiciousBadge"
                    visible: screen.vm.showsSuspiciousBadge
                    title: screen.vm.suspiciousBadge
                    tint: Kit.color("orange")
                    filled: true
                }
            },
            UiText {
                text: screen.vm.texts.description
                textStyle: TextStyle.Footnote
                tone: "secondary"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            },
            Banner {
                objectName: "launchAgentToggleError"
                visible: screen.vm.showsToggleError
                tone: Banner.Error
                title: screen.vm.toggleError
                dismissible: true
                Layout.fillWidth: true
                onDismissed: screen.vm.dismissToggleError()
            }
        ]

        ListView {
            id: list
            objectName: "launchAgentsList"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            topMargin: 8
            bottomMargin: 8
            clip: true
            spacing: 2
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

            delegate: LaunchAgentRow {
                width: list.width
                focus: ListView.isCurrentItem
                current: ListView.isCurrentItem && list.activeFocus
                onToggled: screen.vm.toggle(index)
            }
        }
    }
}
