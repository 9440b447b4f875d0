import QtQuick
import QtQuick.Layouts
import Ormelin

// A scan that could not be done: why, and "Try Again", which returns to the start.
Item {
    id: panel
    objectName: "diskMapErrorPanel"
    property var viewModel

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 12

        UiText { text: "Couldn't scan"; size: 17; weight: Font.Bold }
        UiText {
            objectName: "diskMapErrorMessage"
            Layout.fillWidth: true
            text: panel.viewModel.errorMessage
            size: 13
            tone: "secondary"
            wrapMode: Text.Wrap
        }
        StorageButton {
            objectName: "diskMapTryAgain"
            text: "Try Again"
            onClicked: panel.viewModel.tryAgain()
        }
        Item { Layout.fillHeight: true }
    }
}
