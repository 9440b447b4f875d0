import QtQuick
import QtQuick.Layouts
import Ormelin

// What an application takes on disk: its bundle, then its leftovers grouped by the kind of
// Library folder, each line with a tinted symbol, a path, an item count and a size.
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
                readonly property color tint: Kit.color(modelData.tint)
                objectName: "breakdownRow:" + modelData.label
                Layout.fillWidth: true
                spacing: 10

                Rectangle {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    radius: 6
                    color: Qt.rgba(line.tint.r, line.tint.g, line.tint.b, 0.14)
                    SymbolIcon { anchors.centerIn: parent; symbol: line.modelData.symbol; size: 11; color: line.tint }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        UiText { text: line.modelData.label; size: 12; weight: Font.Medium }
                        UiText { visible: text.length > 0; text: line.modelData.countText; size: 11; tone: "secondary" }
                        Item { Layout.fillWidth: true }
                    }
                    UiText {
                        visible: text.length > 0
                        Layout.fillWidth: true
                        text: line.modelData.path
                        size: 10
                        tone: "tertiary"
                        elide: Text.ElideMiddle
                    }
                }
                UiText {
                    visible: text.length > 0
                    text: line.modelData.sizeText
                    size: 11
                    weight: Font.Medium
                    tone: "secondary"
                }
            }
        }
    }
}
