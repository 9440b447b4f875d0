import QtQuick
import QtQuick.Controls
import Ormelin

// The Tune Up module: the overview or the section the coordinator has selected, the
// "Overview" back button in the window toolbar while a section is open, and the live
// statistics timer while the module is on screen.
Item {
    id: screen
    objectName: "performanceView"
    property var root

    TuneUpViewModel {
        id: viewModel
        coordinator: screen.root ? screen.root.performance : null
    }

    property Component toolbarNavigation: Component {
        ToolbarButton {
            objectName: "tuneUpBackButton"
            symbol: "arrow.backward"
            text: "Overview"
            visible: viewModel.showsBackButton
            onClicked: viewModel.goBack()
        }
    }

    Loader {
        id: page
        objectName: "tuneUpPage"
        anchors.fill: parent
    }

    function load() {
        if (page.source.toString() !== viewModel.page.toString())
            page.setSource(viewModel.page, { coordinator: viewModel.coordinator })
    }

    Connections {
        target: viewModel
        function onPageChanged() { screen.load() }
    }

    Component.onCompleted: {
        load()
        viewModel.shown()
    }
    // Leaving the module starts the screen's exit; the next screen may already be shown
    // by the time this one is destroyed.
    function leave() { viewModel.hidden() }
    Component.onDestruction: viewModel.hidden()
}
