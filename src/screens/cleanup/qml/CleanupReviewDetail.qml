import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The reviewed category: its title with "All" and "None", its description, its items as a
// tree, and a footer with the selected size and "Clean Up".
ColumnLayout {
    id: detail
    objectName: "reviewContent"
    required property var vm
    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            UiText { objectName: "reviewTitle"; text: detail.vm.categoryTitle; size: 20; weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            RowLayout {
                spacing: 6
                Button { objectName: "selectAllButton"; text: "All"; onClicked: detail.vm.selectAll() }
                Button { objectName: "selectNoneButton"; text: "None"; onClicked: detail.vm.selectNone() }
            }
        }
        UiText {
            text: detail.vm.categoryDescription
            size: 12
            tone: "secondary"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.color("separator") }

    ListView {
        id: tree
        objectName: "junkTree"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: detail.vm.tree
        // Rows that scroll out are handed to the rows that scroll in: a long category scrolls
        // without making a row for every step.
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: JunkNodeRow {
            width: tree.width
            icons: detail.vm.icons
            onRowTapped: (row) => detail.vm.tree.tapRow(row)
            onCheckboxTapped: (row) => detail.vm.tree.tapCheckbox(row)
        }
    }

    // Footer
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: footerRow.implicitHeight + 24
        color: Kit.color("controlBackground")
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top; height: 1; color: Kit.color("separator") }

        RowLayout {
            id: footerRow
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            UiText { objectName: "selectedText"; text: detail.vm.selectedText; size: 14; weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: cleanUp
                objectName: "cleanUpButton"
                enabled: detail.vm.cleanUpEnabled
                implicitHeight: 30
                implicitWidth: cleanUpLabel.implicitWidth + 36
                onClicked: detail.vm.cleanUp()
                background: Rectangle {
                    radius: height / 2
                    color: detail.vm.cleanUpColor
                    opacity: cleanUp.down ? 0.85 : 1
                }
                contentItem: Item {
                    UiText {
                        id: cleanUpLabel
                        anchors.centerIn: parent
                        text: detail.vm.cleanUpTitle
                        size: 13
                        weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
    }
}
