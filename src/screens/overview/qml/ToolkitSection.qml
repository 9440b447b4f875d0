import QtQuick
import QtQuick.Layouts
import Ormelin

// One section of tools: the title (with a lock for "Advanced"), the caption at the trailing
// edge, and the tools' cards in columns of 260 to 360 points.
ColumnLayout {
    id: section
    objectName: "toolkitSection:" + section.section.title
    required property var section
    required property var cards
    required property var model
    spacing: 14

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        UiText { text: section.section.title; size: 20; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
        SymbolIcon {
            visible: section.section.symbol !== ""
            symbol: section.section.symbol
            size: 11
            color: Kit.color("tertiary")
            Layout.alignment: Qt.AlignVCenter
        }
        Item { Layout.fillWidth: true }
        UiText { text: section.section.caption; size: 12; tone: "secondary"; Layout.alignment: Qt.AlignBaseline }
    }

    OverviewAdaptiveGrid {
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
                onRun: function(tool) { section.model.run(tool) }
            }
        }
    }
}
