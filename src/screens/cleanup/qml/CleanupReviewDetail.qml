import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The reviewed category: its title with "All" and "None", its description, what its cleans
// left with the reasons, its items as a tree, and a footer with the selected size and
// "Clean Up".
ColumnLayout {
    id: detail
    objectName: "reviewContent"
    required property CleanupReviewModel vm
    // Where the keyboard goes when "Clean Up" goes away with the page during the clean: an
    // item, or a function that finds it once the clean is over.
    property var focusAfterClean: tree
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
            UiText {
                objectName: "reviewTitle"
                text: detail.vm.categoryTitle
                textStyle: TextStyle.Title2
                headingLevel: 1
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            RowLayout {
                spacing: 6
                UiButton {
                    objectName: "selectAllButton"
                    size: UiButton.Small
                    text: detail.vm.texts.selectAll
                    Accessible.name: detail.vm.selectAllName
                    onClicked: detail.vm.selectAll()
                }
                UiButton {
                    objectName: "selectNoneButton"
                    size: UiButton.Small
                    text: detail.vm.texts.selectNone
                    Accessible.name: detail.vm.selectNoneName
                    onClicked: detail.vm.selectNone()
                }
            }
        }
        UiText {
            text: detail.vm.categoryDescription
            textStyle: TextStyle.Footnote
            tone: "secondary"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    // What the cleans of this category could not take, each with its reason.
    Banner {
        objectName: "reviewLeftItems"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: visible ? 12 : 0
        tone: Banner.Warning
        title: detail.vm.leftTitle
        details: detail.vm.leftDetails
        detailNamePrefix: "reviewLeftItem:"
        detailsMaximumHeight: 120
    }

    Separator {}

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

        // One stop of the Tab chain: Up and Down move the current row, Space ticks or unticks
        // it, Enter expands or collapses it, Right expands and Left collapses.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: detail.vm.categoryTitle
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Keys.onSpacePressed: detail.vm.tree.tapCheckbox(currentIndex)
        Keys.onReturnPressed: detail.vm.tree.tapRow(currentIndex)
        Keys.onEnterPressed: detail.vm.tree.tapRow(currentIndex)
        Keys.onRightPressed: {
            const row = currentItem as JunkNodeRow
            if (row && row.hasChildren && !row.expanded)
                detail.vm.tree.tapRow(currentIndex)
        }
        Keys.onLeftPressed: {
            const row = currentItem as JunkNodeRow
            if (row && row.expanded)
                detail.vm.tree.tapRow(currentIndex)
        }

        delegate: JunkNodeRow {
            width: tree.width
            icons: detail.vm.icons
            current: ListView.isCurrentItem
            focus: ListView.isCurrentItem
            onRowTapped: (row) => { tree.currentIndex = row; detail.vm.tree.tapRow(row) }
            onCheckboxTapped: (row) => { tree.currentIndex = row; detail.vm.tree.tapCheckbox(row) }
        }
    }

    // Footer
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: footerRow.implicitHeight + 24
        color: Kit.color("controlBackground")
        Separator { anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top }

        RowLayout {
            id: footerRow
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            UiText { objectName: "selectedText"; text: detail.vm.selectedText; textStyle: TextStyle.Subtitle; weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            UiButton {
                objectName: "cleanUpButton"
                kind: UiButton.Primary
                capsule: true
                tint: detail.vm.cleanUpColor
                available: detail.vm.cleanUpEnabled
                text: detail.vm.cleanUpTitle
                focusAfter: detail.focusAfterClean
                onClicked: detail.vm.cleanUp()
            }
        }
    }
}
