import QtQuick
import QtQuick.Layouts
import Ormelin

// The Deep Clean module: the Full Disk Access banner while access is missing (probed when
// the screen is made and again whenever the application becomes active), above either the
// overview or, while a category is under review, the review. While reviewing, "Start Over"
// in the window toolbar leads back to the overview with the same results.
Item {
    id: screen
    objectName: "cleanupView"
    property RootViewModel root
    property bool fdaGranted: root ? root.probeFullDiskAccess() : true

    CleanupScreenModel {
        id: screenModel
        coordinator: screen.root ? screen.root.cleanup : null
    }

    property Component toolbarNavigation: Component {
        ToolbarButton {
            objectName: "startOverButton"
            back: true
            symbol: "arrow.backward"
            text: screenModel.review.texts.startOver
            visible: screenModel.reviewing
            onClicked: screenModel.startOver()
        }
    }

    Connections {
        target: screen.root
        function onApplicationActivated() { screen.fdaGranted = screen.root.probeFullDiskAccess() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        FDABanner {
            objectName: "fdaBanner"
            visible: !screen.fdaGranted
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            onOpenSettings: screen.root.openFullDiskAccessSettings()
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
