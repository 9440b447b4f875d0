import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Stash home page: the hero card that scans everything, two featured cards and one row
// per category. Every control starts the one scan; cards and rows choose the category the
// detail opens on first.
ScrollView {
    id: page
    objectName: "stashHome"
    required property StashViewModel vm

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    ColumnLayout {
        id: stack
        x: 32
        width: page.availableWidth - 64
        spacing: 28

        PageHeader {
            Layout.topMargin: 24
            Layout.fillWidth: true
            title: page.vm.texts.title
        }

        StashHeroCard {
            Layout.fillWidth: true
            texts: page.vm.texts
            onRunFullScan: page.vm.runFullScan()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: page.vm.featuredCards
                delegate: StashFeaturedCard {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    card: modelData
                    onClicked: page.vm.open(modelData.category)
                }
            }
        }

        SectionHeader { Layout.fillWidth: true; title: page.vm.texts.sectionTitle }

        Card {
            Layout.fillWidth: true
            implicitHeight: categoryList.implicitHeight

            ColumnLayout {
                id: categoryList
                anchors.fill: parent
                spacing: 0
                Repeater {
                    model: page.vm.categories
                    delegate: ColumnLayout {
                        id: categoryEntry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        StashCategoryListRow {
                            Layout.fillWidth: true
                            category: categoryEntry.modelData
                            scanText: page.vm.texts.scan
                            onClicked: page.vm.open(categoryEntry.modelData.category)
                        }
                        Separator { visible: categoryEntry.index < 3; Layout.leftMargin: 64 }
                    }
                }
            }
        }

        Item { implicitHeight: 24 - stack.spacing + 24 }
    }
}
