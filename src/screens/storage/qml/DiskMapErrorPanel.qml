import QtQuick
import QtQuick.Layouts
import Ormelin

// A scan that could not be done: why, and "Try Again", which returns to the start.
Item {
    id: panel
    objectName: "diskMapErrorPanel"
    required property DiskMapViewModel vm

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 12

        UiText { text: panel.vm.texts.errorTitle; textStyle: TextStyle.Title2; weight: Font.Bold; headingLevel: 1; Accessible.role: Accessible.Heading }
        UiText {
            objectName: "diskMapErrorMessage"
            Layout.fillWidth: true
            text: panel.vm.errorMessage
            tone: "secondary"
            wrapMode: Text.Wrap
        }
        UiButton {
            objectName: "diskMapTryAgain"
            text: panel.vm.texts.tryAgain
            onClicked: panel.vm.tryAgain()
        }
        Item { Layout.fillHeight: true }
    }
}
