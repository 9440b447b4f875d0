import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Tune Up overview. Without a snapshot: the header and the "Take a look inside" card.
// With one: the header with "Ask AI", the memory hero card, the RAM / CPU / Disk strip, the
// top processes and the four "Tune-ups" rows.
Item {
    id: overview
    objectName: "tuneUpOverview"
    property var coordinator

    TuneUpOverviewModel {
        id: overviewModel
        coordinator: overview.coordinator
    }

    AgentScreenModifier {
        value: overviewModel.contextValue
        builder: function() { return overviewModel.screenContext() }
    }

    Flickable {
        id: scroll
        objectName: "tuneUpOverviewScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 32
            y: 24
            width: scroll.width - 64
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    UiText { text: "Tune Up"; size: 34; weight: Font.Bold }
                    UiText { text: "Inspect memory, processes, and what launches at login."; size: 14; tone: "secondary" }
                }
                Item { Layout.fillWidth: true }
                AskAIButton {
                    objectName: "tuneUpAskAI"
                    visible: overviewModel.hasSnapshot
                    style: AskAIButton.Full
                    contextTitle: overviewModel.askTitle
                    contextBrief: overviewModel.askBrief
                    suggestedPrompt: overviewModel.askPrompt
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 8
                }
            }

            TuneUpInspectCard {
                visible: !overviewModel.hasSnapshot
                viewModel: overviewModel
                Layout.fillWidth: true
            }

            Loader {
                id: snapshotFace
                active: overviewModel.hasSnapshot
                visible: active
                Layout.fillWidth: true
                sourceComponent: ColumnLayout {
                    spacing: 20

                    HeroRingCard {
                        viewModel: overviewModel
                        Layout.fillWidth: true
                    }
                    StatStripView {
                        cells: overviewModel.statCells
                        Layout.fillWidth: true
                    }
                    TopProcessesPreview {
                        rows: overviewModel.previewRows
                        Layout.fillWidth: true
                        onSeeAll: overviewModel.openSection(0)
                    }
                    SectionHeader {
                        title: "Tune-ups"
                        Layout.fillWidth: true
                    }
                    TuneUpCard {
                        objectName: "tuneUpSections"
                        outlined: false
                        radius: 12
                        Layout.fillWidth: true
                        implicitHeight: sections.implicitHeight

                        ColumnLayout {
                            id: sections
                            anchors.left: parent.left
                            anchors.right: parent.right
                            spacing: 0
                            Repeater {
                                model: overviewModel.sectionRows
                                delegate: ColumnLayout {
                                    required property var modelData
                                    required property int index
                                    spacing: 0
                                    Layout.fillWidth: true
                                    Rectangle {
                                        visible: index > 0
                                        color: Kit.color("separator")
                                        Layout.preferredHeight: 1
                                        Layout.fillWidth: true
                                        Layout.leftMargin: 80
                                    }
                                    AppStoreRow {
                                        objectName: "tuneUpSection:" + modelData.title
                                        pillName: "tuneUpSectionOpen:" + modelData.title
                                        title: modelData.title
                                        subtitle: modelData.subtitle
                                        systemImage: modelData.symbol
                                        action: modelData.action
                                        radius: 12
                                        Layout.fillWidth: true
                                        onTapped: overviewModel.openSection(modelData.section)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 24 }
        }
    }
}
