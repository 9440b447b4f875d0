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
    required property PerformanceOverviewViewModel vm

    AgentScreenModifier {
        value: overview.vm.contextValue
        builder: function() { return overview.vm.screenContext() }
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

            PageHeader {
                Layout.fillWidth: true
                title: overview.vm.texts.title
                subtitle: overview.vm.texts.subtitle

                AskAIButton {
                    objectName: "tuneUpAskAI"
                    visible: overview.vm.hasSnapshot
                    style: AskAIButton.Full
                    contextTitle: overview.vm.askTitle
                    contextBrief: overview.vm.askBrief
                    suggestedPrompt: overview.vm.askPrompt
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 8
                    Accessible.name: "Ask AI"
                }
            }

            TuneUpInspectCard {
                visible: !overview.vm.hasSnapshot
                vm: overview.vm
                focusAfter: function() { return Kit.findShown(overview, "tuneUpMemoryRing") }
                Layout.fillWidth: true
            }

            Loader {
                active: overview.vm.hasSnapshot
                visible: active
                Layout.fillWidth: true
                sourceComponent: ColumnLayout {
                    spacing: 20

                    HeroRingCard {
                        vm: overview.vm
                        Layout.fillWidth: true
                    }
                    StatStripView {
                        cells: overview.vm.statCells
                        Layout.fillWidth: true
                    }
                    TopProcessesPreview {
                        vm: overview.vm
                        Layout.fillWidth: true
                    }
                    SectionHeader {
                        title: overview.vm.texts.tuneUps
                        Layout.fillWidth: true
                    }
                    Card {
                        objectName: "tuneUpSections"
                        Layout.fillWidth: true

                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 0
                            Repeater {
                                // By count: a live refresh changes a row's subtitle (the top
                                // process), not the rows, so the control the keyboard is on stays.
                                model: overview.vm.sectionRows.length
                                delegate: ColumnLayout {
                                    id: sectionRow
                                    required property int index
                                    readonly property var modelData: overview.vm.sectionRows[index]
                                    spacing: 0
                                    Layout.fillWidth: true
                                    Separator {
                                        visible: sectionRow.index > 0
                                        Layout.leftMargin: 80
                                    }
                                    AppStoreRow {
                                        objectName: "tuneUpSection:" + sectionRow.modelData.title
                                        pillName: "tuneUpSectionOpen:" + sectionRow.modelData.title
                                        title: sectionRow.modelData.title
                                        subtitle: sectionRow.modelData.subtitle
                                        systemImage: sectionRow.modelData.symbol
                                        action: sectionRow.modelData.action
                                        radius: 12
                                        Layout.fillWidth: true
                                        onTapped: overview.vm.openSection(sectionRow.modelData.section)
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
