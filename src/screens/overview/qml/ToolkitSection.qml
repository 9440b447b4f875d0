import QtQuick
import QtQuick.Layouts
import Ormelin

// One section of tools: the title (with a lock for "Advanced"), the caption at the trailing
// edge, and the tools' cards in columns of 260 to 360 points.
ColumnLayout {
    id: section
    objectName: "toolkitSection:" + section.section.title
    required property ToolkitViewModel vm
    required property var section
    required property ToolCardListModel cards
    spacing: 14

    SectionHeader {
        Layout.fillWidth: true
        title: section.section.title
        symbol: section.section.symbol
        caption: section.section.caption
    }

    AdaptiveGrid {
        id: area
        Layout.fillWidth: true
        minimum: 260
        maximum: 360
        spacing: 14
        centred: true
        Repeater {
            model: section.cards
            delegate: ToolkitToolCard {
                width: area.columnWidth
                widestButtonLabel: section.vm.widestButtonLabel
                onRun: (tool) => section.vm.run(tool)
            }
        }
    }
}
