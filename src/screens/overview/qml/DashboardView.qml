import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Dashboard: a greeting, the health card with its score, verdict, advice and history,
// the week's figures, the live gauges and the recent activity. Read-only; its coordinator is
// made for this screen and refreshes every 5 seconds while the screen is shown.
ModuleScreen {
    id: screen
    objectName: "dashboardScreen"

    // A coordinator of its own for every visit, so the stored figures are read anew.
    DashboardViewModel {
        id: screenModel
        recordNotSaved: screen.root ? screen.root.dashboardRecordNotSaved : false
    }
    Component.onCompleted: {
        if (screen.root)
            screenModel.coordinator = screen.root.createDashboard(screenModel)
        screenModel.startRefreshing()
    }
    Component.onDestruction: screenModel.stopRefreshing()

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
                Layout.fillWidth: true
                Layout.topMargin: 28
                eyebrow: screenModel.texts.eyebrow
                title: screenModel.title
                subtitle: screenModel.greeting
            }

            DashboardHealthCard {
                Layout.fillWidth: true
                vm: screenModel
            }

            Banner {
                objectName: "dashboardRecordNotice"
                Layout.fillWidth: true
                tone: Banner.Warning
                title: screenModel.recordNotice
            }

            RowLayout {
                objectName: "dashboardWeekly"
                spacing: 12
                Layout.fillWidth: true
                Repeater {
                    model: screenModel.weeklyTiles
                    delegate: DashboardStatTile {
                        required property var modelData
                        tile: modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
            }

            ColumnLayout {
                spacing: 14
                Layout.fillWidth: true
                SectionHeader {
                    Layout.fillWidth: true
                    title: screenModel.texts.live
                    caption: screenModel.texts.liveCaption
                    captionAfterTitle: true
                }
                AdaptiveGrid {
                    id: gaugeArea
                    Layout.fillWidth: true
                    minimum: 230
                    maximum: 320
                    spacing: 14
                    centred: true
                    Repeater {
                        model: screenModel.gauges
                        delegate: DashboardGaugeCard {
                            required property var modelData
                            gauge: modelData
                            width: gaugeArea.columnWidth
                        }
                    }
                }
            }

            DashboardActivitySection {
                Layout.fillWidth: true
                vm: screenModel
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
