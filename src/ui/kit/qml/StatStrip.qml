import QtQuick
import QtQuick.Layouts
import Ormelin

// A card with a row of figures: each item { id, label, value }, separated by thin dividers.
Rectangle {
    id: root
    property var items: []

    radius: 12
    color: Kit.color("controlBackground")
    implicitHeight: strip.implicitHeight + 24
    implicitWidth: strip.implicitWidth

    RowLayout {
        id: strip
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 0

        Repeater {
            model: root.items
            delegate: RowLayout {
                required property var modelData
                required property int index
                spacing: 0
                // Equal preferred widths: the cells share the strip's width equally.
                Layout.fillWidth: true
                Layout.preferredWidth: 1

                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    UiText { text: modelData.value; size: 15; weight: Font.DemiBold; Layout.alignment: Qt.AlignHCenter }
                    UiText {
                        text: String(modelData.label).toUpperCase()
                        size: 10
                        weight: Font.DemiBold
                        tone: "secondary"
                        font.letterSpacing: 0.8
                        Layout.alignment: Qt.AlignHCenter
                    }
                }
                Rectangle {
                    visible: index < root.items.length - 1
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 28
                    color: Kit.color("primary", 0.12)
                }
            }
        }
    }
}
