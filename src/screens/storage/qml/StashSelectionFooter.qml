import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Under the list: what is selected, what the last move freed, "Smart Select" for the
// grouped categories and the button that asks before moving the selection to the Trash.
RowLayout {
    id: footer
    property var viewModel
    spacing: 12

    Item { implicitWidth: 12 }
    UiText { objectName: "stashSummary"; text: footer.viewModel.summaryText; size: 12; tone: "secondary"; Layout.topMargin: 12; Layout.bottomMargin: 12 }
    Item { Layout.fillWidth: true }
    UiText {
        objectName: "stashTrashProgress"
        visible: footer.viewModel.outcome.isTrashing
        text: footer.viewModel.outcome.progressText
        size: 12
        tone: "secondary"
    }
    RowLayout {
        objectName: "stashFreed"
        visible: footer.viewModel.outcome.showsFreed
        spacing: 4
        SymbolIcon { symbol: "checkmark.seal.fill"; size: 12; color: Kit.color("green") }
        UiText { text: footer.viewModel.outcome.freedText; size: 12; weight: Font.Medium; tone: "green" }
    }
    StorageButton {
        objectName: "stashSmartSelect"
        visible: footer.viewModel.showsSmartSelect
        text: "Smart Select"
        textSize: 12
        onClicked: footer.viewModel.smartSelect()
    }
    StashPillButton {
        objectName: "stashMove"
        filled: true
        enabled: footer.viewModel.moveEnabled
        text: footer.viewModel.moveTitle
        onClicked: footer.viewModel.askToMove()
    }
    Item { implicitWidth: 12 }
}
