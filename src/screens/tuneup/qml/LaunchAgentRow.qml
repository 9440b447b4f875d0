import QtQuick
import QtQuick.Layouts
import Ormelin

// One launch agent or daemon, or one systemd unit: the suspicious marker (an orange dot that
// says what it means on hover, and "suspicious" first to a screen reader), the label with its
// badges, the program and unit-file paths, and its Enable / Disable button. `current` marks
// the row the keyboard is on.
Rectangle {
    id: row
    required property int index
    required property string label
    required property string programPath
    required property bool hasProgramPath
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
    required property bool hasEffectNote
    required property string stateBadge
    required property bool hasStateBadge
    required property bool hasSwitch
    required property string toggleName
    required property string suspiciousTip
    required property string description
    property bool current: false
    signal toggled()

    objectName: "launchAgentRow:" + label
    implicitHeight: content.implicitHeight + 8 + 12
    radius: 6
    color: current ? Kit.color("accent", 0.14) : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: label
    Accessible.description: description
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.onPressAction: if (hasSwitch && buttonEnabled) row.toggled()

    FocusRing { control: row; anchors.margins: 1; controlRadius: 6 }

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
            HoverHandler { id: suspiciousHover; enabled: row.isSuspicious; margin: 4 }
            UiToolTip {
                objectName: "launchAgentSuspiciousTip:" + row.label
                visible: suspiciousHover.hovered
                text: row.suspiciousTip
            }
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                UiText {
                    text: row.label
                    weight: Font.Medium
                    wrapMode: Text.Wrap
                    // Its own width while it fits; wrapped when it does not.
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.ceil(implicitWidth) + 1
                    Layout.maximumWidth: Math.ceil(implicitWidth) + 1
                    Accessible.ignored: true
                }
                PreviewChip { title: row.scopeBadge; tint: row.scopeColor; filled: true; compact: true; Accessible.ignored: true }
                PreviewChip {
                    visible: row.hasStateBadge
                    title: row.stateBadge
                    tint: Kit.color("secondary")
                    titleColor: Kit.color("secondary")
                    compact: true
                    Accessible.ignored: true
                }
                Item { Layout.fillWidth: true }
            }
            UiText {
                visible: row.hasProgramPath
                text: row.programPath
                textStyle: TextStyle.Caption2
                monospace: true
                tone: "secondary"
                elide: Text.ElideMiddle
                maximumLineCount: 1
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            UiText {
                objectName: "launchAgentEffect:" + row.label
                visible: row.hasEffectNote
                text: row.effectNote
                textStyle: TextStyle.Caption2
                tone: "secondary"
                Accessible.ignored: true
            }
            UiText {
                text: row.plistPath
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
            visible: row.hasSwitch
            tip: row.tooltip
            UiButton {
                objectName: "launchAgentToggle:" + row.label
                kind: UiButton.Tinted
                size: UiButton.Small
                tint: row.buttonTint
                text: row.buttonTitle
                tip: row.tooltip
                enabled: row.buttonEnabled
                // The list is the one Tab stop: Space presses the current item's button.
                focusPolicy: Qt.NoFocus
                Accessible.name: row.toggleName
                onClicked: row.toggled()
            }
        }
    }
}
