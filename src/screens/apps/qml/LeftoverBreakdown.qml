import QtQuick
import QtQuick.Layouts
import Ormelin

// What an application takes on disk: its bundle, then its leftovers grouped by the kind of
// Library folder, each line with a tinted symbol, a path (whole on hover), an item count
// and a size.
Rectangle {
    id: panel
    property var rows: []

    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: Kit.color("secondary", 0.06)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6

        Repeater {
            model: panel.rows
            delegate: RowLayout {
                id: line
                required property var modelData
                objectName: "breakdownRow:" + modelData.label
                Layout.fillWidth: true
                spacing: 10

                SymbolTile { side: 22; symbolSize: 11; symbol: line.modelData.symbol; tint: Kit.color(line.modelData.tint) }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        UiText { text: line.modelData.label; textStyle: TextStyle.Footnote; weight: Font.Medium }
                        UiText { visible: text.length > 0; text: line.modelData.countText; textStyle: TextStyle.Caption; tone: "secondary" }
                        Item { Layout.fillWidth: true }
                    }
                    UiText {
                        visible: text.length > 0
                        Layout.fillWidth: true
                        text: line.modelData.path
                        textStyle: TextStyle.Caption2
                        tone: "tertiary"
                        elide: Text.ElideMiddle
                        HoverHandler { id: pathHover }
                        UiToolTip { visible: pathHover.hovered; text: line.modelData.fullPath }
                    }
                }
                UiText {
                    visible: text.length > 0
                    text: line.modelData.sizeText
                    textStyle: TextStyle.Caption
                    weight: Font.Medium
                    tone: "secondary"
                }
            }
        }
    }
}
