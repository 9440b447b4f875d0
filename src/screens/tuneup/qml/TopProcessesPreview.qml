import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The three heaviest processes, each with a dot grading its memory and its resident size,
// and "See all" for the full table. `rows` holds the view model's preview rows.
TuneUpCard {
    id: card
    objectName: "tuneUpTopProcesses"
    property var rows: []
    signal seeAll()

    radius: 12
    implicitHeight: content.implicitHeight + 32

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            UiText { text: "Top processes"; size: 14; weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: seeAllButton
                objectName: "tuneUpSeeAllProcesses"
                implicitWidth: seeAllLabel.implicitWidth
                implicitHeight: seeAllLabel.implicitHeight + 4
                hoverEnabled: true
                opacity: down ? 0.6 : 1
                onClicked: card.seeAll()
                contentItem: Item {
                    Row {
                        id: seeAllLabel
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        UiText { text: "See all"; size: 12; weight: Font.DemiBold; tone: "accent"; anchors.verticalCenter: parent.verticalCenter }
                        SymbolIcon { symbol: "chevron.right"; size: 10; color: Kit.color("accent"); anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }

        UiText {
            visible: card.rows.length === 0
            text: "Run an inspection to see what's using memory."
            size: 12
            tone: "secondary"
        }

        Repeater {
            model: card.rows
            delegate: RowLayout {
                required property var modelData
                objectName: "tuneUpPreviewRow:" + modelData.pid
                spacing: 12
                Layout.fillWidth: true
                Rectangle {
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    radius: 4
                    color: modelData.dotColor
                }
                UiText {
                    text: modelData.name
                    size: 13
                    weight: Font.Medium
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.fillWidth: true
                }
                UiText {
                    text: modelData.rssText
                    size: 12
                    weight: Font.DemiBold
                    tone: "secondary"
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 70
                }
            }
        }
    }
}
