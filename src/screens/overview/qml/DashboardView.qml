import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Dashboard: a greeting, the health card with its score, verdict, advice and history,
// the week's figures, the live gauges and the recent activity. Read-only; its coordinator is
// made for this screen and refreshes every 5 seconds while the screen is shown.
Item {
    id: screen
    objectName: "dashboardScreen"
    property var root

    // A coordinator of its own for every visit, so the stored figures are read anew.
    DashboardViewModel { id: model }
    Component.onCompleted: {
        if (screen.root)
            model.coordinator = screen.root.createDashboard(model)
        model.startRefreshing()
    }
    Component.onDestruction: model.stopRefreshing()

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: 32
            width: scroll.availableWidth - 64
            spacing: 24

            ColumnLayout {
                spacing: 6
                Layout.topMargin: 28
                UiText { text: "DASHBOARD"; size: 11; weight: Font.DemiBold; tone: "secondary"; font.letterSpacing: 1.2 }
                UiText { text: model.title; size: 36; weight: Font.Bold }
                UiText { objectName: "dashboardGreeting"; text: model.greeting; size: 14; tone: "secondary" }
            }

            DashboardHealthCard {
                model: model
                Layout.fillWidth: true
            }

            RowLayout {
                objectName: "dashboardWeekly"
                spacing: 12
                Layout.fillWidth: true
                Repeater {
                    model: model.weeklyTiles
                    delegate: DashboardStatTile {
                        required property var modelData
                        tile: modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
            }

            // Live
            ColumnLayout {
                spacing: 14
                Layout.fillWidth: true
                RowLayout {
                    spacing: 6
                    UiText { text: "Live"; size: 20; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
                    UiText {
                        text: "\u00B7 refreshing every 5s"
                        size: 12
                        tone: "tertiary"
                        Layout.alignment: Qt.AlignBaseline
                    }
                }
                OverviewAdaptiveGrid {
                    id: gaugeArea
                    Layout.fillWidth: true
                    minimum: 230
                    maximum: 320
                    spacing: 14
                    centred: true
                    Repeater {
                        model: model.gauges
                        delegate: DashboardGaugeCard {
                            required property var modelData
                            gauge: modelData
                            width: gaugeArea.columnWidth
                        }
                    }
                }
            }

            DashboardActivitySection {
                model: model
                Layout.fillWidth: true
            }

            Item { implicitHeight: 24 }
        }
    }
}
