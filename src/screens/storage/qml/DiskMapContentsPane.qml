import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The focused folder's entries, largest first, each with its slice colour, share bar,
// size and mark; a menu on each.
Rectangle {
    id: pane
    property var viewModel
    color: Qt.rgba(0, 0, 0, 0.15)

    Rectangle { width: 1; height: parent.height; color: Qt.rgba(1, 1, 1, 0.06); z: 1 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 10
            UiText { text: "Contents"; size: 18; weight: Font.DemiBold; color: "white" }
            Item { Layout.fillWidth: true }
            UiText {
                objectName: "diskMapItemCount"
                text: pane.viewModel.itemCountText
                size: 10
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.08) }

        ListView {
            id: list
            objectName: "diskMapContents"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: pane.viewModel.contents
            delegate: DiskMapRow {
                width: list.width
                viewModel: pane.viewModel
            }
        }
    }
}
