import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Deep Clean start screen: header, hero card, and below it either the statistics and
// the found categories (after a scan) or the categories a scan covers (before the first).
Item {
    id: overview
    objectName: "cleanupOverview"
    required property CleanupOverviewModel vm

    AgentScreenModifier {
        value: overview.vm.totalFound
        builder: function() { return overview.vm.agentContext() }
    }

    ConfirmDialog {
        prompt: overview.vm.prompt
        // A card that asked goes with the clean its answer starts: the hero shows it.
        focusAfter: hero.primaryButton
        objectName: "cleanConfirmDialog"
        namePrefix: "clean"
        contentName: "cleanConfirmContent"
        lineNamePrefix: "confirmLine:"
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

            Item { Layout.preferredHeight: 0 }   // with the spacing: 24 above the header

            PageHeader {
                Layout.fillWidth: true
                title: overview.vm.texts.title
                subtitle: overview.vm.texts.subtitle

                AskAIButton {
                    objectName: "overviewAskAI"
                    Layout.topMargin: 8
                    style: AskAIButton.Full
                    contextTitle: overview.vm.headerAskTitle
                    contextBrief: overview.vm.headerAskBrief
                    suggestedPrompt: overview.vm.headerAskPrompt
                }
            }

            CleanupHeroCard {
                id: hero
                Layout.fillWidth: true
                vm: overview.vm
            }

            // What the cleans since the scan could not take, each with its reason.
            Banner {
                objectName: "cleanupLeftItems"
                Layout.fillWidth: true
                tone: Banner.Warning
                title: overview.vm.leftTitle
                details: overview.vm.leftDetails
                detailNamePrefix: "cleanupLeftItem:"
            }

            StatStrip {
                objectName: "cleanupStats"
                visible: overview.vm.showsFound
                Layout.fillWidth: true
                items: overview.vm.statItems
            }

            ColumnLayout {
                visible: overview.vm.showsFound
                Layout.fillWidth: true
                spacing: 16
                CleanupCategoryGroup {
                    Layout.fillWidth: true
                    vm: overview.vm
                    title: overview.vm.texts.safeGroup
                    cards: overview.vm.safeCards
                    focusAfter: hero.primaryButton
                }
                CleanupCategoryGroup {
                    Layout.fillWidth: true
                    vm: overview.vm
                    title: overview.vm.texts.reviewFirstGroup
                    cards: overview.vm.reviewFirstCards
                    focusAfter: hero.primaryButton
                }
            }

            CleanupScanPreview {
                visible: overview.vm.showsPreview
                Layout.fillWidth: true
                title: overview.vm.texts.previewTitle
                chips: overview.vm.previewChips
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
