import QtQuick
import QtQuick.Layouts
import Ormelin

// While a folder is read: the bytes counted so far, a running bar, the path being read and
// "Cancel", which returns to the start at once.
Item {
    id: panel
    objectName: "diskMapScanningPanel"
    required property DiskMapViewModel vm

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 18

        UiText { text: panel.vm.texts.scanning; textStyle: TextStyle.LargeTitle; Accessible.role: Accessible.Heading }
        RowLayout {
            spacing: 10
            UiText {
                objectName: "diskMapScannedBytes"
                text: panel.vm.scannedText
                textStyle: TextStyle.Display
                weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            UiText { text: panel.vm.texts.scannedSoFar; tone: "secondary"; Layout.alignment: Qt.AlignBaseline }
        }
        ProportionBar {
            Layout.fillWidth: true
            maximumWidth: 420
            fraction: 1
            shimmer: true
            progress: true
            Accessible.name: panel.vm.texts.scanning
        }
        UiText {
            objectName: "diskMapActivePath"
            visible: panel.vm.activePath.length > 0
            Layout.fillWidth: true
            Layout.maximumWidth: 540
            text: panel.vm.activePath
            textStyle: TextStyle.Caption
            monospace: true
            tone: "tertiary"
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        UiButton {
            objectName: "diskMapCancel"
            Layout.topMargin: 12
            text: panel.vm.texts.cancel
            onClicked: panel.vm.cancelScan()
        }
        Item { Layout.fillHeight: true }
    }
}
