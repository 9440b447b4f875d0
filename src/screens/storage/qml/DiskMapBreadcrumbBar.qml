import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Back, one crumb per folder drilled into, and "New scan".
Rectangle {
    id: bar
    property var viewModel
    implicitHeight: row.implicitHeight + 28
    color: Qt.rgba(0, 0, 0, 0.25)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 6

        AbstractButton {
            objectName: "diskMapBack"
            enabled: bar.viewModel.canGoBack
            opacity: enabled ? 1 : 0.3
            implicitWidth: chevron.implicitWidth + 8
            implicitHeight: chevron.implicitHeight
            contentItem: SymbolIcon { id: chevron; symbol: "chevron.left"; size: 12; color: "white"; font.bold: true }
            onClicked: bar.viewModel.back()
        }

        Repeater {
            model: bar.viewModel.crumbs
            delegate: RowLayout {
                required property var modelData
                spacing: 6
                SymbolIcon {
                    visible: modelData.index > 0
                    symbol: "chevron.right"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
                AbstractButton {
                    objectName: "diskMapCrumb:" + modelData.index
                    implicitWidth: crumbLabel.implicitWidth
                    implicitHeight: crumbLabel.implicitHeight
                    contentItem: UiText {
                        id: crumbLabel
                        text: modelData.name
                        textFormat: Text.PlainText
                        size: 13
                        weight: modelData.isLast ? Font.DemiBold : Font.Normal
                        color: modelData.isLast ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    }
                    onClicked: bar.viewModel.jump(modelData.index)
                }
            }
        }

        Item { Layout.fillWidth: true }

        AbstractButton {
            objectName: "diskMapNewScan"
            implicitWidth: newScanRow.implicitWidth
            implicitHeight: newScanRow.implicitHeight
            contentItem: Item {
                RowLayout {
                    id: newScanRow
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIcon { symbol: "arrow.clockwise"; size: 12; color: Qt.rgba(1, 1, 1, 0.6) }
                    UiText { text: "New scan"; size: 12; color: Qt.rgba(1, 1, 1, 0.6) }
                }
            }
            onClicked: bar.viewModel.newScan()
        }
    }
}
