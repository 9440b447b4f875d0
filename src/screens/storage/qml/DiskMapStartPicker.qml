import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ormelin

// The Disk Map's start: a header, the hero card and the three places to start from.
ScrollView {
    id: picker
    objectName: "diskMapStartPicker"
    required property DiskMapViewModel vm

    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    ColumnLayout {
        id: stack
        x: 32
        width: picker.availableWidth - 64
        spacing: 28

        Item { implicitHeight: 24 - stack.spacing }

        PageHeader {
            Layout.fillWidth: true
            Layout.maximumWidth: 620
            title: picker.vm.texts.title
            subtitle: picker.vm.texts.subtitle
        }

        DiskMapHeroCard { Layout.fillWidth: true; texts: picker.vm.texts }

        SectionHeader { Layout.fillWidth: true; title: picker.vm.texts.pickTitle }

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
                    model: picker.vm.startChoices
                    delegate: DiskMapStartChoiceCard {
                        required property var modelData
                        width: gridArea.columnWidth
                        choice: modelData
                        onClicked: picker.vm.chooseStart(modelData.place)
                    }
                }
            }
        }

        Item { implicitHeight: 24 - stack.spacing }
    }
}
