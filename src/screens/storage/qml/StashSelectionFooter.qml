import QtQuick
import QtQuick.Layouts
import Ormelin

// Under the list: what is selected, the move under way or what the last one moved, "Smart
// Select" for the grouped categories and the button that asks before moving the selection
// to the Trash.
RowLayout {
    id: footer
    required property StashViewModel vm
    spacing: 12

    UiText {
        objectName: "stashSummary"
        Layout.leftMargin: 24
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        Layout.fillWidth: true
        text: footer.vm.summaryText
        textStyle: TextStyle.Footnote
        tone: "secondary"
        wrapMode: Text.Wrap
    }
    TrashMoveStatus { outcome: footer.vm.outcome; namePrefix: "stash" }
    UiButton {
        objectName: "stashSmartSelect"
        visible: footer.vm.showsSmartSelect
        size: UiButton.Small
        text: footer.vm.texts.smartSelect
        onClicked: footer.vm.smartSelect()
    }
    GetPill {
        objectName: "stashMove"
        Layout.rightMargin: 24
        prominent: true
        size: UiButton.Regular
        available: footer.vm.moveEnabled
        text: footer.vm.moveTitle
        // Nothing left selected: the keyboard goes back to the list.
        focusAfter: function() { return Kit.findShown(footer.parent, "stashList") }
        onActivated: footer.vm.askToMove()
    }
}
