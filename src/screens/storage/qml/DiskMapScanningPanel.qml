import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// While a folder is read: the bytes counted so far, a running bar, the path being read and
// "Cancel", which returns to the start at once.
Item {
    id: panel
    objectName: "diskMapScanningPanel"
    property var viewModel

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 18

        UiText { text: "Scanning"; size: 36; weight: Font.Bold }
        RowLayout {
            spacing: 10
            UiText {
                objectName: "diskMapScannedBytes"
                text: panel.viewModel.scannedText
                size: 48
                weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            UiText { text: "scanned so far"; size: 13; tone: "secondary"; Layout.alignment: Qt.AlignBaseline }
        }
        ProgressBar {
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            indeterminate: true
            palette.highlight: Kit.color("accent")
        }
        UiText {
            objectName: "diskMapActivePath"
            visible: panel.viewModel.activePath.length > 0
            Layout.fillWidth: true
            Layout.maximumWidth: 540
            text: panel.viewModel.activePath
            size: 10
            font.family: "DejaVu Sans Mono"
            tone: "tertiary"
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        StorageButton {
            objectName: "diskMapCancel"
            Layout.topMargin: 12
            text: "Cancel"
            onClicked: panel.viewModel.cancelScan()
        }
        Item { Layout.fillHeight: true }
    }
}
