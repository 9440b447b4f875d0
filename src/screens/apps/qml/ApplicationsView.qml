import QtQuick
import Ormelin

// The Apps module: the start page, or the full list once "See All" was chosen. The screen
// model follows the window's coordinator; the question before a removal is asked over
// either page.
ModuleScreen {
    id: screen
    objectName: "applicationsView"

    AppsScreenModel {
        id: screenModel
        coordinator: screen.root ? screen.root.applications : null
    }

    Rectangle { anchors.fill: parent; color: Kit.color("windowBackground") }

    PageLoader {
        anchors.fill: parent
        sourceComponent: screenModel.seeAll ? listPage : startPage
    }

    Component {
        id: startPage
        ApplicationsOverview { vm: screenModel.overview; removal: screenModel.removal }
    }
    Component {
        id: listPage
        ApplicationsListView {
            vm: screenModel.list
            removal: screenModel.removal
            onBack: screenModel.showOverview()
        }
    }

    ConfirmDialog {
        objectName: "appsRemovalDialog"
        prompt: screenModel.removal.prompt
        lastLineIsTotal: false
        confirmEnabled: screenModel.removal.prompt.confirmEnabled && !screenModel.removal.busy
        lineNamePrefix: "appsRemovalLine:"
        noteName: "appsRemovalNote"
        cancelName: "appsRemovalCancel"
        confirmName: "appsRemovalConfirm"
    }
}
