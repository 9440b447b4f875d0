import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Quick Boost, the module the window opens on: the title, the hero card that runs the
// combined check and applies its fixes, the findings of the last check, and a tile for
// every module. Everything it shows comes from the root's QuickBoostCoordinator.
Item {
    id: screen
    objectName: "quickBoostScreen"
    property var root

    QuickBoostViewModel {
        id: model
        coordinator: screen.root ? screen.root.quickBoost : null
        cleanup: screen.root ? screen.root.cleanup : null
        performance: screen.root ? screen.root.performance : null
        onNavigationRequested: function(title) {
            if (screen.root)
                screen.root.navigate(title)
        }
    }

    // The advisor's context follows the state and the findings.
    AgentScreenModifier {
        value: model.agentBrief
        builder: function() { return { title: model.agentTitle, systemBrief: model.agentBrief } }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            id: column
            x: 32
            width: scroll.availableWidth - 64
            spacing: 24

            UiText {
                objectName: "quickBoostTitle"
                text: "Quick Boost"
                size: 34
                weight: Font.Bold
                Layout.topMargin: 24
            }

            QuickBoostHeroCard {
                model: model
                Layout.fillWidth: true
            }

            SectionHeader {
                objectName: "quickBoostFindingsHeader"
                visible: model.hasFindings
                title: "Findings"
                Layout.fillWidth: true
            }
            QuickBoostFindingsList {
                visible: model.hasFindings
                model: model
                Layout.fillWidth: true
            }

            SectionHeader {
                title: "Modules"
                Layout.fillWidth: true
            }

            // Columns of 180 to 260 points, 12 apart, from the leading edge.
            OverviewAdaptiveGrid {
                id: grid
                objectName: "quickBoostModuleGrid"
                Layout.fillWidth: true
                minimum: 180
                maximum: 260
                spacing: 12
                Repeater {
                    model: model.tiles
                    delegate: StaggeredAppear {
                        required property var modelData
                        delay: modelData.delay
                        width: grid.columnWidth
                        height: tile.implicitHeight
                        CategoryTile {
                            id: tile
                            objectName: "moduleTile:" + modelData.title
                            width: grid.columnWidth
                            title: modelData.title
                            systemImage: modelData.symbol
                            tint: Kit.color(modelData.tint)
                            onTapped: model.openModule(modelData.title)
                        }
                    }
                }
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
