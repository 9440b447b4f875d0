import QtQuick
import QtQuick.Layouts
import Ormelin

// A card with a row of figures: each item (label, value) in a cell of equal width, the
// value over the label in capitals, cells separated by thin dividers. A figure or a label
// wider than its cell wraps, whole, never cut. With an objectName,
// each value's text is named after the strip and its label: "<objectName>:<label>".
// The cells are made once per count of items and read their figures by index, so a new
// list of the same length (every change of selection) updates the texts in place instead
// of rebuilding the cells.
Card {
    id: root
    property var items: []

    implicitHeight: strip.implicitHeight + 24
    implicitWidth: strip.implicitWidth

    Row {
        id: strip
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12

        Repeater {
            model: root.items.length
            delegate: Item {
                id: slot
                required property int index
                readonly property var modelData: index < root.items.length ? root.items[index] : ({ label: "", value: "" })
                // Never zero wide: a positioner passes over empty items, and the strip's
                // height would then be known only after the layout around it has finished.
                width: Math.max(1, strip.width / Math.max(1, root.items.length))
                implicitWidth: cell.implicitWidth + 24
                implicitHeight: cell.implicitHeight
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + ": " + modelData.value

                // The room a figure may take. The texts are capped by it, never by the cell's
                // own width, or a cell sized for a short figure would stay too narrow for a
                // longer one.
                readonly property real room: Math.max(0, width - 16)

                ColumnLayout {
                    id: cell
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, slot.room)
                    spacing: 4
                    UiText {
                        objectName: root.objectName.length > 0 ? root.objectName + ":" + slot.modelData.label : ""
                        text: slot.modelData.value
                        textStyle: TextStyle.Headline
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: slot.room
                        Accessible.ignored: true
                    }
                    UiText {
                        text: String(slot.modelData.label).toUpperCase()
                        textStyle: TextStyle.Eyebrow
                        tone: "secondary"
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: slot.room
                        Accessible.ignored: true
                    }
                }
                Separator {
                    visible: slot.index < root.items.length - 1
                    vertical: true
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                }
            }
        }
    }
}
