import QtQuick
import QtQuick.Layouts
import Ormelin

// A card with a row of figures: each item { id, label, value } in a cell of equal width,
// the value over the label in capitals, cells separated by thin dividers.
Rectangle {
    id: root
    property var items: []

    radius: 12
    color: Kit.color("controlBackground")
    implicitHeight: strip.implicitHeight + 24
    implicitWidth: strip.implicitWidth

    Row {
        id: strip
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 12

        Repeater {
            model: root.items
            delegate: Item {
                required property var modelData
                required property int index
                width: strip.width / Math.max(1, root.items.length)
                implicitWidth: cell.implicitWidth + 24
                implicitHeight: cell.implicitHeight

                ColumnLayout {
                    id: cell
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 16)
                    spacing: 4
                    UiText {
                        text: modelData.value
                        size: 15
                        weight: Font.DemiBold
                        elide: Text.ElideRight
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: cell.width
                    }
                    UiText {
                        text: String(modelData.label).toUpperCase()
                        size: 10
                        weight: Font.DemiBold
                        tone: "secondary"
                        font.letterSpacing: 0.8
                        elide: Text.ElideRight
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: cell.width
                    }
                }
                Rectangle {
                    visible: index < root.items.length - 1
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 28
                    color: Kit.color("primary", 0.12)
                }
            }
        }
    }
}
