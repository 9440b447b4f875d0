import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Apps start page: the title, two hero cards and, once applications are known, the
// biggest applications, the update sources and the leftover files.
Item {
    id: page
    objectName: "appsOverview"
    property var coordinator
    signal seeAll()

    AppsOverviewModel { id: vm; coordinator: page.coordinator }
    AppsRemovalPrompt { id: prompt; coordinator: page.coordinator }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            width: scroll.availableWidth - 64
            x: 32
            spacing: 28

            UiText {
                Layout.topMargin: 24
                text: "Apps"
                size: 34
                weight: Font.Bold
            }

            AppsRemovalStatus { prompt: prompt; Layout.fillWidth: true }

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 240
                Layout.maximumHeight: 280
                spacing: 16

                AppsHeroCard {
                    objectName: "appsHeroPrimary"
                    pillName: "appsHeroPrimaryPill"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    badge: "GET STARTED"
                    title: vm.heroTitle
                    subtitle: vm.heroSubtitle
                    gradientStart: Qt.rgba(0.10, 0.13, 0.28, 1)
                    gradientEnd: Qt.rgba(0.05, 0.08, 0.18, 1)
                    symbol: "square.grid.2x2.fill"
                    symbolTint: Qt.rgba(1.0, 0.78, 0.36, 1)
                    cta: vm.heroCallToAction
                    onTapped: if (vm.runHeroAction()) page.seeAll()
                }
                AppsHeroCard {
                    objectName: "appsHeroReview"
                    pillName: "appsHeroReviewPill"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    badge: "APPS WE LOVE"
                    title: "Reclaim disk space"
                    subtitle: "Find leftover support files from apps you've already removed."
                    gradientStart: Qt.rgba(0.18, 0.62, 0.94, 1)
                    gradientEnd: Qt.rgba(0.36, 0.34, 0.92, 1)
                    symbol: "sparkles"
                    symbolTint: "white"
                    cta: vm.reviewCallToAction
                    onTapped: page.seeAll()
                }
            }

            ColumnLayout {
                objectName: "appsBiggestSection"
                visible: vm.showSections
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: vm.biggestAppsTitle; seeAllAction: function() { page.seeAll() } }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: grid.implicitHeight
                    radius: 12
                    color: Kit.color("controlBackground")
                    clip: true
                    GridLayout {
                        id: grid
                        width: parent.width
                        columns: 3
                        columnSpacing: 0
                        rowSpacing: 0
                        Repeater {
                            model: vm.biggestApps
                            delegate: AppsAppCard {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.minimumWidth: 10
                                Layout.alignment: Qt.AlignTop
                                app: modelData
                                busy: prompt.busy
                                onUninstall: prompt.askUninstall(modelData.key)
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "appsUpdatesSection"
                visible: vm.showSections && vm.updateRows.length > 0
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: "Update Sources"; seeAllAction: function() { page.seeAll() } }
                AppsRowGroup {
                    Layout.fillWidth: true
                    rows: vm.updateRows
                    namePrefix: "updateSourceRow:"
                    onActivated: function(row) { vm.openUpdate(row.key) }
                }
            }

            ColumnLayout {
                objectName: "appsLeftoversSection"
                visible: vm.showSections && vm.orphanRows.length > 0
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: "Leftover Files"; seeAllAction: function() { page.seeAll() } }
                AppsRowGroup {
                    Layout.fillWidth: true
                    rows: vm.orphanRows
                    namePrefix: "leftoverFileRow:"
                    systemImage: "doc.fill.badge.ellipsis"
                    action: "Review"
                    onActivated: function(row) { page.seeAll() }
                }
            }

            Item { Layout.minimumHeight: 24; Layout.fillHeight: true }
        }
    }

    AppsRemovalDialog { prompt: prompt }
}
