import QtQuick
import QtQuick.Controls
import Ormelin

// The Stash module: its home page while nothing has been scanned, the category detail in
// every other state.
Rectangle {
    id: screen
    objectName: "stashView"
    property var root
    color: Kit.color("windowBackground")

    StashViewModel {
        id: stashModel
        coordinator: screen.root ? screen.root.stash : null
    }

    Loader {
        anchors.fill: parent
        sourceComponent: stashModel.face === "home" ? home : detail
    }
    Component { id: home; StashHome { viewModel: stashModel } }
    Component { id: detail; StashCategoryDetailView { viewModel: stashModel } }

    StorageConfirmDialog { namePrefix: "stash"; viewModel: stashModel }
}
