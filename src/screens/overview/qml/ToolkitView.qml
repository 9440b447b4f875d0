import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Toolkit: six one-click housekeeping tools under a hero that frees memory. The tools run
// in the root's ToolkitCoordinator, so their outcomes outlive this screen.
Item {
    id: screen
    objectName: "toolkitScreen"
    property var root

    ToolkitViewModel {
        id: model
        coordinator: screen.root ? screen.root.toolkit : null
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

            ColumnLayout {
                spacing: 6
                Layout.topMargin: 28
                UiText { text: "TOOLKIT"; size: 11; weight: Font.DemiBold; tone: "secondary"; font.letterSpacing: 1.2 }
                UiText { text: "Quick Fixes"; size: 36; weight: Font.Bold }
                UiText { text: "Hand-picked utilities for when something feels off."; size: 14; tone: "secondary" }
            }

            ToolkitHeroCard {
                model: model
                Layout.fillWidth: true
            }

            ToolkitSection {
                section: model.sections[0]
                cards: model.quickFixes
                model: model
                Layout.fillWidth: true
            }
            ToolkitSection {
                section: model.sections[1]
                cards: model.advanced
                model: model
                Layout.fillWidth: true
            }

            Item { implicitHeight: 24 }
        }
    }

    // Made when a question is first asked, so the screen comes up without it.
    Loader {
        active: model.prompt.pending || item !== null
        sourceComponent: ConfirmDialog { prompt: model.prompt; namePrefix: "overview" }
    }
}
