import QtQuick
import QtQuick.Layouts
import Ormelin

// One group of found categories ("Safe to remove", "Review first"): its header and a card
// of category rows, each with its size bar and a pill that cleans the category or opens
// its review. Hidden while the group holds no category.
ColumnLayout {
    id: group
    required property CleanupOverviewModel vm
    property string title
    property var cards: []     // CategoryCard rows
    // Where the keyboard goes when a pill's clean takes its row away: the hero card, which
    // shows the clean and its outcome.
    property var focusAfter: null

    visible: cards.length > 0
    spacing: 16

    SectionHeader {
        objectName: "groupHeader:" + group.title
        title: group.title
        Layout.fillWidth: true
    }

    Card {
        Layout.fillWidth: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: group.cards
                delegate: ColumnLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    spacing: 0
                    Layout.fillWidth: true

                    AppStoreRow {
                        objectName: "categoryCard:" + entry.modelData.title
                        pillName: "categoryAction:" + entry.modelData.title
                        Layout.fillWidth: true
                        radius: 12
                        title: entry.modelData.title
                        subtitle: entry.modelData.subtitle
                        systemImage: entry.modelData.symbol
                        action: entry.modelData.actionText
                        tint: entry.modelData.tint
                        focusAfter: group.focusAfter
                        onTapped: group.vm.pressCard(entry.modelData.category)

                        ProportionBar {
                            Layout.fillWidth: true
                            Layout.maximumWidth: 220
                            fraction: entry.modelData.share
                            tint: entry.modelData.tint
                        }
                    }
                    Separator {
                        visible: entry.index < group.cards.length - 1
                        Layout.leftMargin: 80
                    }
                }
            }
        }
    }
}
