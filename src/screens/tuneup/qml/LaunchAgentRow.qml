import QtQuick
import QtQuick.Layouts
import Ormelin

// One launch agent or daemon, or one systemd unit: the suspicious marker, the label with its
// badges, the program and unit-file paths, and its Enable / Disable button.
Item {
    id: row
    required property int index
    required property string label
    required property string programPath
    required property string plistPath
    required property bool isSuspicious
    required property bool isDisabled
    required property string scopeBadge
    required property color scopeColor
    required property string buttonTitle
    required property color buttonTint
    required property bool buttonEnabled
    required property string tooltip
    required property string effectNote
    required property string stateBadge
    required property bool hasSwitch
    signal toggled()

    objectName: "launchAgentRow:" + label
    implicitHeight: content.implicitHeight + 8 + 12

    component Badge: Rectangle {
        property alias text: badgeLabel.text
        property alias textColor: badgeLabel.color
        implicitWidth: badgeLabel.implicitWidth + 12
        implicitHeight: badgeLabel.implicitHeight + 2
        radius: height / 2
        UiText { id: badgeLabel; anchors.centerIn: parent; size: 10; weight: Font.DemiBold }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        Rectangle {
            objectName: "launchAgentSuspicious:" + row.label
            Layout.preferredWidth: 8
            Layout.preferredHeight: 8
            radius: 4
            color: row.isSuspicious ? Kit.color("orange") : "transparent"
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                UiText {
                    text: row.label
                    size: 13
                    weight: Font.Medium
                    wrapMode: Text.Wrap
                    // Its own width while it fits; wrapped when it does not.
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.ceil(implicitWidth) + 1
                    Layout.maximumWidth: Math.ceil(implicitWidth) + 1
                }
                Badge { text: row.scopeBadge; textColor: "white"; color: row.scopeColor }
                Badge {
                    visible: row.stateBadge.length > 0
                    text: row.stateBadge
                    textColor: Kit.color("secondary")
                    color: Kit.color("controlBackground")
                    border.width: 1
                    border.color: Kit.color("primary", 0.08)
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                visible: row.programPath.length > 0
                text: row.programPath
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 10
                color: Kit.color("secondary")
                elide: Text.ElideMiddle
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            UiText {
                objectName: "launchAgentEffect:" + row.label
                visible: row.effectNote.length > 0
                text: row.effectNote
                size: 10
                tone: "secondary"
            }
            Text {
                text: row.plistPath
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 9
                color: Kit.color("tertiary")
                elide: Text.ElideMiddle
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }

        TuneUpTipArea {
            visible: row.hasSwitch
            tip: row.tooltip
            Layout.preferredWidth: toggle.implicitWidth
            Layout.preferredHeight: toggle.implicitHeight
            TuneUpButton {
                id: toggle
                objectName: "launchAgentToggle:" + row.label
                anchors.fill: parent
                title: row.buttonTitle
                prominent: false
                tint: row.buttonTint
                fontSize: 12
                sidePadding: 12
                buttonHeight: 26
                enabled: row.buttonEnabled
                onClicked: row.toggled()
            }
        }
    }
}
