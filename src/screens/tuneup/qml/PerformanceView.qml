import QtQuick
import QtQuick.Controls
import Ormelin

// The Tune Up module: the overview or the section the coordinator has selected, the
// "Overview" back button in the window toolbar while a section is open, and the live
// statistics timer while the module is on screen.
ModuleScreen {
    id: screen
    objectName: "performanceView"

    PerformanceViewModel {
        id: screenModel
        coordinator: screen.root ? screen.root.performance : null
    }

    toolbarNavigation: ToolbarButton {
        objectName: "tuneUpBackButton"
        back: true
        symbol: "arrow.backward"
        text: screenModel.texts.back
        visible: screenModel.showsBackButton
        onClicked: screenModel.goBack()
    }

    PageLoader {
        id: page
        objectName: "tuneUpPage"
        anchors.fill: parent
        sourceComponent: {
            switch (screenModel.page) {
            case PerformanceViewModel.Processes: return processesPage
            case PerformanceViewModel.LoginItems: return loginItemsPage
            case PerformanceViewModel.LaunchAgents: return launchAgentsPage
            case PerformanceViewModel.Maintenance: return maintenancePage
            default: return overviewPage
            }
        }
    }

    Component {
        id: overviewPage
        PerformanceOverviewView { vm: screenModel.overview }
    }
    Component {
        id: processesPage
        ProcessListView { vm: screenModel.processes }
    }
    Component {
        id: loginItemsPage
        LoginItemsView { vm: screenModel.loginItems }
    }
    Component {
        id: launchAgentsPage
        LaunchAgentsView { vm: screenModel.launchAgents }
    }
    Component {
        id: maintenancePage
        MaintenanceTasksView { vm: screenModel.maintenance }
    }

    Component.onCompleted: screenModel.shown()
    // Leaving the module starts the screen's exit; the next screen may already be shown
    // by the time this one is destroyed.
    onLeaving: screenModel.hidden()
    Component.onDestruction: screenModel.hidden()
}
