import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The detail header's line of actions for the state: the stage and "Cancel" while the
// finders run, the message after an error, "Scan now" or "Rescan" and "Back" otherwise.
Loader {
    id: actions
    property var viewModel
    sourceComponent: {
        switch (viewModel.phase) {
        case "scanning": return scanning
        case "error": return failed
        default: return buttons
        }
    }

    Component {
        id: scanning
        RowLayout {
            spacing: 8
            BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: true; padding: 0 }
            UiText { objectName: "stashStage"; text: actions.viewModel.stageText; size: 12; tone: "secondary" }
            StorageButton {
                objectName: "stashCancel"
                Layout.leftMargin: 6
                text: "Cancel"
                textSize: 12
                onClicked: actions.viewModel.cancelScan()
            }
        }
    }
    Component {
        id: failed
        UiText { objectName: "stashHeaderError"; text: actions.viewModel.errorMessage; size: 12; tone: "red" }
    }
    Component {
        id: buttons
        RowLayout {
            spacing: 10
            StashPillButton {
                objectName: actions.viewModel.phase === "ready" ? "stashRescan" : "stashScanNow"
                text: actions.viewModel.phase === "ready" ? "Rescan" : "Scan now"
                onClicked: actions.viewModel.phase === "ready" ? actions.viewModel.rescan() : actions.viewModel.scanNow()
            }
            StorageButton {
                objectName: "stashBack"
                look: "plain"
                text: "Back"
                textColor: Kit.color("secondary")
                onClicked: actions.viewModel.goBack()
            }
        }
    }
}
