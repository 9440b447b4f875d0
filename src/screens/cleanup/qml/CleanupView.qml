import QtQuick
import Ormelin

// The Deep Clean module: a banner naming a folder the scan cannot read, with its owner and
// permissions (probed on a worker once the screen is first drawn and again whenever the
// application becomes active; the banner follows the answers), above either the overview
// or, while a category is under review, the review.
// While reviewing, "Start Over" in the window toolbar leads back to the overview with the
// same results.
ModuleScreen {
    id: screen
    objectName: "cleanupView"
    readonly property FolderAccessProbe folderAccess: root ? root.folderAccess : null

    CleanupScreenModel {
        id: screenModel
        coordinator: screen.root ? screen.root.cleanup : null
    }

    toolbarNavigation: ToolbarButton {
        objectName: "startOverButton"
        back: true
        symbol: "arrow.backward"
        text: screenModel.review.texts.startOver
        visible: screenModel.reviewing
        onClicked: screenModel.startOver()
    }

    // The screen's first probe starts once the window has drawn it, so that its worker takes
    // nothing from that frame; an activation before then (the window's own, as it opens) is
    // answered by that probe.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            screen.probeFolderAccess()
        }
    }
    Connections {
        target: screen.root
        function onApplicationActivated() {
            if (!firstFrame.enabled)
                screen.probeFolderAccess()
        }
    }
    function probeFolderAccess() {
        if (folderAccess)
            folderAccess.probe()
    }

    // The banner is made when the probe's answer names a folder, with its texts, rather than
    // shown then: a banner turned visible after the screen was laid out gives its wrapped
    // lines a width, a height and a new layout pass in turn, a polish loop that Qt Quick
    // Layouts cut short, leaving it tall and its text unplaced.
    // Under it, why its folder could not be shown in the file manager, when it could not.
    FileManagerReveal { id: folderReveal }
    Loader {
        id: folderAccessBannerLoader
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors { leftMargin: 24; rightMargin: 24; topMargin: active ? 12 : 0 }
        active: screen.folderAccess !== null && screen.folderAccess.title.length > 0
        sourceComponent: Column {
            spacing: 8
            Banner {
                objectName: "folderAccessBanner"
                width: parent.width
                tone: Banner.Warning
                title: screen.folderAccess ? screen.folderAccess.title : ""
                message: screen.folderAccess ? screen.folderAccess.message : ""
                lines: screen.folderAccess ? screen.folderAccess.lines : []
                actionText: Kit.words.showInFileManager
                onActionTriggered: if (screen.folderAccess) screen.folderAccess.showFolder(folderReveal)
            }
            RevealFailureBanner {
                width: parent.width
                reveal: folderReveal
            }
        }
    }

    PageLoader {
        anchors { left: parent.left; right: parent.right; top: folderAccessBannerLoader.bottom; bottom: parent.bottom }
        sourceComponent: screenModel.reviewing ? reviewScreen : overviewScreen
    }

    Component {
        id: overviewScreen
        CleanupOverviewView { vm: screenModel.overview }
    }
    Component {
        id: reviewScreen
        CleanupReviewView { vm: screenModel.review }
    }
}
