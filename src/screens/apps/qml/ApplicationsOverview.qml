import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Apps start page: the title, two hero cards and, once applications are known, the
// biggest applications, the update sources and the leftover files.
Item {
    id: page
    objectName: "appsOverview"
    required property ApplicationsOverviewModel vm
    required property AppRemovalModel removal

    // An app's card goes with its app, and the page is scanned anew: the keyboard of an
    // uninstall from a card goes on to the page's first action once the uninstall is over.
    Connections {
        target: page.removal
        function onBusyChanged() {
            if (!page.removal.busy && Kit.contains(grid, page.Window.activeFocusItem))
                Kit.handFocusOn(null, function() { return Kit.findShown(page, "appsHeroPrimary") })
        }
    }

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
                text: page.vm.texts.title
                textStyle: TextStyle.LargeTitle
                Accessible.role: Accessible.Heading
            }

            AppsRemovalBanner { removal: page.removal; Layout.fillWidth: true }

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
                    badge: page.vm.texts.startBadge
                    title: page.vm.heroTitle
                    subtitle: page.vm.heroSubtitle
                    gradientStart: Qt.rgba(0.10, 0.13, 0.28, 1)
                    gradientEnd: Qt.rgba(0.05, 0.08, 0.18, 1)
                    symbol: "square.grid.2x2.fill"
                    symbolTint: Qt.rgba(1.0, 0.78, 0.36, 1)
                    showsPill: page.vm.showsHeroPill
                    cta: page.vm.heroCallToAction
                    onTapped: page.vm.pressHero()
                }
                AppsHeroCard {
                    objectName: "appsHeroReview"
                    pillName: "appsHeroReviewPill"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    badge: page.vm.texts.reviewBadge
                    title: page.vm.texts.reviewTitle
                    subtitle: page.vm.texts.reviewSubtitle
                    gradientStart: Qt.rgba(0.18, 0.62, 0.94, 1)
                    gradientEnd: Qt.rgba(0.36, 0.34, 0.92, 1)
                    symbol: "sparkles"
                    symbolTint: "white"
                    showsPill: page.vm.showsReviewPill
                    cta: page.vm.texts.review
                    onTapped: page.vm.reviewLeftovers()
                }
            }

            ColumnLayout {
                objectName: "appsBiggestSection"
                visible: page.vm.showSections
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: page.vm.texts.biggestApps; seeAllAction: function() { page.vm.seeAll() } }
                Card {
                    Layout.fillWidth: true
                    implicitHeight: grid.implicitHeight
                    clip: true
                    GridLayout {
                        id: grid
                        anchors.fill: parent
                        columns: 3
                        columnSpacing: 0
                        rowSpacing: 0
                        Repeater {
                            model: page.vm.biggestApps
                            delegate: AppsAppCard {
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.minimumWidth: 10
                                Layout.alignment: Qt.AlignTop
                                app: modelData
                                uninstallText: page.vm.texts.uninstall
                                busy: page.removal.busy
                                onUninstall: page.removal.askUninstall(modelData.key)
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "appsUpdatesSection"
                visible: page.vm.showsUpdates
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: page.vm.texts.updateSources; seeAllAction: function() { page.vm.seeAll() } }
                AppsRowGroup {
                    Layout.fillWidth: true
                    rows: page.vm.updateRows
                    namePrefix: "updateSourceRow:"
                    onActivated: function(key) { page.vm.openUpdate(key) }
                }
            }

            ColumnLayout {
                objectName: "appsLeftoversSection"
                visible: page.vm.showsOrphans
                Layout.fillWidth: true
                spacing: 12
                SectionHeader { Layout.fillWidth: true; title: page.vm.texts.leftoverFiles; seeAllAction: function() { page.vm.seeAll() } }
                AppsRowGroup {
                    Layout.fillWidth: true
                    rows: page.vm.orphanRows
                    namePrefix: "leftoverFileRow:"
                    onActivated: function(key) { page.vm.reviewLeftovers() }
                }
            }

            Item { Layout.minimumHeight: 24; Layout.fillHeight: true }
        }
    }
}
