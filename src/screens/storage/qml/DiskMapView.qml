import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Ormelin

// The Disk Map module: one of four panels by the coordinator's state: the start picker,
// the scanning panel, the explorer in its dark frame, or the error panel.
Item {
    id: screen
    objectName: "diskMapView"
    property var root

    DiskMapViewModel {
        id: mapModel
        coordinator: screen.root ? screen.root.diskMap : null
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (mapModel.panel) {
            case "scanning": return scanningPanel
            case "ready": return readyFrame
            case "error": return errorPanel
            default: return startPicker
            }
        }
    }

    Component { id: startPicker; DiskMapStartPicker { viewModel: mapModel } }
    Component { id: scanningPanel; DiskMapScanningPanel { viewModel: mapModel } }
    Component { id: errorPanel; DiskMapErrorPanel { viewModel: mapModel } }
    Component {
        id: readyFrame
        Rectangle {
            objectName: "diskMapReadyFrame"
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0.07, 0.07, 0.10, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.10, 0.08, 0.14, 1) }
            }
            Loader {
                anchors.fill: parent
                active: mapModel.hasFocus
                sourceComponent: DiskMapExplorer { viewModel: mapModel }
            }
        }
    }

    FolderDialog {
        id: folderDialog
        title: mapModel.coordinator ? mapModel.coordinator.pickerMessage : ""
        acceptLabel: mapModel.coordinator ? mapModel.coordinator.pickerConfirmLabel : ""
        currentFolder: mapModel.coordinator ? mapModel.coordinator.pickerStartFolder : ""
        onAccepted: mapModel.coordinator.folderPicked(selectedFolder)
    }
    Connections {
        target: mapModel.coordinator
        function onFolderPickRequested() { folderDialog.open() }
    }

    StorageConfirmDialog { namePrefix: "diskMap"; viewModel: mapModel }
}
