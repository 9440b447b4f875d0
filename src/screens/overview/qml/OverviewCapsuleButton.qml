import QtQuick
import Ormelin

// A plain capsule button of the overview screens: its label (or a spinner) on a fill, an
// outline, or both; dimmed and deaf while disabled.
Item {
    id: button
    property string title
    property color fill: "transparent"
    property color textColor: Kit.color("primary")
    property color outline: "transparent"
    property real outlineWidth: 0
    property real sidePadding: 12
    property real buttonHeight: 26
    property real fontSize: 12
    property int fontWeight: Font.DemiBold
    property bool busy: false
    property string busyTitle: ""   // shown beside the spinner while busy
    signal clicked()

    readonly property bool hovering: mouse.containsMouse
    implicitWidth: content.implicitWidth + 2 * sidePadding
    implicitHeight: buttonHeight
    opacity: enabled ? 1.0 : 0.5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.fill
        border.color: button.outline
        border.width: button.outlineWidth
        scale: mouse.pressed ? 0.96 : 1.0
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        OverviewSpinner {
            visible: button.busy
            anchors.verticalCenter: parent.verticalCenter
            size: Math.round(button.fontSize + 2)
            color: button.textColor
        }
        UiText {
            visible: !button.busy || button.busyTitle !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: button.busy ? button.busyTitle : button.title
            size: button.fontSize
            weight: button.fontWeight
            color: button.textColor
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled && !button.busy
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
