import QtQuick
import QtQuick.Layouts
import Ormelin

// The Deep Clean module: a banner naming a folder the scan cannot read, with its owner and
// permissions (probed when the screen is made and again whenever the application becomes
// active), above either the overview or, while a category is under review, the review.
// While reviewing, "Start Over" in the window toolbar leads back to the overview with the
// same results.
ModuleScreen {
    id: screen
    objectName: "cleanupView"
    property var folderAccess: root ? root.probeFolderAccess() : ({})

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
        function onApplicationActivated() { screen.folderAccess = screen.root.probeFolderAccess() }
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
            title: screen.folderAccess.title || ""
            message: screen.folderAccess.message || ""
            lines: screen.folderAccess.lines || []
            actionText: Kit.words.showInFileManager
            onActionTriggered: screen.root.showUnreadableFolder()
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
