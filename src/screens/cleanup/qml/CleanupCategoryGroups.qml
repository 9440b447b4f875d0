import QtQuick
import QtQuick.Layouts
import Ormelin

// The found categories, largest first, in two groups: "Safe to remove" and "Review first".
// Each group is a card of category rows; each row's pill cleans the category or opens its
// review.
ColumnLayout {
    id: groups
    required property var vm
    spacing: 16

    Repeater {
        model: [
            { title: "Safe to remove", cards: groups.vm.safeCards },
            { title: "Review first", cards: groups.vm.reviewFirstCards }
        ]
        delegate: ColumnLayout {
            id: group
            required property var modelData
            visible: modelData.cards.length > 0
            spacing: 16
            Layout.fillWidth: true

            SectionHeader {
                objectName: "groupHeader:" + group.modelData.title
                title: group.modelData.title
                Layout.fillWidth: true
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: cardColumn.implicitHeight
                radius: 12
                color: Kit.color("controlBackground")

                ColumnLayout {
                    id: cardColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    Repeater {
                        model: group.modelData.cards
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
                                action: entry.modelData.action
                                tint: entry.modelData.tint
                                onTapped: groups.vm.pressCard(entry.modelData.title)

                                ProportionBar {
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: 220
                                    fraction: entry.modelData.share
                                    tint: entry.modelData.tint
                                }
                            }
                            Rectangle {
                                visible: entry.index < group.modelData.cards.length - 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 80
                                implicitHeight: 1
                                color: Kit.color("separator")
                            }
                        }
                    }
                }
            }
        }
    }
}
