import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// What is marked and what a move would take, the bytes the last move freed, and
// "Collect for deletion", which asks before moving the marked entries to the Trash.
Rectangle {
    id: bar
    property var viewModel
    implicitHeight: Math.max(row.implicitHeight, 32) + 28
    color: Qt.rgba(0, 0, 0, 0.3)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 14

        SymbolIcon {
            symbol: bar.viewModel.hasMarks ? "checkmark.circle.fill" : "hand.tap"
            size: 13
            color: bar.viewModel.hasMarks ? Kit.color("accent") : Qt.rgba(1, 1, 1, 0.6)
        }
        UiText {
            objectName: "diskMapSelectionText"
            text: bar.viewModel.selectionText
            size: 12
            weight: bar.viewModel.hasMarks ? Font.DemiBold : Font.Normal
            color: bar.viewModel.hasMarks ? "white" : Qt.rgba(1, 1, 1, 0.6)
        }
        AbstractButton {
            objectName: "diskMapClear"
            visible: bar.viewModel.hasMarks
            implicitWidth: clearLabel.implicitWidth
            implicitHeight: clearLabel.implicitHeight
            contentItem: UiText { id: clearLabel; text: "Clear"; size: 10; color: Qt.rgba(1, 1, 1, 0.6) }
            onClicked: bar.viewModel.clearMarks()
        }

        Item { Layout.fillWidth: true }

        UiText {
            objectName: "diskMapTrashProgress"
            visible: bar.viewModel.outcome.isTrashing
            text: bar.viewModel.outcome.progressText
            size: 12
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        RowLayout {
            objectName: "diskMapFreed"
            visible: bar.viewModel.outcome.showsFreed
            spacing: 4
            SymbolIcon { symbol: "checkmark.seal.fill"; size: 12; color: Kit.color("green") }
            UiText { text: bar.viewModel.outcome.freedText; size: 12; weight: Font.Medium; color: Kit.color("green") }
        }

        AbstractButton {
            id: collect
            objectName: "diskMapCollect"
            enabled: bar.viewModel.collectEnabled && !bar.viewModel.outcome.isTrashing
            implicitWidth: collectRow.implicitWidth + 28
            implicitHeight: collectRow.implicitHeight + 16
            opacity: collect.down ? 0.8 : 1
            background: Rectangle {
                radius: height / 2
                color: bar.viewModel.hasMarks ? Kit.color("accent") : Qt.rgba(1, 1, 1, 0.08)
            }
            contentItem: Item {
                RowLayout {
                    id: collectRow
                    anchors.centerIn: parent
                    spacing: 6
                    SymbolIcon {
                        symbol: "trash.fill"
                        size: 12
                        color: bar.viewModel.hasMarks ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    }
                    UiText {
                        text: "Collect for deletion"
                        size: 13
                        weight: Font.DemiBold
                        color: bar.viewModel.hasMarks ? "white" : Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
            onClicked: bar.viewModel.askToCollect()
        }
    }
}
