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
    property var viewModel

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    ColumnLayout {
        id: stack
        x: 32
        width: page.availableWidth - 64
        spacing: 28

        UiText { Layout.topMargin: 24; text: "Stash"; size: 34; weight: Font.Bold }

        // Hero card
        Item {
            Layout.fillWidth: true
            implicitHeight: 260
            HeroCardBackground {
                anchors.fill: parent
                radius: 14
                colours: [Qt.rgba(0.16, 0.2, 0.4, 1), Qt.rgba(0.48, 0.18, 0.55, 1)]
            }
            Item {
                anchors.fill: parent
                clip: true
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: -30
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "tray.full.fill"
                    size: 180
                    color: Qt.rgba(1, 1, 1, 0.1)
                    rotation: -8
                }
            }
            ColumnLayout {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 24
                spacing: 8
                StashEyebrow { label: "Stash"; color: Qt.rgba(1, 1, 1, 0.75) }
                UiText { text: "Sort through your storage"; size: 30; weight: Font.Bold; color: "white" }
                UiText {
                    Layout.maximumWidth: 420
                    Layout.preferredWidth: 420
                    text: "Find large files, duplicates, similar images and unsorted downloads \u2014 all in one sweep."
                    size: 14
                    color: Qt.rgba(1, 1, 1, 0.85)
                    wrapMode: Text.Wrap
                }
                AbstractButton {
                    objectName: "stashRunFullScan"
                    Layout.topMargin: 4
                    implicitWidth: runLabel.implicitWidth + 32
                    implicitHeight: runLabel.implicitHeight + 16
                    opacity: down ? 0.8 : 1
                    background: Rectangle { radius: height / 2; color: "white" }
                    contentItem: UiText {
                        id: runLabel
                        text: "Run a full scan"
                        size: 13
                        weight: Font.DemiBold
                        color: Qt.rgba(0.18, 0.18, 0.3, 1)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: page.viewModel.runFullScan()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            StashFeaturedCard {
                objectName: "stashFeatured:Slim your drive"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                eyebrow: "Save the most"
                title: "Slim your drive"
                blurb: "Surface the biggest files you haven't opened in months."
                systemImage: "doc.zipper"
                accent: Kit.color("indigo")
                onClicked: page.viewModel.open("Large Files")
            }
            StashFeaturedCard {
                objectName: "stashFeatured:Find duplicate files"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                eyebrow: "Easy wins"
                title: "Find duplicate files"
                blurb: "Identical copies sitting in different places \u2014 pick the one to keep."
                systemImage: "doc.on.doc"
                accent: Kit.color("pink")
                onClicked: page.viewModel.open("Duplicates")
            }
        }

        StashSectionHeaderRow { Layout.fillWidth: true; title: "Where the mess hides" }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: categoryList.implicitHeight
            radius: 12
            color: Kit.color("controlBackground")
            ColumnLayout {
                id: categoryList
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0
                Repeater {
                    model: page.viewModel.categories
                    delegate: ColumnLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        StashCategoryListRow {
                            objectName: "stashCategoryRow:" + modelData.title
                            Layout.fillWidth: true
                            title: modelData.title
                            symbol: modelData.symbol
                            tint: Kit.color(modelData.tint)
                            blurb: modelData.blurb
                            onClicked: page.viewModel.open(modelData.title)
                        }
                        Rectangle {
                            visible: index < 3
                            Layout.fillWidth: true
                            Layout.leftMargin: 64
                            implicitHeight: 1
                            color: Kit.color("separator")
                        }
                    }
                }
            }
        }

        Item { implicitHeight: 24 - stack.spacing + 24 }
    }
}
