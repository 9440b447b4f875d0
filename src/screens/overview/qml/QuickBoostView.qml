import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// Quick Boost, the module the window opens on: the title, the hero card that runs the
// combined check and applies its fixes, the findings of the last check, and a tile for
// every module. Everything it shows comes from the root's QuickBoostCoordinator.
ModuleScreen {
    id: screen
    objectName: "quickBoostScreen"

    QuickBoostViewModel {
        id: screenModel
        coordinator: screen.root ? screen.root.quickBoost : null
        onNavigationRequested: (title) => {
            if (screen.root)
                screen.root.navigate(title)
        }
    }

    // The advisor's context follows the state and the findings.
    AgentScreenModifier {
        value: screenModel.agentBrief
        builder: function() { return { title: screenModel.agentTitle, systemBrief: screenModel.agentBrief } }
    }

    // Made when the first question is asked and kept for the ones after (it closes with its
    // own transition): the window's first frame does not wait for a dialog nobody sees.
    Loader {
        id: confirmation
        active: false
        function follow() {
            if (screenModel.prompt.pending)
                active = true
        }
        Component.onCompleted: follow()
        Connections {
            target: screenModel.prompt
            function onChanged() { confirmation.follow() }
        }
        sourceComponent: Item {
            ConfirmDialog {
                prompt: screenModel.prompt
                namePrefix: "overview"
            }
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: 32
            width: scroll.availableWidth - 64
            spacing: 24

            PageHeader {
                objectName: "quickBoostTitle"
                Layout.fillWidth: true
                Layout.topMargin: 24
                title: screenModel.texts.title
            }

            QuickBoostHeroCard {
                Layout.fillWidth: true
                vm: screenModel
            }

            // What care-all could not take, each with its reason. This and the findings
            // are made only while they have something to show.
            Loader {
                Layout.fillWidth: true
                active: screenModel.leftTitle.length > 0
                visible: active
                sourceComponent: Banner {
                    objectName: "quickBoostLeftItems"
                    tone: Banner.Warning
                    title: screenModel.leftTitle
                    details: screenModel.leftDetails
                    detailNamePrefix: "quickBoostLeftItem:"
                }
            }

            Loader {
                Layout.fillWidth: true
                active: screenModel.hasFindings
                visible: active
                sourceComponent: ColumnLayout {
                    spacing: 24
                    SectionHeader {
                        objectName: "quickBoostFindingsHeader"
                        Layout.fillWidth: true
                        title: screenModel.texts.findings
                    }
                    QuickBoostFindingsList {
                        Layout.fillWidth: true
                        vm: screenModel
                    }
                }
            }

            SectionHeader {
                Layout.fillWidth: true
                title: screenModel.texts.modules
            }

            // Columns of 180 to 260 points, 12 apart, from the leading edge.
            AdaptiveGrid {
                id: grid
                objectName: "quickBoostModuleGrid"
                Layout.fillWidth: true
                minimum: 180
                maximum: 260
                spacing: 12
                Repeater {
                    model: screenModel.tiles
                    delegate: StaggeredAppear {
                        id: cell
                        required property var modelData
                        required property int index
                        delay: modelData.delay
                        width: grid.columnWidth
                        height: tile.implicitHeight
                        CategoryTile {
                            id: tile
                            objectName: "moduleTile:" + cell.modelData.title
                            width: grid.columnWidth
                            title: cell.modelData.title
                            systemImage: cell.modelData.symbol
                            tint: Kit.color(cell.modelData.tint)
                            onTapped: screenModel.openTile(cell.index)
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
