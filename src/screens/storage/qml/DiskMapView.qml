import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Ormelin

// The Disk Map module: one of four panels by the coordinator's state: the start picker,
// the scanning panel, the explorer in its dark frame, or the error panel. While the dark
// frame shows, the window toolbar above it takes the frame's colour.
ModuleScreen {
    id: screen
    objectName: "diskMapView"
    readonly property color frameTop: Qt.rgba(0.07, 0.07, 0.10, 1)
    // The window toolbar's band above the screen.
    toolbarColor: mapModel.showsReady ? frameTop : "transparent"

    DiskMapViewModel {
        id: mapModel
        coordinator: screen.root ? screen.root.diskMap : null
    }

    PageLoader {
        anchors.fill: parent
        sourceComponent: mapModel.showsReady ? readyFrame
                         : mapModel.showsScanning ? scanningPanel
                         : mapModel.showsError ? errorPanel : startPicker
    }

    Component { id: startPicker; DiskMapStartPicker { vm: mapModel } }
    Component { id: scanningPanel; DiskMapScanningPanel { vm: mapModel } }
    Component { id: errorPanel; DiskMapErrorPanel { vm: mapModel } }
    Component {
        id: readyFrame
        Rectangle {
            objectName: "diskMapReadyFrame"
            gradient: Gradient {
                GradientStop { position: 0; color: screen.frameTop }
                GradientStop { position: 1; color: Qt.rgba(0.10, 0.08, 0.14, 1) }
            }
            Loader {
                anchors.fill: parent
                active: mapModel.hasFocus
                sourceComponent: DiskMapExplorer { vm: mapModel }
            }
        }
    }

    FolderDialog {
        id: folderDialog
        title: mapModel.diskMap ? mapModel.diskMap.pickerMessage : ""
        acceptLabel: mapModel.diskMap ? mapModel.diskMap.pickerConfirmLabel : ""
        currentFolder: mapModel.diskMap ? mapModel.diskMap.pickerStartFolder : ""
        onAccepted: mapModel.diskMap.folderPicked(selectedFolder)
    }
    Connections {
        target: mapModel.diskMap
        function onFolderPickRequested() { folderDialog.open() }
    }

    ConfirmDialog {
        prompt: mapModel.prompt
        namePrefix: "diskMap"
        confirmName: "diskMapConfirmMove"
        symbol: "trash.fill"
    }
}
