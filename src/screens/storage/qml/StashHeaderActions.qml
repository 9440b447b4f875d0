import QtQuick
import QtQuick.Layouts
import Ormelin

// The detail header's line of actions for the state: the stage and "Cancel" while the
// finders run, the message after an error, "Scan now" or "Rescan" and "Back" otherwise.
Item {
    id: actions
    required property StashViewModel vm

    implicitHeight: 28

    RowLayout {
        visible: actions.vm.scanning
        anchors.fill: parent
        spacing: 8
        Spinner {}
        UiText {
            objectName: "stashStage"
            Layout.maximumWidth: 260
            text: actions.vm.stageText
            textStyle: TextStyle.Footnote
            tone: "secondary"
            elide: Text.ElideRight
        }
        UiButton {
            objectName: "stashCancel"
            Layout.leftMargin: 6
            size: UiButton.Small
            text: actions.vm.texts.cancel
            onClicked: actions.vm.cancelScan()
        }
        Item { Layout.fillWidth: true }
    }

    UiText {
        objectName: "stashHeaderError"
        visible: actions.vm.failed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: actions.vm.errorMessage
        textStyle: TextStyle.Footnote
        tone: "red"
        elide: Text.ElideRight
    }

    RowLayout {
        visible: !actions.vm.scanning && !actions.vm.failed
        anchors.fill: parent
        spacing: 10
        GetPill {
            objectName: actions.vm.ready ? "stashRescan" : "stashScanNow"
            text: actions.vm.ready ? actions.vm.texts.rescan : actions.vm.texts.scanNow
            onActivated: actions.vm.ready ? actions.vm.rescan() : actions.vm.scanNow()
        }
        UiButton {
            objectName: "stashBack"
            back: true
            kind: UiButton.Plain
            contentColor: Kit.color("secondary")
            text: actions.vm.texts.back
            onClicked: actions.vm.goBack()
        }
        Item { Layout.fillWidth: true }
    }
}
