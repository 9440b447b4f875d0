import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The services and timers of the last inspection (systemd units, and launchd property lists
// where a system root has them): label, scope and state badges, program and unit-file paths,
// the suspicious marker, and a button that disables an item or enables it again.
Item {
    id: screen
    objectName: "launchAgentsView"
    property var coordinator

    TuneUpLaunchAgentsModel {
        id: agentsModel
        coordinator: screen.coordinator
    }

    TuneUpSectionFrame {
        anchors.fill: parent

        header: [
            RowLayout {
                Layout.fillWidth: true
                UiText { text: agentsModel.title; size: 20; weight: Font.DemiBold }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "launchAgentsSuspiciousBadge"
                    visible: agentsModel.suspiciousCount > 0
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 6
                    radius: height / 2
                    color: Kit.color("orange")
                    UiText {
                        id: badgeText
                        anchors.centerIn: parent
                        text: agentsModel.suspiciousBadge
                        size: 12
                        weight: Font.DemiBold
                        color: "white"
                    }
                }
            },
            UiText {
                text: agentsModel.description
                size: 12
                tone: "secondary"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            },
            TuneUpMessageBanner {
                objectName: "launchAgentToggleError"
                message: agentsModel.toggleError
                Layout.fillWidth: true
                onDismissed: agentsModel.dismissToggleError()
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
            model: agentsModel.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: LaunchAgentRow {
                width: list.width
                onToggled: agentsModel.toggle(index)
            }
        }
    }
}
