import QtQuick
import Ormelin

// The Stash module: its home page while nothing has been scanned, the category detail in
// every other state, and the question before a move to the Trash.
ModuleScreen {
    id: screen
    objectName: "stashView"

    Rectangle {
        anchors.fill: parent
        color: Kit.color("windowBackground")
    }

    StashViewModel {
        id: stashModel
        coordinator: screen.root ? screen.root.stash : null
    }

    PageLoader {
        anchors.fill: parent
        sourceComponent: stashModel.showsHome ? home : detail
    }
    Component { id: home; StashHome { vm: stashModel } }
    Component { id: detail; StashCategoryDetailView { vm: stashModel } }

    ConfirmDialog {
        prompt: stashModel.prompt
        namePrefix: "stash"
        confirmName: "stashConfirmMove"
        symbol: "trash.fill"
    }
}
