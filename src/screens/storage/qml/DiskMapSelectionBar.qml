import QtQuick
import QtQuick.Layouts
import Ormelin

// What is marked and what a move would take (while nothing is, how to mark: the pointer's
// ways on screen, the keyboard's to a screen reader), the bytes the last move moved to the
// Trash, and "Collect for deletion", which asks before moving the marked entries to the
// Trash; while system items are marked it stays a Tab stop that says why it cannot.
Rectangle {
    id: bar
    required property DiskMapViewModel vm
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
            symbol: bar.vm.hasMarks ? "checkmark.circle.fill" : "hand.tap"
            size: 13
            color: bar.vm.hasMarks ? Kit.color("accent") : Qt.rgba(1, 1, 1, 0.6)
        }
        UiText {
            objectName: "diskMapSelectionText"
            Layout.fillWidth: !bar.vm.hasMarks
            text: bar.vm.selectionText
            textStyle: TextStyle.Footnote
            weight: bar.vm.hasMarks ? Font.DemiBold : Font.Normal
            color: bar.vm.hasMarks ? "white" : Qt.rgba(1, 1, 1, 0.6)
            elide: Text.ElideRight
            Accessible.description: bar.vm.hasMarks ? "" : bar.vm.texts.markKeys
        }
        UiButton {
            objectName: "diskMapClear"
            visible: bar.vm.hasMarks
            kind: UiButton.Plain
            overColor: true
            size: UiButton.Small
            contentColor: Qt.rgba(1, 1, 1, 0.6)
            text: bar.vm.texts.clear
            Accessible.name: bar.vm.texts.clearName
            // It goes with the marks: the keyboard goes back to the list.
            focusAfter: function() { return Kit.findShown(bar.parent, "diskMapContents") }
            onClicked: bar.vm.clearMarks()
        }

        Item { Layout.fillWidth: bar.vm.hasMarks }

        TrashMoveStatus { outcome: bar.vm.outcome; namePrefix: "diskMap"; overDark: true }

        UiButton {
            objectName: "diskMapCollect"
            kind: UiButton.Primary
            capsule: true
            symbol: "trash.fill"
            text: bar.vm.texts.collect
            available: bar.vm.collectEnabled && !bar.vm.outcome.isTrashing
            unavailableReason: bar.vm.outcome.isTrashing ? "" : bar.vm.collectReason
            // Nothing left marked: the keyboard goes back to the list.
            focusAfter: function() { return Kit.findShown(bar.parent, "diskMapContents") }
            onClicked: bar.vm.askToCollect()
        }
    }
}
