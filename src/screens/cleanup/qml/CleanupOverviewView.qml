import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Deep Clean start screen: header, hero card, and below it either the statistics and
// the found categories (after a scan) or the categories a scan covers (before the first).
Item {
    id: overview
    objectName: "cleanupOverview"
    property var coordinator

    CleanupOverviewModel { id: overviewModel; coordinator: overview.coordinator }

    AgentScreenModifier {
        value: overviewModel.totalFound
        builder: function() { return overviewModel.agentContext() }
    }

    ConfirmDialog {
        prompt: overviewModel.prompt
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
            id: column
            x: 32
            width: scroll.availableWidth - 64
            spacing: 24

            Item { Layout.preferredHeight: 0 }   // with the spacing: 24 above the header

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    spacing: 6
                    Layout.alignment: Qt.AlignTop
                    UiText { text: "Deep Clean"; size: 34; weight: Font.Bold }
                    UiText {
                        text: "Reclaim disk space by removing caches, logs, and forgotten files."
                        size: 14
                        tone: "secondary"
                    }
                }
                Item { Layout.fillWidth: true }
                AskAIButton {
                    objectName: "overviewAskAI"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 8
                    style: "full"
                    contextTitle: overviewModel.headerAskTitle
                    contextBrief: overviewModel.headerAskBrief
                    suggestedPrompt: overviewModel.headerAskPrompt
                }
            }

            CleanupHeroCard {
                Layout.fillWidth: true
                vm: overviewModel
            }

            StatStrip {
                objectName: "cleanupStats"
                visible: overviewModel.showsFound
                Layout.fillWidth: true
                items: overviewModel.statItems
            }

            CleanupCategoryGroups {
                visible: overviewModel.showsFound
                Layout.fillWidth: true
                vm: overviewModel
            }

            CleanupScanPreview {
                visible: overviewModel.showsPreview
                Layout.fillWidth: true
                chips: overviewModel.previewChips
            }

            Item { Layout.preferredHeight: 0 }   // with the spacing: at least 24 below
        }
    }
}
