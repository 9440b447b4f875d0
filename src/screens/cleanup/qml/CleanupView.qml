import QtQuick
import QtQuick.Layouts
import Ormelin

// The Deep Clean module: a banner naming a folder the scan cannot read, with its owner and
// permissions (probed on a worker when the screen is made and again whenever the application
// becomes active; the banner follows the answers), above either the overview or, while a
// category is under review, the review.
// While reviewing, "Start Over" in the window toolbar leads back to the overview with the
// same results.
ModuleScreen {
    id: screen
    objectName: "cleanupView"
    readonly property FolderAccessProbe folderAccess: root ? root.folderAccess : null
    Component.onCompleted: if (folderAccess) folderAccess.probe()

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

    Connections {
        target: screen.root
        function onApplicationActivated() { if (screen.folderAccess) screen.folderAccess.probe() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Banner {
            objectName: "folderAccessBanner"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: visible ? 12 : 0
            tone: Banner.Warning
            title: screen.folderAccess ? screen.folderAccess.title : ""
            message: screen.folderAccess ? screen.folderAccess.message : ""
            lines: screen.folderAccess ? screen.folderAccess.lines : []
            actionText: Kit.words.showInFileManager
            onActionTriggered: if (screen.folderAccess) screen.folderAccess.showFolder()
        }

        PageLoader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: screenModel.reviewing ? reviewScreen : overviewScreen
        }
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
