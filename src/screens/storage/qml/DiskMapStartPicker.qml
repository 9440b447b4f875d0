import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Disk Map's start: a header, the hero card and the three places to start from.
ScrollView {
    id: picker
    objectName: "diskMapStartPicker"
    property var viewModel

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    ColumnLayout {
        id: stack
        x: 32
        width: picker.availableWidth - 64
        spacing: 28

        Item { implicitHeight: 24 - stack.spacing }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            UiText { text: "Disk Map"; size: 40; weight: Font.Bold }
            UiText {
                Layout.fillWidth: true
                Layout.maximumWidth: 620
                text: "See your disk as a colourful map. Drill in by clicking \u2014 clean up by selecting and trashing."
                size: 15
                tone: "secondary"
                wrapMode: Text.Wrap
            }
        }

        DiskMapHeroCard { Layout.fillWidth: true }

        UiText { text: "Pick a starting point"; size: 22; weight: Font.Bold }

        Item {
            id: gridArea
            Layout.fillWidth: true
            implicitHeight: grid.implicitHeight
            readonly property int columns: Kit.gridColumns(width, 220, 320, 16)
            readonly property real columnWidth: Kit.gridColumnWidth(width, 220, 320, 16)

            Grid {
                id: grid
                columns: gridArea.columns
                columnSpacing: 16
                rowSpacing: 16

                Repeater {
                    model: picker.viewModel.startChoices
                    delegate: DiskMapStartChoiceCard {
                        required property var modelData
                        required property int index
                        objectName: "diskMapChoice:" + modelData.title
                        width: gridArea.columnWidth
                        tint: Kit.color(modelData.tint)
                        symbol: modelData.symbol
                        title: modelData.title
                        subtitle: modelData.subtitle
                        onClicked: picker.viewModel.chooseStart(index)
                    }
                }
            }
        }

        Item { implicitHeight: 24 - stack.spacing }
    }
}
