import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Toolkit: six one-click housekeeping tools under a hero that frees memory. The tools run
// in the root's ToolkitCoordinator, so their outcomes outlive this screen.
ModuleScreen {
    id: screen
    objectName: "toolkitScreen"

    ToolkitViewModel {
        id: screenModel
        coordinator: screen.root ? screen.root.toolkit : null
    }

    ConfirmDialog {
        prompt: screenModel.prompt
        namePrefix: "overview"
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: 32
            width: scroll.availableWidth - 64
            spacing: 28

            PageHeader {
                Layout.fillWidth: true
                Layout.topMargin: 28
                eyebrow: screenModel.texts.eyebrow
                title: screenModel.texts.title
                subtitle: screenModel.texts.subtitle
            }

            ToolkitHeroCard {
                Layout.fillWidth: true
                vm: screenModel
            }

            ToolkitSection {
                Layout.fillWidth: true
                vm: screenModel
                section: screenModel.sections[0]
                cards: screenModel.quickFixes
            }
            ToolkitSection {
                Layout.fillWidth: true
                vm: screenModel
                section: screenModel.sections[1]
                cards: screenModel.advanced
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
