import QtQuick
import QtQuick.Layouts
import Ormelin

// The entry under the pointer: its name, size and, for a folder, how many files it holds.
// Clicks and pointer movement pass through to the chart.
Rectangle {
    id: card
    objectName: "diskMapHoverCard"
    property string name
    property string sizeText
    property string itemsText

    enabled: false
    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Qt.rgba(0.16, 0.15, 0.20, 0.88)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.1)

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: 4
        UiText {
            objectName: "diskMapHoverName"
            text: card.name
            textStyle: TextStyle.Headline
            color: "white"
            maximumLineCount: 1
        }
        UiText {
            text: card.sizeText
            textStyle: TextStyle.Caption
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        UiText {
            visible: card.itemsText.length > 0
            text: card.itemsText
            textStyle: TextStyle.Caption2
            color: Qt.rgba(1, 1, 1, 0.5)
        }
    }
}
