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
    property var root
    readonly property var coordinator: root ? root.cleanup : null
    property bool fdaGranted: root ? root.probeFullDiskAccess() : true
    readonly property bool reviewing: coordinator !== null && coordinator.reviewCategory !== ""

    property Component toolbarNavigation: Component {
        ToolbarButton {
            objectName: "startOverButton"
            symbol: "arrow.backward"
            text: "Start Over"
            visible: screen.reviewing
            onClicked: screen.coordinator.reviewCategory = ""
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

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: screen.reviewing ? reviewScreen : overviewScreen
        }
    }

    Component {
        id: overviewScreen
        CleanupOverviewView { coordinator: screen.coordinator }
    }
    Component {
        id: reviewScreen
        CleanupReviewView { coordinator: screen.coordinator }
    }
}
