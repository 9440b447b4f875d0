import QtQuick
import QtQuick.Layouts
import Ormelin

// The three heaviest processes, each with a dot grading its memory and its resident size,
// and "See all" for the full table.
Card {
    id: card
    objectName: "tuneUpTopProcesses"
    required property PerformanceOverviewViewModel vm

    radius: 12
    outlined: true
    padding: 16

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            UiText {
                text: card.vm.texts.topProcesses
                textStyle: TextStyle.Subtitle
                weight: Font.DemiBold
                headingLevel: 2
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            UiButton {
                objectName: "tuneUpSeeAllProcesses"
                kind: UiButton.Plain
                size: UiButton.Small
                text: card.vm.texts.seeAll
                symbol: "chevron.right"
                symbolAfter: true
                symbolSize: 10
                contentColor: Kit.color("accent")
                onClicked: card.vm.seeAllProcesses()
            }
        }

        UiText {
            visible: card.vm.showsNoProcesses
            text: card.vm.texts.noProcesses
            textStyle: TextStyle.Footnote
            tone: "secondary"
        }

        // By count: a reading changes the rows' sizes (and at times which process a row
        // shows), not the rows, so only a row whose words changed is said again.
        Repeater {
            model: card.vm.previewRows.length
            delegate: RowLayout {
                id: previewRow
                required property int index
                readonly property var modelData: card.vm.previewRows[index]
                objectName: "tuneUpPreviewRow:" + modelData.pid
                spacing: 12
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.name + ", " + modelData.rssText
                Rectangle {
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    radius: 4
                    color: previewRow.modelData.dotColor
                }
                UiText {
                    text: previewRow.modelData.name
                    weight: Font.Medium
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Accessible.ignored: true
                }
                UiText {
                    text: previewRow.modelData.rssText
                    textStyle: TextStyle.Footnote
                    weight: Font.DemiBold
                    tone: "secondary"
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 70
                    Accessible.ignored: true
                }
            }
        }
    }
}
