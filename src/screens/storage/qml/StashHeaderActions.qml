import QtQuick
import QtQuick.Layouts
import Ormelin

// The detail header's line of actions for the state: "Scan now" or "Rescan" (busy while the
// finders run, with the stage and "Cancel"), then "Back"; after an error, the message.
Item {
    id: actions
    required property StashViewModel vm

    implicitHeight: 28

    // "Scan now" or "Rescan" stays while the finders run, busy (it keeps the keyboard) and
    // reading "Scanning…", with the stage and "Cancel" beside it; after an error it reads
    // "Scan now" beside the message.
    RowLayout {
        anchors.fill: parent
        spacing: 10
        GetPill {
            objectName: actions.vm.ready ? "stashRescan" : "stashScanNow"
            busy: actions.vm.scanning
            text: actions.vm.scanning ? actions.vm.texts.scanning
                  : (actions.vm.ready ? actions.vm.texts.rescan : actions.vm.texts.scanNow)
            onActivated: actions.vm.ready ? actions.vm.rescan() : actions.vm.scanNow()
        }
        UiText {
            objectName: "stashStage"
            visible: actions.vm.scanning
            Layout.maximumWidth: 260
            text: actions.vm.stageText
            textStyle: TextStyle.Footnote
            tone: "secondary"
            elide: Text.ElideRight
        }
        UiButton {
            objectName: "stashCancel"
            visible: actions.vm.scanning
            size: UiButton.Small
            text: actions.vm.texts.cancel
            onClicked: actions.vm.cancelScan()
        }
        UiText {
            objectName: "stashHeaderError"
            visible: actions.vm.failed
            Layout.fillWidth: true
            text: actions.vm.errorMessage
            textStyle: TextStyle.Footnote
            tone: "red"
            elide: Text.ElideRight
        }
        UiButton {
            objectName: "stashBack"
            visible: !actions.vm.scanning && !actions.vm.failed
            back: true
            kind: UiButton.Plain
            contentColor: Kit.color("secondary")
            text: actions.vm.texts.back
            onClicked: actions.vm.goBack()
        }
        Item { Layout.fillWidth: !actions.vm.failed }
    }
}
