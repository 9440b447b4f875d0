import QtQuick
import QtQuick.Layouts
import Ormelin

// One figure of the detail's stat strip: a small label over its value.
ColumnLayout {
    id: cell
    property string label
    property string value
    spacing: 4
    UiText {
        Layout.alignment: Qt.AlignHCenter
        text: cell.label
        size: 9
        weight: Font.DemiBold
        tone: "secondary"
        font.letterSpacing: 0.8
    }
    UiText {
        objectName: "stashStat:" + cell.label
        Layout.alignment: Qt.AlignHCenter
        text: cell.value
        size: 14
        weight: Font.DemiBold
    }
}
